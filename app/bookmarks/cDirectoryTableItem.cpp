/*
 * Builds, draws and edits the rows that stand for folders in an overlay table. A template row is
 * copied by makeItem, and the copy then builds its own controls and menu in createContents.
 * Editing starts in beginEditing and ends in acceptEditing or cancelEditing; these switch the
 * editing flag, refresh the controls and keep the pane's captured item in step. What the user did
 * goes to the edit handler through reportEdit. The free functions at the end read or test the
 * value a row or list item carries.
 */
#include "app/bookmarks/cDirectoryTableItem.h"

#include "app/bookmarks/detail/FolderRowWiring.h"

#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/table/cOverlayControlTablePane.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "state/cState.h"
#include "canvas/cTextRegion.h"
#include "core/SystemSound.h"
#include "core/cExceptionBase.h"
#include "core/math/Point2.h"
#include "core/text/LocalizedString.h"

#include <cstdint>
#include <utility>

namespace Lumivor {

namespace {


// Made by the first row's contents, from the theme current then; kept until
// the process ends.
const detail::sFolderRowLook& directoryRowLook(cDirectoryTableItem& firstRow) {
    // The argument counts on the first call alone; later calls get the same look whatever their
    // row's theme. The mControls checks in draw and updateControls leave that first call to
    // createContents.
    static const detail::sFolderRowLook look = detail::makeFolderRowLook(false, firstRow.getThemeColor(0));
    return look;
}

}  // namespace

cDirectoryTableItem::cDirectoryTableItem() = default;

// The base is default-constructed on purpose, so that controls, menu, editing state and user value
// stay behind with the source. The action handler is a base member and therefore has to be
// assigned in the body.
cDirectoryTableItem::cDirectoryTableItem(const cDirectoryTableItem& other)
    : cFolderTableItem(), mTitleFunction(other.mTitleFunction), mEditHandler(other.mEditHandler), mNameFilter(other.mNameFilter) {
    mActionHandler = other.mActionHandler;
    setCustomTheme(other.getCustomTheme());
}

cDirectoryTableItem::~cDirectoryTableItem() {
    // The listener calls into this row through a raw pointer, so it must go before the row does. A
    // template that never built its contents has no editor to detach from.
    if (mControls) mControls.editor->textWillChangeEvent.removeListener(detail::folderRowListenerId(this));
}

std::shared_ptr<zemUI::cOverlayControlTableItem> cDirectoryTableItem::makeItem() {
    auto row = std::make_shared<cDirectoryTableItem>(*this);
    // The contents need a shared pointer to the row, which does not exist yet inside the
    // constructor; hence this second step after make_shared.
    row->createContents();
    return row;
}

void cDirectoryTableItem::createContents() {
    // Rows have no parent, so the pane's clones build themselves; a row that
    // later gets a parent must not build twice.
    if (mControls) return;
    const detail::sFolderRowLook& look = directoryRowLook(*this);
    mControls = detail::addFolderRowControls(*this, look);
    const auto row = self();
    detail::connectFolderRowControls<cDirectoryTableItem>(
        row, mControls, [this](zemCore::cString& typed) { filterTypedName(typed); });
    // The row owns its menu, so menu callbacks holding a strong pointer would form a cycle and
    // keep the row alive for good.
    const std::weak_ptr<cDirectoryTableItem> weak = row;
    // Rename starts the inline editor on an existing folder; Move and Delete change nothing here
    // and just tell the handler, with the action None.
    mMenu = detail::makeFolderRowMenu<cDirectoryTableItem>(
        weak, [](cDirectoryTableItem& r) { r.beginEditing(false); },
        [](cDirectoryTableItem& r) { r.reportEdit(DirectoryEditAction::None, DirectoryEditReason::Move); },
        [](cDirectoryTableItem& r) { r.reportEdit(DirectoryEditAction::None, DirectoryEditReason::Delete); });
    updateControls();
}

void cDirectoryTableItem::draw(zemUI::cOverlayControlRenderer& renderer) {
    zemCore::cString title = mTitleFunction ? mTitleFunction(self()) : zemCore::cString();
    // The path is read only when no title was supplied, so a row whose value is not a cPath can
    // still be drawn if its title function gives a text.
    if (title.isEmpty()) title = getDefaultTitle();
    // Must come before the base class draws: the region otherwise still holds the title of the row
    // drawn last.
    if (mControls) directoryRowLook(*this).titleRegion->setText(title);
    cOverlayControlTableItem::draw(renderer);
}

void cDirectoryTableItem::updateControls() {
    if (!mControls) return;
    // The default title is fetched only while editing, because getting it throws for a row whose
    // value is not a path.
    detail::showFolderRowState(*this, mControls, directoryRowLook(*this), mEditing, static_cast<bool>(mEditHandler),
                               mEditing ? getDefaultTitle() : zemCore::cString());
}

void cDirectoryTableItem::beginEditing(bool isNew) {
    // Checked first, so a refused call leaves the pane and the row as they were.
    if (!mEditHandler)
        throw zemCore::cExceptionBase(zemCore::cString("Attempting to edit a non-editable DirectoryTableItem"));
    if (const auto pane = getTablePane()) pane->setCapturedItem(shared_from_this());
    mIsNew = isNew;
    mEditing = true;
    updateControls();
    // Reported last, when the row is already captured and in its editing state, so the handler
    // sees it that way.
    reportEdit(DirectoryEditAction::None, DirectoryEditReason::Rename);
}

bool cDirectoryTableItem::acceptEditing() {
    if (!mEditHandler) return false;
    // The handler runs before the editing ends and can still read the new text from the editor,
    // which is not passed to it. With the title "Brain" left untouched, a new folder still reports
    // RenameAccepted, while an existing one reports nothing.
    if (mIsNew || mControls.editor->getText() != getDefaultTitle())
        reportEdit(DirectoryEditAction::RenameAccepted, DirectoryEditReason::Rename);
    releaseFromPane();
    mEditing = false;
    updateControls();
    return false;
}

bool cDirectoryTableItem::cancelEditing() {
    if (!mEditHandler) return false;
    // The pane would otherwise keep the row as its editing item, and neither
    // scroll nor pan, after the editing ended.
    releaseFromPane();
    mEditing = false;
    updateControls();
    reportEdit(DirectoryEditAction::RenameCancelled, DirectoryEditReason::Rename);
    return false;
}

void cDirectoryTableItem::releaseFromPane() {
    const auto pane = getTablePane();
    // Another row may have been captured in the meantime; its capture is left alone.
    if (pane && pane->getCapturedItem() == shared_from_this()) pane->releaseCapturedItem();
}

zemCore::cString cDirectoryTableItem::getDefaultTitle() const { return getTableItemPath(*this).getLastComponent(); }

void cDirectoryTableItem::filterTypedName(zemCore::cString& typed) {
    if (!mNameFilter) return;
    zemCore::cString kept = mNameFilter(typed);
    // Unchanged text returns here, so the beep sounds only when the filter altered something.
    if (kept == typed) return;
    typed = std::move(kept);
    zemCore::messageBeep(-1);
}

void cDirectoryTableItem::reportEdit(DirectoryEditAction action, DirectoryEditReason reason) {
    if (mEditHandler) mEditHandler(self(), action, reason);
}

zemIO::cPath getTableItemPath(const zemUI::cOverlayControlTableItem& item) {
    return std::any_cast<zemIO::cPath>(item.getUserData());
}

// The pointer form of any_cast answers null for another type instead of throwing, which makes this
// a test that can precede getTableItemPath.
bool isPathValue(const std::any* value) { return value && std::any_cast<zemIO::cPath>(value) != nullptr; }

bool isStateValue(const std::any* value) {
    // The stored type has to match exactly, and only the type counts: a stored shared_ptr<cState>
    // that is itself null still gives true.
    return value && std::any_cast<std::shared_ptr<cState>>(value) != nullptr;
}

}  // namespace Lumivor
