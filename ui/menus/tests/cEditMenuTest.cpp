/*
 * Follows the edit menu from its creation to its commands: the entries it starts with, what
 * happens when an item is replaced, and how the clipboard controller ties the items to the bound
 * clipboard. Enabled flags travel from the clipboard through the controller to the items. A
 * performed item goes the other way and ends as an entry in the test clipboard's operations. The
 * last test drives a controller without a menu, so that its setter is seen apart from the menu's
 * child list.
 */
#include "ui/menus/cEditMenu.h"

#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/ClipboardTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cTestClipboard;

// "text key" per child; separators as "-".
std::vector<std::string> entries(const cMenu& menu) {
    std::vector<std::string> result;
    for (const auto& child : menu.getMenuComponents()) {
        // The downcast is unchecked, so this helper may only be given menus whose children are all
        // cMenuItem objects; separators are such items too.
        const auto& item = static_cast<const cMenuItem&>(*child);
        result.push_back(item.isSeparator() ? "-" : item.getText().toStdString() + " " + std::to_string(item.getKey()));
    }
    return result;
}

// Enabled flags of Cut, Copy, Paste, Select All and Delete.
std::vector<bool> enabled(const cEditMenu& menu) {
    // Each getter's result is dereferenced, so all five roles must hold an item when this is
    // called.
    return {menu.getCutItem()->isEnabled(), menu.getCopyItem()->isEnabled(), menu.getPasteItem()->isEnabled(),
            menu.getSelectAllItem()->isEnabled(), menu.getDeleteItem()->isEnabled()};
}

TEST(cEditMenuTest, CreatesTheStandardItemsInOrder) {
    const auto full = cEditMenu::createEditMenu(true);
    EXPECT_EQ(full->getText(), cString("&Edit"));
    // Z 168, Y 166, X 164, C 122, V 160, Del 29, A 118.
    EXPECT_EQ(entries(*full), (std::vector<std::string>{"&Undo 168", "&Redo 166", "-", "Cu&t 164", "&Copy 122",
                                                        "&Paste 160", "Delete 29", "-", "Select &All 118"}));
    for (const auto& child : full->getMenuComponents()) {
        const auto& item = static_cast<const cMenuItem&>(*child);
        EXPECT_EQ(item.getKind(), MenuItemKind::Plain);
        EXPECT_FALSE(item.isShift());
    }

    // Without Undo and Redo the separator after them is left out as well, so the menu starts at
    // Cut and not with a separator.
    const auto bare = cEditMenu::createEditMenu(false);
    EXPECT_EQ(entries(*bare), (std::vector<std::string>{"Cu&t 164", "&Copy 122", "&Paste 160", "Delete 29", "-",
                                                        "Select &All 118"}));
    EXPECT_EQ(bare->getUndoItem(), nullptr);
    EXPECT_EQ(bare->getRedoItem(), nullptr);
}

TEST(cEditMenuTest, ReplacingAnItemMovesItsRoleToTheEnd) {
    auto menu = cEditMenu::createEditMenu(false);
    auto clipboard = std::make_shared<cTestClipboard>();
    menu->getClipboardController()->setClipboard(clipboard);
    // Held here so that the replaced item outlives its place in the menu and can still be
    // performed below.
    const auto oldCut = menu->getCutItem();

    auto cut = std::make_shared<cMenuItem>(cString("Cut Out"), 164, MenuItemKind::Plain);
    // The new item is appended and does not take over the old slot: Cut stood at index 0, while
    // "Cut Out" comes after Select All.
    menu->setCutItem(cut);
    EXPECT_EQ(entries(*menu), (std::vector<std::string>{"&Copy 122", "&Paste 160", "Delete 29", "-",
                                                        "Select &All 118", "Cut Out 164"}));
    EXPECT_EQ(oldCut->getParent(), nullptr);
    EXPECT_FALSE(cut->isEnabled());  // took the can-cut state at once

    // Only the new item reaches the clipboard.
    oldCut->perform();
    // Joining the menu left the item disabled, and a disabled item's perform() does nothing, so it
    // is enabled by hand to let the command through.
    cut->setEnabled(true);
    cut->perform();
    EXPECT_EQ(clipboard->operations, (std::vector<std::string>{"cut"}));

    // This menu was made without Undo, so nothing is removed and the item is only appended. A null
    // item does the reverse: the Paste entry goes and none takes its place.
    menu->setUndoItem(std::make_shared<cMenuItem>(cString("Undo"), 168, MenuItemKind::Plain));
    menu->setPasteItem(nullptr);
    EXPECT_EQ(entries(*menu), (std::vector<std::string>{"&Copy 122", "Delete 29", "-", "Select &All 118",
                                                        "Cut Out 164", "Undo 168"}));
}

TEST(cEditMenuTest, ItemsFollowTheBoundClipboard) {
    auto menu = cEditMenu::createEditMenu(true);
    auto controller = menu->getClipboardController();
    auto field = std::make_shared<cTestClipboard>();
    field->setCanPaste(true);
    field->setCanSelectAll(true);

    struct sStep {
        const char* what;
        std::function<void()> act;
        std::vector<bool> states;  // cut, copy, paste, select all, delete
    };
    auto other = std::make_shared<cTestClipboard>();
    // The steps build on one another and cannot be reordered: each starts with the binding and
    // flags the step before it left. The second, for example, adds cut, copy and delete to the
    // paste and select all set before the loop, which makes all five true.
    const std::vector<sStep> steps = {
        {"bound: the flags as they are", [&] { controller->setClipboard(field); },
         {false, false, true, true, false}},
        {"a selection appears", [&] { field->setCanCut(true), field->setCanCopy(true), field->setCanDelete(true); },
         {true, true, true, true, true}},
        {"paste goes away", [&] { field->setCanPaste(false); }, {true, true, false, true, true}},
        {"no clipboard disables all", [&] { controller->setClipboard(nullptr); },
         {false, false, false, false, false}},
        {"the old one is not followed", [&] { field->setAll(true); }, {false, false, false, false, false}},
        {"another one", [&] { other->setCanCopy(true), controller->setClipboard(other); },
         {false, true, false, false, false}},
        {"the first still not followed", [&] { field->setAll(false), field->setAll(true); },
         {false, true, false, false, false}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(enabled(*menu), step.states);
    }
    // Undo and Redo are the application's: never touched.
    EXPECT_TRUE(menu->getUndoItem()->isEnabled());
    EXPECT_TRUE(menu->getRedoItem()->isEnabled());
}

TEST(cEditMenuTest, ChosenItemsCallTheClipboard) {
    auto menu = cEditMenu::createEditMenu(true);
    auto field = std::make_shared<cTestClipboard>();
    // The flags must be on before the items are performed, since a disabled item returns false and
    // calls nothing.
    field->setAll(true);
    menu->getClipboardController()->setClipboard(field);

    // Undo is performed too and returns true, but the controller does not serve it, so six
    // performed items leave five operations.
    for (const auto& item : {menu->getCutItem(), menu->getCopyItem(), menu->getPasteItem(),
                             menu->getSelectAllItem(), menu->getDeleteItem(), menu->getUndoItem()})
        EXPECT_TRUE(item->perform());
    EXPECT_EQ(field->operations, (std::vector<std::string>{"cut", "copy", "paste", "selectAll", "delete"}));

    // A disabled item does not reach it.
    field->operations.clear();
    field->setCanPaste(false);
    EXPECT_FALSE(menu->getPasteItem()->perform());
    EXPECT_TRUE(field->operations.empty());
}

TEST(cEditMenuTest, ControllerSetterKeepsTheSameItemAndSyncsANewOne) {
    cClipboardMenuController controller;
    auto cut = std::make_shared<cMenuItem>(cString("Cut"), 164, MenuItemKind::Plain);
    controller.setCutItem(cut);
    cut->setEnabled(true);
    // No clipboard bound: a new item keeps its own state.
    EXPECT_TRUE(cut->isEnabled());

    auto field = std::make_shared<cTestClipboard>();
    field->setCanCut(true);
    controller.setClipboard(field);
    int changes = 0;
    // Attached after the binding, so that the count covers only what the repeated setCutItem does.
    cut->enabledChanged.addListener(1, [&changes](bool) { ++changes; });
    controller.setCutItem(cut);  // already bound: nothing happens
    EXPECT_EQ(changes, 0);

    auto second = std::make_shared<cMenuItem>(cString("Cut"), 164, MenuItemKind::Plain);
    // Starts as the opposite of the clipboard's can-cut flag, so that taking over the state shows
    // as a change from false to true.
    second->setEnabled(false);
    controller.setCutItem(second);
    EXPECT_TRUE(second->isEnabled());
    field->setCanCut(false);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(cut->isEnabled());  // left alone
}

}  // namespace
