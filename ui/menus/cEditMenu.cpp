#include "ui/menus/cEditMenu.h"

#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cMenuItem.h"

#include "core/text/LocalizedString.h"

namespace zemUI {

namespace {
// Key types of the letters and of the Delete key as menus show it.
constexpr KeyType kKeyA = 118;
constexpr KeyType kKeyC = 122;
constexpr KeyType kKeyV = 160;
constexpr KeyType kKeyX = 164;
constexpr KeyType kKeyY = 166;
constexpr KeyType kKeyZ = 168;
constexpr KeyType kKeyDel = 29;

std::shared_ptr<cMenuItem> makeItem(std::int32_t textId, KeyType key) {
    return std::make_shared<cMenuItem>(zemCore::getLocalizedString(textId), key, MenuItemKind::Plain);
}
}  // namespace

cEditMenu::cEditMenu()
    : cMenu(zemCore::getLocalizedString(111)), mController(std::make_shared<cClipboardMenuController>()) {}

cEditMenu::~cEditMenu() = default;

std::shared_ptr<cEditMenu> cEditMenu::createEditMenu(bool withUndoRedo) {
    auto menu = std::make_shared<cEditMenu>();
    if (withUndoRedo) {
        menu->setUndoItem(makeItem(116, kKeyZ));
        menu->setRedoItem(makeItem(117, kKeyY));
        menu->addSeparator();
    }
    menu->setCutItem(makeItem(112, kKeyX));
    menu->setCopyItem(makeItem(113, kKeyC));
    menu->setPasteItem(makeItem(114, kKeyV));
    menu->setDeleteItem(makeItem(534, kKeyDel));
    menu->addSeparator();
    menu->setSelectAllItem(makeItem(115, kKeyA));
    return menu;
}

void cEditMenu::setUndoItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mUndoItem, std::move(item), nullptr);
}

void cEditMenu::setRedoItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mRedoItem, std::move(item), nullptr);
}

void cEditMenu::setCutItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mCutItem, std::move(item), &cClipboardMenuController::setCutItem);
}

void cEditMenu::setCopyItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mCopyItem, std::move(item), &cClipboardMenuController::setCopyItem);
}

void cEditMenu::setPasteItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mPasteItem, std::move(item), &cClipboardMenuController::setPasteItem);
}

void cEditMenu::setSelectAllItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mSelectAllItem, std::move(item), &cClipboardMenuController::setSelectAllItem);
}

void cEditMenu::setDeleteItem(std::shared_ptr<cMenuItem> item) {
    replaceItem(mDeleteItem, std::move(item), &cClipboardMenuController::setDeleteItem);
}

void cEditMenu::replaceItem(std::shared_ptr<cMenuItem>& role, std::shared_ptr<cMenuItem> item,
                            ControllerSetter bind) {
    if (role) removeMenuComponent(role);
    role = std::move(item);
    if (bind) (mController.get()->*bind)(role);
    if (role) insertMenuComponent(role, kAppend);
}

}  // namespace zemUI
