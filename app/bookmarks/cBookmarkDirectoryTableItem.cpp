/*
 * Runs a folder's row in the bookmarks list, from showing its name to renaming and deleting the
 * folder. The path held as the row's user value is the source of truth: name, icon and editability
 * are worked out from it and the favorites manager whenever the controls are refreshed. A template
 * row produces the visible rows through makeItem, which hands on the handlers and builds the
 * contents. Editing starts in beginEditing and ends in acceptEditing or cancelEditing, and the
 * outcome goes to the pane through the handlers. Questions are answered later through callbacks,
 * which therefore hold the row weakly.
 */
#include "app/bookmarks/cBookmarkDirectoryTableItem.h"

#include "app/bookmarks/cDirectoryTableItem.h"
#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/detail/FolderRowWiring.h"
#include "app/bookmarks/BookmarksManagers.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/OptionPane.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/cTextRegion.h"
#include "core/SystemSound.h"
#include "core/math/Point2.h"
#include "core/text/LocalizedString.h"
#include "io/cPath.h"

#include <any>
#include <cstdint>
#include <utility>
#include <vector>

namespace Lumivor {

namespace {

// OK alone, information icon: a bad name.
constexpr zemUI::QuestionOptionSet kNameOptionSet = 4;
constexpr zemUI::QuestionMessageType kNameMessageType = 2;
// Cancel and "Delete", warning icon.
constexpr zemUI::QuestionOptionSet kDeleteOptionSet = 13;
constexpr zemUI::QuestionMessageType kDeleteMessageType = 3;

// Made by the first row's contents, from the theme current then; kept until
// the process ends.
const detail::sFolderRowLook& bookmarkFolderRowLook(cBookmarkDirectoryTableItem& firstRow) {
    // Later calls ignore their argument: the theme colour of the first row decides for all.
    static const detail::sFolderRowLook look = detail::makeFolderRowLook(true, firstRow.getThemeColor(0));
    return look;
}

}  // namespace

cBookmarkDirectoryTableItem::cBookmarkDirectoryTableItem() = default;

cBookmarkDirectoryTableItem::~cBookmarkDirectoryTableItem() {
    // The listener set up in createContents captures a bare this, so it has to go before the row
    // does. A row whose contents were never built has no editor to detach from.
    if (mControls) mControls.editor->textWillChangeEvent.removeListener(detail::folderRowListenerId(this));
}

std::shared_ptr<zemUI::cOverlayControlTableItem> cBookmarkDirectoryTableItem::makeItem() {
    auto row = std::make_shared<cBookmarkDirectoryTableItem>();
    row->mActionHandler = mActionHandler;
    row->mEditReasonHandler = mEditReasonHandler;
    row->mEditActionHandler = mEditActionHandler;
    // Set ahead of createContents, because the first row to build its contents supplies the theme
    // colour for the shared look. The folder path is not copied; a clone has no folder until it is
    // given its user value.
    row->setCustomTheme(getCustomTheme());
    row->createContents();
    return row;
}

void cBookmarkDirectoryTableItem::createContents() {
    // Rows have no parent, so the pane's clones build themselves; a row that
    // later gets a parent must not build twice.
    if (mControls) return;
    mControls = detail::addFolderRowControls(*this, bookmarkFolderRowLook(*this));
    detail::connectFolderRowControls<cBookmarkDirectoryTableItem>(
        self(), mControls, [this](zemCore::cString& typed) { sanitizeTypedName(typed); });
    // The menu gets a weak pointer and its actions receive the row as an argument, so a menu held
    // by the row does not keep that row alive.
    mMenu = detail::makeFolderRowMenu<cBookmarkDirectoryTableItem>(
        weakSelf(), [](cBookmarkDirectoryTableItem& row) { row.beginEditing(false); },
        [](cBookmarkDirectoryTableItem& row) {
            // Move is merely reported; the row itself changes nothing.
            if (row.mEditReasonHandler) row.mEditReasonHandler(row.self(), BookmarkEditReason::Move);
        },
        [](cBookmarkDirectoryTableItem& row) { row.askDelete(); });
    updateControls();
}

void cBookmarkDirectoryTableItem::draw(zemUI::cOverlayControlRenderer& renderer) {
    // The title region is shared by all rows, so each puts its own name in just before drawing;
    // otherwise it would show the name of the row drawn before it.
    if (mControls) bookmarkFolderRowLook(*this).titleRegion->setText(folderName());
    cOverlayControlTableItem::draw(renderer);
}

void cBookmarkDirectoryTableItem::userDataChanged() { updateControls(); }

void cBookmarkDirectoryTableItem::setSelectable(bool selectable) {
    // The base class goes first, since updateMoreButton reads the new flag back through
    // isSelectable().
    cOverlayControlTableItem::setSelectable(selectable);
    updateMoreButton();
}

void cBookmarkDirectoryTableItem::updateMoreButton() {
    if (mControls) mControls.more->setVisible(isSelectable() && !mEditing && isEditable());
}

bool cBookmarkDirectoryTableItem::isEditable() const {
    const std::any value = getUserData();
    const auto manager = favoritesManager();
    // The order matters: a null manager ends the test at once, and isPathValue comes before
    // std::any_cast, which throws on a value of another type.
    return manager && isPathValue(&value) && manager->isDirectoryEditable(std::any_cast<zemIO::cPath>(value));
}

zemCore::cString cBookmarkDirectoryTableItem::folderName() const {
    return getTableItemPath(*this).getLastComponent();
}

void cBookmarkDirectoryTableItem::updateControls() {
    const std::any value = getUserData();
    // Does nothing until both the controls and a path exist, so createContents and the setters may
    // call it in any order.
    if (!mControls || !isPathValue(&value)) return;
    const bool editable = isEditable();
    // True for "/Lobes/", whose parent is the root, and false for "/Lobes/Left/".
    const bool atTop = getTableItemPath(*this).getParent().isRoot();
    const detail::sFolderRowLook& look = bookmarkFolderRowLook(*this);
    // The top folders of configured packs are locked: they show the building.
    const auto& icon = !editable && atTop && look.buildingImage ? look.buildingImage : look.folderImage;
    // Refreshes are frequent and mostly keep the icon, so a new layout is requested only when the
    // picture really changes.
    if (mControls.icon->getImage() != icon) {
        mControls.icon->setImage(icon);
        setNeedsLayout();
    }
    detail::showFolderRowState(*this, mControls, look, mEditing, editable && isSelectable(), folderName());
}

void cBookmarkDirectoryTableItem::beginEditing(bool isNew) {
    mIsNew = isNew;
    // The flags are set before the refresh that reads them, and the pane is told last, when the
    // row already shows its editor.
    mEditing = true;
    updateControls();
    if (mEditReasonHandler) mEditReasonHandler(self(), BookmarkEditReason::NameEditing);
}

void cBookmarkDirectoryTableItem::acceptEditing() {
    const auto manager = favoritesManager();
    if (!manager) {
        cancelEditing();
        return;
    }
    const zemIO::cPath path = getTableItemPath(*this);
    const zemCore::cString typed = mControls.editor->getText();
    const bool changed = typed != folderName();
    // A new folder is validated even when its suggested name was left as it is; an existing folder
    // with an unchanged name skips the check.
    if (changed || mIsNew) {
        const cFavoritesManager::NameCheck check = manager->validateDirectoryName(path, typed);
        if (!check.ok) {
            // The answer may come after the row is gone. mEditing stays true on this path, so the
            // editor remains open and gets the focus back.
            const std::weak_ptr<cBookmarkDirectoryTableItem> weak = weakSelf();
            showQuestion({}, check.message, kNameOptionSet, kNameMessageType, [weak](zemUI::UserOption) {
                if (const auto row = weak.lock()) row->mControls.editor->setFocused(true);
            });
            return;
        }
    }
    mEditing = false;
    updateControls();
    // The manager returns the renamed folder's path, which becomes the user value; later edits and
    // the delete question then refer to the new name.
    if (changed) setUserData(manager->setDirectoryName(path, typed, mIsNew));
    // An existing folder left as "Lobes" reports Unchanged; a new folder accepted under its
    // suggested name reports Accepted, though setDirectoryName was not called.
    reportAction(changed || mIsNew ? BookmarkDirectoryEditAction::Accepted : BookmarkDirectoryEditAction::Unchanged);
}

void cBookmarkDirectoryTableItem::cancelEditing() {
    mEditing = false;
    // With mEditing off, the refresh goes back to the name taken from the path. Nothing is renamed
    // or removed here, even for a folder just created.
    updateControls();
    reportAction(BookmarkDirectoryEditAction::Unchanged);
}

void cBookmarkDirectoryTableItem::askDelete() {
    const auto manager = favoritesManager();
    if (!manager) return;
    // Copied now and captured below, so the answer applies to the folder that was asked about even
    // if the row has since been given another.
    const zemIO::cPath path = getTableItemPath(*this);
    const cFavoritesManager::DeleteConfirmation confirmation = manager->getDeleteConfirmation({std::any(path)});
    const std::weak_ptr<cBookmarkDirectoryTableItem> weak = weakSelf();
    showQuestion(confirmation.explanation, confirmation.question, kDeleteOptionSet, kDeleteMessageType,
                 [weak, path](zemUI::UserOption answer) {
                     if (!zemUI::isAffirmativeUserOption(answer)) return;
                     // The manager is looked up again because it may have changed while the
                     // question was open. The removal does not depend on the row still existing;
                     // the report does.
                     if (const auto current = favoritesManager()) current->removeDirectory(path);
                     if (const auto row = weak.lock()) row->reportAction(BookmarkDirectoryEditAction::Deleted);
                 });
}

void cBookmarkDirectoryTableItem::showQuestion(const zemCore::cString& message, const zemCore::cString& title,
                                               zemUI::QuestionOptionSet optionSet,
                                               zemUI::QuestionMessageType messageType, QuestionCompletion completion) {
    // A bad name arrives with an empty message and the explanation as title; the explanation then
    // becomes the pane's text and the pane's title stays empty.
    const bool titleOnly = message.isEmpty();
    zemUI::showOptionPane(getHostComponent(), titleOnly ? title : message, titleOnly ? zemCore::cString() : title,
                          optionSet, messageType, std::move(completion));
}

void cBookmarkDirectoryTableItem::sanitizeTypedName(zemCore::cString& typed) {
    zemCore::cString kept = sanitizeDirectoryName(typed, false);
    // Unchanged text returns early, so the beep sounds only when something was removed: "Le/ft"
    // becomes "Left" with a beep, "Left" passes silently. The caller's text is replaced in place.
    if (kept == typed) return;
    typed = std::move(kept);
    zemCore::messageBeep(-1);
}

void cBookmarkDirectoryTableItem::reportAction(BookmarkDirectoryEditAction action) {
    if (mEditActionHandler) mEditActionHandler(self(), action);
}

}  // namespace Lumivor
