/*
 * Tests how menus follow a window: a menu bar through being set, shown, replaced and removed, and
 * an Edit menu through changes of focus. The bar test compares a log of menuBarChanged and the
 * order of peer creation. The focus test runs a table of steps on one frame and one controller,
 * each step building on the state the last one left. The final test checks that a window and the
 * Edit menu in its own bar do not keep each other alive.
 */
#include "ui/windows/cFrame.h"

#include "ui/menus/cClipboardMenuController.h"
#include "ui/menus/cEditMenu.h"
#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuItem.h"
#include "ui/testing/ClipboardTestSupport.h"
#include "ui/menus/tests/MenuTestSupport.h"
#include "ui/testing/RecordingPeers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cEditableComponent;
using zemUITest::cRecordingPeerScope;
using zemUITest::cTestComponent;

using WindowMenuBarTest = zemUITest::cMenuPeerTest;

TEST_F(WindowMenuBarTest, BarFollowsTheWindowItIsOn) {
    cRecordingPeerScope peers;
    auto frame = cFrame::create(cString("Main"));
    auto first = std::make_shared<cMenuBar>();
    auto file = std::make_shared<cMenu>(cString("File"));
    first->insertMenuComponent(file, cMenuContainer::kAppend);
    std::vector<std::string> log;
    frame->menuBarChanged.addListener(1, [&](std::shared_ptr<cMenuBar> now, std::shared_ptr<cMenuBar> old) {
        // Two bars take part, so one that is neither null nor `first` must be `second`.
        log.push_back(std::string(now == first ? "first" : now ? "second" : "none") + " from " +
                      (old == first ? "first" : old ? "second" : "none"));
    });

    // Hidden window: the bar gets its peers and the window, not the flag.
    frame->setMenuBar(first);
    // Setting the same bar again must do nothing: the log compared below has a single "first from
    // none", and the peers are made once.
    frame->setMenuBar(first);
    EXPECT_EQ(first->getWindow(), frame.get());
    // Compared before the second bar exists, since that one would add its own "bar" entry.
    EXPECT_EQ(factory->made, (std::vector<std::string>{"bar", "menu File"}));
    EXPECT_FALSE(first->isDisplayable());

    // The flag runs from the window to the bar and on to the menu inside it.
    frame->setDisplayable(true);
    EXPECT_TRUE(first->isDisplayable());
    EXPECT_TRUE(file->isDisplayable());

    // Replaced on a shown window: the old bar leaves, the new one shows.
    auto second = std::make_shared<cMenuBar>();
    // No further setDisplayable call is made: the new bar takes the flag from the window, which is
    // already shown.
    frame->setMenuBar(second);
    EXPECT_FALSE(first->isDisplayable());
    EXPECT_EQ(first->getWindow(), nullptr);
    EXPECT_TRUE(second->isDisplayable());
    EXPECT_EQ(frame->getMenuBar(), second);

    frame->setDisplayable(false);
    EXPECT_FALSE(second->isDisplayable());
    frame->setMenuBar(nullptr);
    EXPECT_EQ(second->getWindow(), nullptr);
    // Three real changes, three entries. Compared before `first` is set again below, which would
    // add a fourth.
    EXPECT_EQ(log, (std::vector<std::string>{"first from none", "second from first", "none from second"}));

    // A bar that outlives its window no longer names it.
    frame->setMenuBar(first);
    // Drops the frame while the test still holds the bar, so the bar must have been told to forget
    // its window.
    frame.reset();
    EXPECT_EQ(first->getWindow(), nullptr);
}

TEST(EditMenuFocusTest, EditItemsFollowTheFocusedComponent) {
    // Declared first and so destroyed last, after the frame and its components.
    cRecordingPeerScope peers;
    auto frame = cFrame::create(cString("Main"));
    auto field = std::make_shared<cEditableComponent>("field");
    auto label = std::make_shared<cTestComponent>("label");
    auto other = std::make_shared<cEditableComponent>("other");
    frame->insertComponent(field, 0);
    frame->insertComponent(label, 1);
    frame->insertComponent(other, 2);
    // The two editable components start with different flags, so the item states show which one
    // the menu is bound to: the field gives paste and select all, the other gives all five.
    field->setCanPaste(true);
    field->setCanSelectAll(true);
    other->setAll(true);

    auto menu = cEditMenu::createEditMenu(true);
    auto controller = menu->getClipboardController();
    const auto states = [&menu] {
        return std::vector<bool>{menu->getCutItem()->isEnabled(), menu->getCopyItem()->isEnabled(),
                                 menu->getPasteItem()->isEnabled(), menu->getSelectAllItem()->isEnabled(),
                                 menu->getDeleteItem()->isEnabled()};
    };

    struct sStep {
        const char* what;
        std::function<void()> act;
        std::vector<bool> states;  // cut, copy, paste, select all, delete
    };
    // The order matters, as flags and focus add up. The field starts with paste and select all,
    // gains cut and copy in the third step and delete in the fifth, while the label has the focus.
    // It gets the focus back while the controller has no window, so the last step finds all five
    // true.
    const std::vector<sStep> steps = {
        {"window without a focus owner", [&] { controller->setWindow(frame); }, {false, false, false, false, false}},
        {"focus on the field", [&] { frame->setFocusOwner(field); }, {false, false, true, true, false}},
        {"the field selects text", [&] { field->setCanCut(true), field->setCanCopy(true); },
         {true, true, true, true, false}},
        {"focus on a label without a clipboard", [&] { frame->setFocusOwner(label); },
         {false, false, false, false, false}},
        {"the field's flags no longer count", [&] { field->setCanDelete(true); }, {false, false, false, false, false}},
        {"focus on another field", [&] { frame->setFocusOwner(other); }, {true, true, true, true, true}},
        {"no window", [&] { controller->setWindow(nullptr); }, {false, false, false, false, false}},
        {"its focus changes are not followed", [&] { frame->setFocusOwner(field); },
         {false, false, false, false, false}},
        {"a window whose owner is set binds at once", [&] { controller->setWindow(frame); },
         {true, true, true, true, true}},
    };
    for (const auto& step : steps) {
        // Names the step in a failure message, since all steps share one check.
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(states(), step.states);
    }

    // Chosen items reach the focused component only.
    frame->setFocusOwner(other);
    menu->getCopyItem()->perform();
    menu->getPasteItem()->perform();
    EXPECT_EQ(other->operations, (std::vector<std::string>{"copy", "paste"}));
    // The field could do both operations too, so an empty list shows that the earlier binding is
    // gone.
    EXPECT_TRUE(field->operations.empty());
}

}  // namespace

namespace {

// The frame holds the bar, the bar the menu, and the menu's controller refers back to the frame.
// If that last link owned the frame, the ring would never be freed.
TEST(EditMenuFocusTest, AWindowWithItsEditMenuInItsBarIsReleased) {
    // The usual set-up: the Edit menu follows the window whose bar holds it.
    zemUITest::cRecordingPeerScope peers;
    auto frame = zemUI::cFrame::create(zemCore::cString("Main"));
    auto bar = std::make_shared<zemUI::cMenuBar>();
    auto menu = zemUI::cEditMenu::createEditMenu(false);
    bar->insertMenuComponent(menu, zemUI::cMenuContainer::kAppend);
    frame->setMenuBar(bar);
    menu->getClipboardController()->setWindow(frame);

    // A weak pointer, so that watching the frame does not keep it alive.
    const std::weak_ptr<zemUI::cFrame> watch = frame;
    frame.reset();
    EXPECT_TRUE(watch.expired());
    // The test's own `menu` keeps the controller alive past the frame, so it can be asked and must
    // answer null.
    EXPECT_EQ(menu->getClipboardController()->getWindow(), nullptr);
}

}  // namespace
