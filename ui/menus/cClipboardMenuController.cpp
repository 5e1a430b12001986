#include "ui/menus/cClipboardMenuController.h"

#include "ui/windows/cWindow.h"
#include "ui/menus/cClipboard.h"
#include "ui/menus/cMenuItem.h"

namespace zemUI {

struct cClipboardMenuController::sRole {
    std::shared_ptr<cMenuItem> cClipboardMenuController::*item;
    zemCore::EventBase<bool> cClipboard::*canChanged;
    bool (cClipboard::*can)() const;
    void (cClipboardMenuController::*onCanChanged)(bool);
    void (cClipboardMenuController::*onTriggered)(const cMenuItem&);
};

const cClipboardMenuController::sRole cClipboardMenuController::kRoles[5] = {
    {&cClipboardMenuController::mCutItem, &cClipboard::canCutChanged, &cClipboard::canCut,
     &cClipboardMenuController::onCanCutChanged, &cClipboardMenuController::onCutTriggered},
    {&cClipboardMenuController::mCopyItem, &cClipboard::canCopyChanged, &cClipboard::canCopy,
     &cClipboardMenuController::onCanCopyChanged, &cClipboardMenuController::onCopyTriggered},
    {&cClipboardMenuController::mPasteItem, &cClipboard::canPasteChanged, &cClipboard::canPaste,
     &cClipboardMenuController::onCanPasteChanged, &cClipboardMenuController::onPasteTriggered},
    {&cClipboardMenuController::mSelectAllItem, &cClipboard::canSelectAllChanged, &cClipboard::canSelectAll,
     &cClipboardMenuController::onCanSelectAllChanged,
     &cClipboardMenuController::onSelectAllTriggered},
    {&cClipboardMenuController::mDeleteItem, &cClipboard::canDeleteChanged, &cClipboard::canDelete,
     &cClipboardMenuController::onCanDeleteChanged,
     &cClipboardMenuController::onDeleteTriggered},
};

namespace {
enum RoleIndex { Cut, Copy, Paste, SelectAll, Delete };
}  // namespace

cClipboardMenuController::~cClipboardMenuController() {
    if (auto window = mWindow.lock())
        window->focusOwnerChanged.disconnect(this, &cClipboardMenuController::onFocusOwnerChanged);
    for (const auto& role : kRoles) {
        if (auto& item = this->*role.item) item->triggered.disconnect(this, role.onTriggered);
        if (mClipboard) (mClipboard.get()->*role.canChanged).disconnect(this, role.onCanChanged);
    }
}

void cClipboardMenuController::setWindow(std::shared_ptr<cWindow> window) {
    auto old = mWindow.lock();
    if (window == old) return;
    if (old) old->focusOwnerChanged.disconnect(this, &cClipboardMenuController::onFocusOwnerChanged);
    mWindow = window;
    if (window) window->focusOwnerChanged.connect(this, &cClipboardMenuController::onFocusOwnerChanged);
    onFocusOwnerChanged(window ? window->getFocusOwner() : nullptr);
}

void cClipboardMenuController::onFocusOwnerChanged(std::shared_ptr<cComponent> focusOwner) {
    setClipboard(focusOwner ? focusOwner->getClipboard() : nullptr);
}

void cClipboardMenuController::setCutItem(std::shared_ptr<cMenuItem> item) {
    setItem(kRoles[Cut], std::move(item));
}

void cClipboardMenuController::setCopyItem(std::shared_ptr<cMenuItem> item) {
    setItem(kRoles[Copy], std::move(item));
}

void cClipboardMenuController::setPasteItem(std::shared_ptr<cMenuItem> item) {
    setItem(kRoles[Paste], std::move(item));
}

void cClipboardMenuController::setSelectAllItem(std::shared_ptr<cMenuItem> item) {
    setItem(kRoles[SelectAll], std::move(item));
}

void cClipboardMenuController::setDeleteItem(std::shared_ptr<cMenuItem> item) {
    setItem(kRoles[Delete], std::move(item));
}

void cClipboardMenuController::setItem(const sRole& role, std::shared_ptr<cMenuItem> item) {
    auto& bound = this->*role.item;
    if (item == bound) return;
    if (bound) bound->triggered.disconnect(this, role.onTriggered);
    bound = std::move(item);
    if (!bound) return;
    bound->triggered.connect(this, role.onTriggered);
    if (mClipboard) applyCanState(role);
}

void cClipboardMenuController::setClipboard(std::shared_ptr<cClipboard> clipboard) {
    if (clipboard != mClipboard) {
        for (const auto& role : kRoles) {
            if (mClipboard) (mClipboard.get()->*role.canChanged).disconnect(this, role.onCanChanged);
            if (clipboard) (clipboard.get()->*role.canChanged).connect(this, role.onCanChanged);
        }
        mClipboard = std::move(clipboard);
    }
    // Also for the same interface: items enabled by someone else (or new
    // ones, still enabled) show the flags again.
    for (const auto& role : kRoles) applyCanState(role);
}

void cClipboardMenuController::applyCanState(const sRole& role) {
    if (auto& item = this->*role.item) item->setEnabled(mClipboard && (mClipboard.get()->*role.can)());
}

void cClipboardMenuController::onCanCutChanged(bool can) {
    if (mCutItem) mCutItem->setEnabled(can);
}

void cClipboardMenuController::onCanCopyChanged(bool can) {
    if (mCopyItem) mCopyItem->setEnabled(can);
}

void cClipboardMenuController::onCanPasteChanged(bool can) {
    if (mPasteItem) mPasteItem->setEnabled(can);
}

void cClipboardMenuController::onCanSelectAllChanged(bool can) {
    if (mSelectAllItem) mSelectAllItem->setEnabled(can);
}

void cClipboardMenuController::onCanDeleteChanged(bool can) {
    if (mDeleteItem) mDeleteItem->setEnabled(can);
}

void cClipboardMenuController::onCutTriggered(const cMenuItem&) {
    if (mClipboard) mClipboard->cut();
}

void cClipboardMenuController::onCopyTriggered(const cMenuItem&) {
    if (mClipboard) mClipboard->copy();
}

void cClipboardMenuController::onPasteTriggered(const cMenuItem&) {
    if (mClipboard) mClipboard->paste();
}

void cClipboardMenuController::onSelectAllTriggered(const cMenuItem&) {
    if (mClipboard) mClipboard->selectAll();
}

void cClipboardMenuController::onDeleteTriggered(const cMenuItem&) {
    if (mClipboard) mClipboard->deleteSelection();
}

}  // namespace zemUI
