#include "platform/win32/tests/cWIN32ComponentFixture.h"

namespace cWIN32ComponentTesting {
namespace {

// The tooltip windows of a window: owned, as on Windows, by its top-level.
std::vector<host::HWND> toolTipsOf(host::HWND window) {
    const host::HWND owner = host::getAncestor(window, host::GA_ROOT);
    std::vector<host::HWND> found;
    host::enumWindows([&found, owner](host::HWND window) {
        if (host::getClassName(window) == host::TOOLTIPS_CLASS && host::getWindow(window, host::GW_OWNER) == owner)
            found.push_back(window);
        return true;
    });
    return found;
}

TEST_F(cWIN32ComponentOnceTest, ToolTipTextBuildsOneToolTipThatShowsOnHover) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());
    leaf->setToolTipText(u"First");
    leaf->setToolTipText(u"Second");
    const auto tips = toolTipsOf(leafWindow);
    ASSERT_EQ(tips.size(), 1u);

    display.mouseMove(screenPoint(leafWindow, 5, 5));
    display.runUntilIdle();
    display.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(host::isWindowVisible(tips[0]));
    EXPECT_EQ(host::getWindowText(tips[0]), u"Second");

    leaf->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());

    // The tooltip goes with the window.
    leaf->setToolTipText(u"Third");
    root->setDisplayable(false);
    EXPECT_TRUE(toolTipsOf(top).empty());
}

TEST_F(cWIN32ComponentOnceTest, TheToolsOfATopLevelShareOneToolTipUntilTheLastGoes) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    const host::HWND panelWindow = panel->getNativeHandle();
    leaf->setToolTipText(u"Leaf");
    panel->setToolTipText(u"Panel");
    const auto tips = toolTipsOf(leafWindow);
    ASSERT_EQ(tips.size(), 1u);

    // Each tool shows its own text; the panel's own area is its 1-unit edge.
    const std::pair<host::HWND, std::u16string> hovers[] = {{panelWindow, u"Panel"}, {leafWindow, u"Leaf"}};
    for (const auto& [window, text] : hovers) {
        display.mouseMove(screenPoint(window, 0, 0));
        display.runUntilIdle();
        display.advance(std::chrono::milliseconds(600));
        EXPECT_TRUE(host::isWindowVisible(tips[0]));
        EXPECT_EQ(host::getWindowText(tips[0]), text);
    }

    // Removing one tool keeps the control for the other; the last takes it.
    leaf->setToolTipText(u"");
    EXPECT_EQ(toolTipsOf(leafWindow), tips);
    panel->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(leafWindow).empty());
}

TEST_F(cWIN32ComponentOnceTest, ATopLevelGoingBeforeItsToolsTakesTheirToolTipAlong) {
    leaf->setToolTipText(u"Leaf");
    panel->setToolTipText(u"Panel");
    ASSERT_EQ(toolTipsOf(top).size(), 1u);
    // The top-level destroys the control it owns, then the tools' windows.
    host::destroyWindow(top);
    display.runUntilIdle();
    EXPECT_EQ(leaf->getNativeHandle(), nullptr);

    // Nothing of the gone control is kept: a new top-level's first tool
    // makes a control of its own, and its last takes it away.
    top = zemUITest::makeHostTopLevel(u"cWIN32ComponentTestHost", 0, 0, 64, 64);
    ASSERT_NE(top, nullptr);
    root->setDisplayable(false);
    peerOf(*root).setHostWindow(top);
    root->setDisplayable(true);
    display.runUntilIdle();
    ASSERT_NE(leaf->getNativeHandle(), nullptr);
    EXPECT_EQ(toolTipsOf(top).size(), 1u);
    leaf->setToolTipText(u"");
    panel->setToolTipText(u"");
    EXPECT_TRUE(toolTipsOf(top).empty());
}

}  // namespace
}  // namespace cWIN32ComponentTesting
