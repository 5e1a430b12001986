/*
 * Shows the rows of one data source in a table, or a message in the table's place, and turns what
 * happens in the rows into the pane's events. The data source exists from construction, the table
 * and message from createContents on, so code that can run earlier checks for them first. Row and
 * table callbacks that need the pane hold it weakly, while those registered with the property
 * store and the manager capture it raw and are taken off in the destructor. A newly made row
 * carries a temporary edit handler until its name is accepted.
 */
#include "app/bookmarks/cFavoritesOverlayListPane.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/cBookmarkDirectoryTableItem.h"
#include "app/bookmarks/cBookmarkTableItem.h"
#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/bookmarks/cSharedStateManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlTextRegion.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/imageset/cImageSet.h"
#include "core/text/LocalizedString.h"
#include "state/cState.h"

#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

constexpr std::int32_t kNoBookmarksString = 668;
constexpr float kMessageFontSize = 14.0f;
// The item type function hands out these two kinds and the item factory reads them back. The
// factory compares with the folder kind alone, so any other kind would produce a bookmark row.
constexpr const char16_t* kDirectoryKind = u"directory";
constexpr const char16_t* kBookmarkKind = u"bookmark";
const zemMath::Dimension2<int> kThumbnailSize{640, 360};

// The pane's address serves as its key on the manager's and the table's events, so leaveManager
// can remove its listeners without having stored a token for each.
std::uint64_t listenerId(const void* pane) { return reinterpret_cast<std::uintptr_t>(pane); }

// The check marks: the pane draws state 0 for a selected row, 1 for the
// others and 3 and 4 for the same while disabled.
std::shared_ptr<zemUI::cImageSet> makeCheckImageSet() {
    auto set = std::make_shared<zemUI::cImageToggleButtonImageSet>();
    const auto checked = zemUI::cImageSet::loadImage("CheckedIcon");
    const auto unchecked = zemUI::cImageSet::loadImage("UncheckedIcon");
    set->addImage(0, checked);
    set->addImage(1, unchecked);
    set->addImage(3, checked);
    set->addImage(4, unchecked);
    return set;
}

// Folder edits leave through the same editAction event as bookmark edits, so their results are
// mapped here. Unchanged and Deleted keep their meaning; whatever else a folder row reports,
// Accepted included, counts as Accepted.
BookmarkEditAction reportedDirectoryAction(BookmarkDirectoryEditAction action) {
    switch (action) {
    case BookmarkDirectoryEditAction::Unchanged:
        return BookmarkEditAction::Unchanged;
    case BookmarkDirectoryEditAction::Deleted:
        return BookmarkEditAction::Deleted;
    default:
        return BookmarkEditAction::Accepted;
    }
}

}  // namespace

cFavoritesOverlayListPane::cFavoritesOverlayListPane()
    : mDataSource(std::make_shared<cFavoritesTableListDataSource>()) {
    // The listener may run while the constructor is still going, when shared_from_this cannot be
    // used yet, hence the raw pointer. What it reaches needs the data source alone, which the
    // initializer list has already made.
    cPropertyStore::instance().connect(KVRProperty::FavoritesManager, this,
                                       [this](KVRProperty, const std::any& value) { favoritesManagerChanged(value); });
}

cFavoritesOverlayListPane::~cFavoritesOverlayListPane() {
    // The property listener goes first: a manager published after leaveManager would otherwise
    // subscribe this dying pane again.
    cPropertyStore::instance().removeListeners(this);
    leaveManager();
    mBookmarkEditHandler = nullptr;
    mDirectoryEditHandler = nullptr;
}

void cFavoritesOverlayListPane::createContents() {
    setCustomColor(5, getThemeColor(5));
    // The pane owns the table, the table's factory owns the template rows, and the templates own
    // these handlers. A shared pointer in them would close that circle and the pane would never be
    // destroyed.
    const std::weak_ptr<cFavoritesOverlayListPane> weak =
        std::static_pointer_cast<cFavoritesOverlayListPane>(shared_from_this());
    const zemMath::Rectangle<int> area(0, 0, getBounds().width, getBounds().height);

    // The usual end of a bookmark edit. The table lets go of the captured row before the event
    // fires, so a listener that changes the rows does not meet a row still held. The answer is
    // true for every action, while the folder handler below answers false.
    mBookmarkEditHandler = [weak](const BookmarkRow& row, BookmarkEditAction action) {
        const auto pane = weak.lock();
        if (!pane) return true;
        pane->mTable->releaseCapturedItem();
        pane->editAction.fire(row.get(), action);
        return true;
    };
    mDirectoryEditHandler = [weak](const DirectoryRow& row, BookmarkDirectoryEditAction action) {
        const auto pane = weak.lock();
        if (!pane) return false;
        pane->mTable->releaseCapturedItem();
        // Listeners get a bare pointer that the shared row keeps valid for the length of the call.
        // One that needs the row later must take its own reference.
        pane->editAction.fire(row.get(), reportedDirectoryAction(action));
        return false;
    };

    auto bookmarkTemplate = std::make_shared<cBookmarkTableItem>(kThumbnailSize);
    bookmarkTemplate->setEditReasonHandler([weak](const BookmarkRow& row, BookmarkEditReason reason) {
        if (const auto pane = weak.lock()) pane->rowStarted(row.get(), reason);
    });
    // The template looks the handler up in the pane at the time of the call and holds no copy of
    // it. With the pane gone the lock is empty and the answer is false.
    bookmarkTemplate->setEditActionHandler([weak](BookmarkRow row, BookmarkEditAction action) {
        const auto pane = weak.lock();
        return pane && pane->mBookmarkEditHandler(std::move(row), action);
    });
    bookmarkTemplate->setActionHandler([weak](const BookmarkRow& row) {
        if (const auto pane = weak.lock()) pane->bookmarkActivated.fire(cBookmarkTableItem::getBookmark(*row));
    });
    // Sharing needs nothing from the pane, so nothing is captured. Without a shared-state manager
    // the request is dropped.
    bookmarkTemplate->setShareHandler([](std::shared_ptr<cState> state) {
        if (const auto sharing = sharedStateManager())
            sharing->shareState(std::move(state));
    });

    auto directoryTemplate = std::make_shared<cBookmarkDirectoryTableItem>();
    // Taps go through showDirectory, so the navigation lock and the test for the folder already
    // shown hold for them too.
    directoryTemplate->setActionHandler([weak](const DirectoryRow& row) {
        if (const auto pane = weak.lock()) pane->showDirectory(getTableItemPath(*row));
    });
    directoryTemplate->setEditReasonHandler([weak](const DirectoryRow& row, BookmarkEditReason reason) {
        if (const auto pane = weak.lock()) pane->rowStarted(row.get(), reason);
    });
    directoryTemplate->setEditActionHandler([weak](DirectoryRow row, BookmarkDirectoryEditAction action) {
        const auto pane = weak.lock();
        return pane && pane->mDirectoryEditHandler(std::move(row), action);
    });

    mTable = std::make_shared<zemUI::cOverlayControlTableListPane>();
    mTable->setBounds(area);
    mTable->setVisible(false);
    mTable->setShowsBorder(false);
    mTable->setShowsScrollIndicator(false);
    // The lambda holds both templates, which are locals here and live on only through it. The
    // factory and the type function are set before the data source, so rows can be made from the
    // moment the table has data.
    mTable->setItemFactory([bookmarkTemplate, directoryTemplate](const zemCore::cString& kind) {
        return kind == kDirectoryKind ? directoryTemplate->makeItem() : bookmarkTemplate->makeItem();
    });
    const std::weak_ptr<cFavoritesTableListDataSource> source = mDataSource;
    mTable->setItemTypeFunction([source](const zemUI::IndexPath& path) {
        const auto rows = source.lock();
        // The payload decides the kind: a path means a folder, anything else a bookmark. If the
        // data source is gone, an empty value stands in for the payload.
        const std::any object = rows ? rows->getRowIdentity(path).payload : std::any();
        return zemCore::cString(isPathValue(&object) ? kDirectoryKind : kBookmarkKind);
    });
    mTable->setMinimumRowHeight(static_cast<std::int32_t>(bookmarkTemplate->getPreferredHeight()));
    mTable->setDataSource(mDataSource);
    mTable->setSelectionStyle(1);
    mTable->setCheckImageSet(makeCheckImageSet());
    mTable->setDragHandleImageSet(zemUI::makeTemplateButtonImageSet("DragHandleTemplate"));
    insertControl(mTable, 0);
    mTable->selectionChanged.addListener(listenerId(this), [weak](unsigned) {
        if (const auto pane = weak.lock()) pane->selectionChanged.fire(pane->mTable->getSelectedPaths());
    });

    // The region is kept as a member beside the control that draws it, because
    // updateContentVisibility changes the text on the region itself.
    mMessageRegion = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    mMessageRegion->setWordWrap(true);
    mMessageRegion->setTextColor(getThemeColor(0));
    mMessageRegion->setBackgroundColor(getThemeColor(5));
    mMessageRegion->font()->setSize(kMessageFontSize);
    mMessage = std::make_shared<zemUI::cOverlayControlTextRegion>(mMessageRegion);
    mMessage->setBounds(area);
    insertControl(mMessage, kAppend);

    // A manager may have arrived before the table existed, when this call returned without doing
    // anything. Repeating it here brings the controls in line with that manager.
    updateContentVisibility();
}

void cFavoritesOverlayListPane::boundsChanged(const zemMath::Rectangle<int>& newBounds,
                                              const zemMath::Rectangle<int>& oldBounds) {
    cOverlayControlColoredBackgroundContainer::boundsChanged(newBounds, oldBounds);
    // The children are placed in the pane's own coordinates, so its position is dropped: bounds of
    // 300 by 200 at (10, 20) give them (0, 0, 300, 200).
    const zemMath::Rectangle<int> area(0, 0, newBounds.width, newBounds.height);
    if (mTable) mTable->setBounds(area);
    if (mMessage) mMessage->setBounds(area);
}

void cFavoritesOverlayListPane::enabledChanged() {
    cOverlayControlColoredBackgroundContainer::enabledChanged();
    invalidate();
    if (mTable) mTable->setEnabled(isEnabled());
}

zemIO::cPath cFavoritesOverlayListPane::getCurrentPath() const { return mDataSource->getCurrentPath(); }

void cFavoritesOverlayListPane::showDirectory(const zemIO::cPath& path) {
    // The lock stops calls from code as well as taps. Leaving early for the current folder keeps
    // directoryChanged from firing without a change.
    if (path == getCurrentPath() || mNavigationLocked) return;
    // The path is set before the event, so a listener that asks getCurrentPath already gets the
    // new folder.
    mDataSource->setCurrentPath(path);
    directoryChanged.fire(path);
}

void cFavoritesOverlayListPane::setFilterText(const zemCore::cString& text) { mDataSource->setFilterText(text); }

std::vector<std::any> cFavoritesOverlayListPane::getSelectedItems() const {
    std::vector<std::any> items;
    if (!mTable) return items;
    const std::vector<std::any> rows = mDataSource->getRowObjects();
    for (const zemUI::IndexPath& path : mTable->getSelectedPaths()) {
        const auto row = static_cast<std::size_t>(path);
        // A selected path past the end of the row objects is skipped: with three objects and rows
        // 1 and 4 selected, only the object of row 1 is returned.
        if (row < rows.size()) items.push_back(rows[row]);
    }
    return items;
}

// Scrolls before asking for the item, so the row is in view when the table looks it up. Callers
// check that mTable exists and cast the result; a missing row or one of the other kind becomes
// null there and ends their work.
std::shared_ptr<zemUI::cOverlayControlTableItem> cFavoritesOverlayListPane::itemAtRow(std::size_t row) {
    const zemUI::IndexPath path(row);
    mTable->scrollToIndexPath(path);
    return mTable->itemForIndexPath(path);
}

void cFavoritesOverlayListPane::beginEditingNewFavorite(std::size_t row, std::shared_ptr<cState> state) {
    // The state serves only as proof that a bookmark was made; the row to edit is found by its
    // index.
    if (!state || !mTable) return;
    const auto item = std::dynamic_pointer_cast<cBookmarkTableItem>(itemAtRow(row));
    if (!item) return;
    const std::weak_ptr<cFavoritesOverlayListPane> weak =
        std::static_pointer_cast<cFavoritesOverlayListPane>(shared_from_this());
    // This row alone gets another handler, so the end of its first naming is reported through
    // newItemEditEnded and not through editAction.
    item->setEditActionHandler([weak](const BookmarkRow& edited, BookmarkEditAction action) {
        const auto pane = weak.lock();
        return pane && pane->newBookmarkEdited(edited, action);
    });
    mTable->setCapturedItem(item);
    item->beginEditing(true);
}

void cFavoritesOverlayListPane::beginEditingNewDirectory(std::size_t row) {
    if (row == cFavoritesManager::npos || !mTable) return;
    const auto item = std::dynamic_pointer_cast<cBookmarkDirectoryTableItem>(itemAtRow(row));
    if (!item) return;
    const std::weak_ptr<cFavoritesOverlayListPane> weak =
        std::static_pointer_cast<cFavoritesOverlayListPane>(shared_from_this());
    item->setEditActionHandler([weak](const DirectoryRow& edited, BookmarkDirectoryEditAction action) {
        const auto pane = weak.lock();
        return pane && pane->newDirectoryEdited(edited, action);
    });
    item->beginEditing(true);
}

bool cFavoritesOverlayListPane::newBookmarkEdited(const BookmarkRow& row, BookmarkEditAction action) {
    mTable->releaseCapturedItem();
    const bool accepted = action == BookmarkEditAction::Accepted;
    // An accepted row becomes an ordinary one before the event fires, so its next edit, even one
    // started by a listener, ends in editAction.
    if (accepted) row->setEditActionHandler(mBookmarkEditHandler);
    newItemEditEnded.fire(row.get(), accepted);
    return accepted;
}

bool cFavoritesOverlayListPane::newDirectoryEdited(const DirectoryRow& row, BookmarkDirectoryEditAction action) {
    // The folder row is never the table's editing item while it is named.
    const bool accepted = action == BookmarkDirectoryEditAction::Accepted;
    if (accepted) row->setEditActionHandler(mDirectoryEditHandler);
    newItemEditEnded.fire(row.get(), accepted);
    return accepted;
}

void cFavoritesOverlayListPane::rowStarted(Row row, BookmarkEditReason reason) {
    // Only name editing makes the table hold the row. Other reasons are passed on without touching
    // the capture.
    if (reason == BookmarkEditReason::NameEditing && mTable) mTable->setCapturedItem(row->shared_from_this());
    editReason.fire(row, reason);
}

void cFavoritesOverlayListPane::favoritesManagerChanged(const std::any& value) {
    // The old manager is left first, even if the same one is published again, so the pane is never
    // subscribed twice.
    leaveManager();
    // The pointer form of any_cast gives null for an empty value or another type where the
    // reference form would throw, so both are treated as having no manager.
    const auto* published = std::any_cast<std::shared_ptr<cFavoritesManager>>(&value);
    const std::shared_ptr<cFavoritesManager> manager = published ? *published : nullptr;
    mManager = manager;
    if (manager) {
        const std::uint64_t id = listenerId(this);
        // Additions and removals reload whatever folder they concern; the path is not compared
        // with the one shown.
        manager->itemAdded.addListener(id, [this](const auto&, const zemIO::cPath&, std::size_t, bool) { reloadRows(); });
        manager->itemRemoved.addListener(id, [this](const auto&, const zemIO::cPath&) { reloadRows(); });
        manager->itemMoved.addListener(id, [this](const std::shared_ptr<cState>& state, const zemIO::cPath& from,
                                                  std::size_t oldIndex, const zemIO::cPath& to, std::size_t newIndex) {
            mDataSource->onItemMoved(state, from, oldIndex, to, newIndex);
        });
        if (!manager->isStartupComplete()) manager->startupCompleted.addListener(id, [this] { reloadRows(); });
    }
    // This runs without a manager too, and then puts the message in the table's place.
    reloadRows();
}

// Can be called repeatedly: the second call finds no manager and returns. Held weakly, a manager
// that has already been destroyed needs no clean-up.
void cFavoritesOverlayListPane::leaveManager() {
    const auto manager = mManager.lock();
    mManager.reset();
    if (!manager) return;
    const std::uint64_t id = listenerId(this);
    manager->itemAdded.removeListener(id);
    manager->itemRemoved.removeListener(id);
    manager->itemMoved.removeListener(id);
    manager->startupCompleted.removeListener(id);
}

void cFavoritesOverlayListPane::reloadRows() {
    // The rows are reloaded first because the choice between table and message depends on their
    // number.
    mDataSource->reload(true);
    updateContentVisibility();
}

void cFavoritesOverlayListPane::updateContentVisibility() {
    if (!mTable) return;
    const auto manager = mManager.lock();
    const bool ready = manager && manager->isStartupComplete();
    // An empty sub-folder still shows its table, while an empty root shows the message. Before
    // start-up ends the row count does not matter: even a root with three rows gives the
    // initializing text.
    const bool showTable = ready && (mDataSource->numberOfRows() > 0 || !getCurrentPath().isRoot());
    mTable->setVisible(showTable);
    mMessage->setVisible(!showTable);
    if (!showTable)
        mMessageRegion->setText(ready ? zemCore::getLocalizedString(kNoBookmarksString)
                                      : zemCore::cString("Initializing..."));
}

}  // namespace Lumivor
