// The bookmarks popup's modes, its commands and the handlers of its list
// pane, destination list and search field.

#include "app/bookmarks/cFavoritesPopup.h"

#include "app/bookmarks/BookmarksManagers.h"
#include "app/bookmarks/cBookmarkTableItem.h"
#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/cFavoritesTableListDataSource.h"
#include "app/bookmarks/cMoveBookmarksDataSource.h"
#include "app/bookmarks/cSharedStateManager.h"

#include "ui/UserOption.h"
#include "ui/input/cKeyEvent.h"
#include "ui/input/cKeyType.h"
#include "ui/layout/cCardLayoutManager.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/table/cOverlayControlTableListPane.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cIconLabel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cSearchField.h"

#include "core/math/Inset.h"
#include "core/math/Rectangle.h"
#include "core/text/LocalizedString.h"
#include "state/cState.h"

#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {

using PopupMode = FavoritesPopupMode;

// titleCards and listCards are switched by these indexes, and titleCardChanged compares the card
// it is told with the search one, so they have to match the order in which the cards are added.
constexpr std::size_t kPopupTitleCard = 0;
constexpr std::size_t kPopupSearchCard = 1;
constexpr std::size_t kPopupBookmarksCard = 0;
constexpr std::size_t kPopupDestinationsCard = 1;
// Used by applyMode for the modes in which no row can be chosen; the other value serves the three
// choosing modes.
constexpr std::int32_t kPopupNoSelection = 0;
constexpr std::int32_t kPopupMultipleSelection = 2;
constexpr std::int32_t kPopupRootTitleText = 669;
// The delete question: Cancel and a "Delete" button, as a warning.
constexpr zemUI::QuestionOptionSet kPopupDeleteOptionSet = 13;
constexpr zemUI::QuestionMessageType kPopupDeleteMessageType = 3;
// The manager's export formats.
constexpr int kPopupPackFormat = 0;
constexpr int kPopupPageFormat = 1;
// Every part of a shared state is applied.
constexpr bool kPopupApplyLink = true;

// These are the same three modes that applyMode treats as choosing rows, and each has its own card
// in the bottom bar. A mode added here needs both as well.
bool popupShowsBottomBar(PopupMode mode) {
    return mode == PopupMode::Edit || mode == PopupMode::ExportSelection || mode == PopupMode::MoveSelection;
}

// A row's own object as the manager takes it: a folder's cPath, a
// bookmark's state; empty for a row that holds neither.
std::any popupRowObject(const zemUI::cOverlayControlTableItem& row) {
    // Held in a local because the bookmark pointer below points into it; the returned object is a
    // copy.
    const std::any value = row.getUserData();
    if (isPathValue(&value)) return std::any_cast<zemIO::cPath>(value);
    // The pointer form of any_cast gives null for another type instead of throwing, so such a row
    // falls through to the empty result, which rowStarted tests for.
    if (const auto* bookmark = std::any_cast<cFavoritesTableListDataSource::BookmarkRow>(&value))
        if (bookmark->first) return bookmark->first;
    return {};
}

}  // namespace

// The pane holds the folder and the popup keeps no copy, so each call gives the folder listed at
// that moment. The list must already exist, which is why applyMode tests mBuilt first.
zemIO::cPath cFavoritesPopup::currentFolder() const { return mControls.list->getCurrentPath(); }

// Wider than the test for the header's add buttons, which are enabled in Browse alone: here every
// mode but Search passes, provided there is a manager and the folder is editable.
bool cFavoritesPopup::canEditFolder() const {
    const auto manager = favoritesManager();
    return mMode != PopupMode::Search && manager && manager->isDirectoryEditable(currentFolder());
}

// The mode is taken by value, so returnToPreviousMode can pass mPreviousMode although it is
// overwritten here. A rename in Edit goes Edit, Busy, Edit: entering Busy stores Edit, and leaving
// Busy stores nothing. Returning from any other mode swaps the two, so ExportSelection entered
// from Browse leaves Browse current and ExportSelection previous.
void cFavoritesPopup::setMode(FavoritesPopupMode mode) {
    const PopupMode prior = mMode;
    if (prior != PopupMode::Busy) mPreviousMode = prior;
    mMode = mode;
    // The mode just left is passed on because mPreviousMode cannot stand in for it: after Busy the
    // two differ.
    applyMode(prior);
}

void cFavoritesPopup::applyMode(FavoritesPopupMode priorMode) {
    // Before the content is built the control pointers are empty. setMode still records the mode
    // then; just the controls are skipped.
    if (!mBuilt) return;
    const sControls& c = mControls;
    const zemIO::cPath folder = currentFolder();
    const bool root = folder.isRoot();
    const auto manager = favoritesManager();
    // Without a manager every folder counts as locked.
    const bool editable = manager && manager->isDirectoryEditable(folder);
    const bool browsing = mMode == PopupMode::Browse;

    c.back->setEnabled(browsing && !root);
    c.add->setEnabled(browsing && editable);
    c.newFolder->setEnabled(browsing && editable);
    // Busy leaves the card alone, so a rename begun among search results keeps the search field on
    // show.
    if (mMode != PopupMode::Busy) c.titleCards->setSelectedCard(mMode == PopupMode::Search ? kPopupSearchCard : kPopupTitleCard);
    // Searching can also be started while rows are chosen for export or a destination is picked;
    // it then replaces that mode.
    const bool searchable = mMode != PopupMode::Busy && mMode != PopupMode::Edit;
    c.searchField->setEnabled(searchable);
    c.search->setEnabled(searchable);
    c.home->setEnabled(browsing && !root);
    c.more->setEnabled(browsing || mMode == PopupMode::Search);
    c.listCards->setSelectedCard(mMode == PopupMode::MoveSelection ? kPopupDestinationsCard : kPopupBookmarksCard);
    if (const auto& table = c.list->getTablePane()) {
        const bool choosing =
            mMode == PopupMode::Edit || mMode == PopupMode::ExportSelection || mMode == PopupMode::MoveSelection;
        // Busy is not a choosing mode, so a rename begun in Edit drops the rows chosen there.
        table->setSelectionMode(choosing ? kPopupMultipleSelection : kPopupNoSelection);
    }
    // No selection mode clears the selection without telling anyone.
    updateSelectionControls();
    // Must come before setVisible, and only for a hidden bar: going from Edit to MoveSelection
    // keeps the bar where it is and changes just its card.
    if (popupShowsBottomBar(mMode) && !c.bottomBar->isVisible()) placeHiddenBottomBar();
    c.bottomBar->setVisible(popupShowsBottomBar(mMode));
    // The remaining modes hide the bar, so whichever card it showed last can stay.
    if (mMode == PopupMode::Edit) c.bottomCards->setSelectedCard(0);
    if (mMode == PopupMode::MoveSelection) c.bottomCards->setSelectedCard(1);
    if (mMode == PopupMode::ExportSelection) c.bottomCards->setSelectedCard(2);
    // While a name is edited or rows are being chosen, losing activation, for instance to the
    // delete question, must not close the popup and cut the work short.
    setCloseOnDeactivate(browsing || mMode == PopupMode::Search);
    // Every mode but Search and Busy starts with an empty field. Busy keeps the text so that a
    // rename started in Search can return to it.
    if (mMode != PopupMode::Busy && mMode != PopupMode::Search) c.searchField->setText(zemCore::cString());
    if (mMode == PopupMode::Search && priorMode != PopupMode::Busy) c.searchField->requestFocus();
    c.list->setNavigationLocked(mMode == PopupMode::Edit);
}

// Shown at a place of its own (the top left corner before its first
// showing) the bar would cover the header until the layout moves it, and
// the header would not be painted again there: it is put where the layout
// will put it first.
void cFavoritesPopup::placeHiddenBottomBar() {
    // The place is relative to the popup, so only the width and height of its bounds count. With
    // bounds of 400 by 600, insets of 8 left and right and 10 at the bottom, and a bar 40 high,
    // the bar goes to x 8, y 550 and is 384 wide.
    const zemMath::Inset<int>& insets = getEffectiveInsets();
    const zemMath::Rectangle<int>& bounds = getBounds();
    const int height = mControls.bottomBar->getPreferredSize().height;
    mControls.bottomBar->setBounds({insets.left, bounds.height - insets.bottom - height,
                                    bounds.width - insets.left - insets.right, height});
}

// --- Commands ---

void cFavoritesPopup::goBack() { mControls.list->showDirectory(currentFolder().getParent()); }

// Neither this nor goBack touches the mode: the pane reports the folder it then shows to
// directoryChanged, which refreshes the controls.
void cFavoritesPopup::goHome() { mControls.list->showDirectory(zemIO::cPath(zemCore::cString(u"/"))); }

// Starts an item that newItemEdited ends, by committing or cancelling it in the manager once the
// name has been edited.
void cFavoritesPopup::addBookmark() {
    const auto manager = favoritesManager();
    if (!manager) return;
    // Set before the new row is made, so the controls are already off when its name is edited.
    // With no manager the mode is left as it was.
    setMode(PopupMode::Busy);
    auto [row, state] = manager->beginNewFavorite(currentFolder());
    mControls.list->beginEditingNewFavorite(row, std::move(state));
}

// Takes the same path as addBookmark and ends in newItemEdited too; a folder has just a row and no
// state to hand over.
void cFavoritesPopup::addFolder() {
    const auto manager = favoritesManager();
    if (!manager) return;
    setMode(PopupMode::Busy);
    mControls.list->beginEditingNewDirectory(manager->beginNewDirectory(currentFolder()));
}

void cFavoritesPopup::editBookmarks() { setMode(PopupMode::Edit); }

void cFavoritesPopup::deleteSelection() {
    const auto manager = favoritesManager();
    // Taken before the question is asked: the answer applies to these items even if the selection
    // has changed by then.
    std::vector<std::any> items = mControls.list->getSelectedItems();
    if (!manager || items.empty()) return;
    const cFavoritesManager::DeleteConfirmation confirmation = manager->getDeleteConfirmation(items);
    // The answer can come after the popup is gone, so the callback holds it weakly and does
    // nothing if it no longer exists.
    const std::weak_ptr<cFavoritesPopup> weak = std::static_pointer_cast<cFavoritesPopup>(shared_from_this());
    zemUI::showOptionPane(shared_from_this(), confirmation.explanation, confirmation.question, kPopupDeleteOptionSet,
                          kPopupDeleteMessageType, [weak, items = std::move(items)](zemUI::UserOption answer) {
                              // Any answer but an affirmative one leaves the popup in its mode
                              // with the rows still chosen.
                              const auto popup = weak.lock();
                              if (!popup || !zemUI::isAffirmativeUserOption(answer)) return;
                              const zemIO::cPath folder = popup->currentFolder();
                              // The items were captured earlier, so losing the selection in this
                              // switch does not affect the removal.
                              popup->setMode(PopupMode::Browse);
                              if (const auto current = favoritesManager())
                                  current->removeItems(items, folder);
                          });
}

// Shared by the Move button and a row's own move. The source folder and the items are set before
// the switch to MoveSelection puts the destination list on show, and the items stay there until
// destinationChosen reads them back.
void cFavoritesPopup::startMove(std::vector<std::any>&& items) {
    mControls.destinations->setSourcePath(currentFolder());
    mControls.destinations->setItems(std::move(items));
    setMode(PopupMode::MoveSelection);
}

void cFavoritesPopup::moveSelection() {
    std::vector<std::any> items = mControls.list->getSelectedItems();
    // With nothing chosen the popup stays in its mode.
    if (items.empty()) return;
    startMove(std::move(items));
}

void cFavoritesPopup::beginExport() { setMode(PopupMode::ExportSelection); }

void cFavoritesPopup::exportSelection() {
    const auto manager = favoritesManager();
    // Has to be read before setMode, since Browse clears the selection.
    const std::vector<std::any> items = mControls.list->getSelectedItems();
    setMode(PopupMode::Browse);
    if (manager) manager->exportItems(kPopupPackFormat, items, nullptr);
}

void cFavoritesPopup::exportSelectionToLesson() {
    const auto manager = favoritesManager();
    const std::vector<std::any> items = mControls.list->getSelectedItems();
    // Goes back to where the export was begun, which is Search when More was used during a search;
    // exportSelection ends in Browse instead.
    returnToPreviousMode();
    if (manager) manager->exportItems(kPopupPageFormat, items, nullptr);
}

void cFavoritesPopup::importPack() {
    // The pack goes into the folder now listed, and the popup itself is passed as the window; the
    // mode does not change.
    if (const auto manager = favoritesManager())
        manager->importPackWithDialog(currentFolder(), {}, std::static_pointer_cast<zemUI::cWindow>(shared_from_this()),
                                      {});
}

void cFavoritesPopup::shareCurrentView() {
    // Hidden before the manager is called, and also when there is none.
    setVisible(false);
    if (const auto sharing = sharedStateManager())
        sharing->shareCurrentView();
}

void cFavoritesPopup::applyBookmarkLink() {
    setVisible(false);
    if (const auto sharing = sharedStateManager())
        sharing->promptForSharedState({}, kPopupApplyLink);
}

// --- The list pane's events ---

void cFavoritesPopup::rowStarted(cFavoritesOverlayListPane::Row row, BookmarkEditReason reason) {
    switch (reason) {
    case BookmarkEditReason::NameEditing:
        setMode(PopupMode::Busy);
        break;
    case BookmarkEditReason::Move: {
        // A row's own move takes that row alone, whatever else is chosen; a row without an object
        // is ignored and the mode stays.
        std::any object = popupRowObject(*row);
        if (!object.has_value()) return;
        std::vector<std::any> items;
        items.push_back(std::move(object));
        startMove(std::move(items));
        break;
    }
    }
}

// After a rename the mode from before Busy comes back: one started in Search returns there with
// its text, and the focus is not pulled to the field. A deletion ends in Browse even if it began
// in Edit.
void cFavoritesPopup::rowFinished(cFavoritesOverlayListPane::Row, BookmarkEditAction action) {
    if (action == BookmarkEditAction::Deleted)
        setMode(PopupMode::Browse);
    else
        returnToPreviousMode();
}

void cFavoritesPopup::newItemEdited(cFavoritesOverlayListPane::Row, bool accepted) {
    // The popup is out of Busy before the manager commits or cancels, so what follows from that
    // meets the popup in Browse.
    setMode(PopupMode::Browse);
    const auto manager = favoritesManager();
    if (!manager) return;
    if (accepted)
        manager->commitNewItem();
    else
        manager->cancelNewItem();
}

// The row applies the bookmark once it has told the pane, so the view
// changes behind a popup that is already gone.
void cFavoritesPopup::bookmarkActivated(std::shared_ptr<cState>) { setVisible(false); }

// The paths are not used: updateSelectionControls reads the table itself, since applyMode calls it
// too, with no event at hand.
void cFavoritesPopup::selectionChanged(const std::set<zemUI::IndexPath>&) { updateSelectionControls(); }

// Rows are dragged only while none is chosen: a drag would otherwise leave
// the chosen rows behind.
void cFavoritesPopup::updateSelectionControls() {
    const sControls& c = mControls;
    const auto& table = c.list->getTablePane();
    // Without a table nothing counts as chosen, and all four buttons are disabled.
    const bool chosen = table && !table->getSelectedPaths().empty();
    for (const auto& button : {c.deleteButton, c.moveButton, c.exportButton, c.exportToLessonButton})
        button->setEnabled(chosen);
    // In Edit the handles vanish as soon as one row is chosen and return when the last one is
    // released.
    if (table) table->setShowsDragHandle(mMode == PopupMode::Edit && !chosen);
}

void cFavoritesPopup::directoryChanged(const zemIO::cPath& path) {
    const sControls& c = mControls;
    const bool root = path.isRoot();
    if (root) {
        c.title->getLabel()->setText(zemCore::getLocalizedString(kPopupRootTitleText));
        c.title->setImage(nullptr);
    } else {
        const auto manager = favoritesManager();
        const bool editable = manager && manager->isDirectoryEditable(path);
        c.title->getLabel()->setText(path.getLastComponent());
        // A folder the manager will not let be edited gets the picture, and so does every folder
        // but the root when there is no manager.
        c.title->setImage(editable ? nullptr : mLockedFolderImage);
    }
    // Back and Home follow from the mode applied below.
    if (mMode == PopupMode::Search) {
        // A folder change ends a search.
        mPreviousMode = PopupMode::Search;
        mMode = PopupMode::Browse;
        // Besides showing the title card again, this empties the search field, so the new folder
        // is not listed under the old text.
        applyMode(PopupMode::Search);
    } else {
        // The mode stays; only what depends on the folder changes, such as Back and Home at the
        // root. applyMode looks at its argument in Search alone, so its value does not matter
        // here.
        applyMode(mPreviousMode);
    }
}

void cFavoritesPopup::destinationChosen(unsigned) {
    const sControls& c = mControls;
    const std::set<zemUI::IndexPath>& selected = c.destinationList->getSelectedPaths();
    // Clearing the selection can bring no destination; the move then goes on waiting for one.
    if (selected.empty()) return;
    // Both paths are copied out before the mode changes, because the selected set belongs to the
    // destination list.
    const zemIO::cPath destination = c.destinations->getDestinationPath(*selected.begin());
    const zemIO::cPath source = currentFolder();
    setMode(PopupMode::Browse);
    if (const auto manager = favoritesManager())
        manager->moveItems(source, c.destinations->getItems(), destination);
}

// --- Search ---

void cFavoritesPopup::searchToggled(bool selected) {
    // Entering Search shows card 1, titleCardChanged selects the button, and the button reports
    // back here from within applyMode. Without this return setMode would run again with Search
    // already current and store Search as the previous mode.
    if (mSyncingSearchToggle) return;
    // Releasing the button leads to Browse, not to the mode before the search.
    setMode(selected ? PopupMode::Search : PopupMode::Browse);
}

void cFavoritesPopup::titleCardChanged(std::size_t card) {
    mSyncingSearchToggle = true;
    // The flag covers only what the button reports during this call.
    mControls.search->setSelected(card == kPopupSearchCard);
    mSyncingSearchToggle = false;
}

void cFavoritesPopup::searchTextChanged(const zemCore::cString& text) { mControls.list->setFilterText(text); }

void cFavoritesPopup::searchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action) {
    // Other keys keep their action untouched, so typing reaches the field.
    if (event.keyType() != zemUI::kEscapeKey) return;
    setMode(PopupMode::Browse);
    action = zemUI::KeyConsumed;
}

void cFavoritesPopup::shownChanged(bool shown) {
    // Matters only during a search: one without text ends when the popup is hidden, while one with
    // text survives. After typing "oak", hiding and showing the popup again, the mode is still
    // Search, the text is there and the field has the focus.
    if (mMode != PopupMode::Search || !mBuilt) return;
    const bool typed = !mControls.searchField->getText().isEmpty();
    if (!shown && !typed) setMode(PopupMode::Browse);
    if (shown && typed) mControls.searchField->requestFocus();
}

}  // namespace Lumivor
