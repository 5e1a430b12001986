#include "platform/win32/widgets/cNativeGroupPanel.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/widgets/cNativePanel.h"
#include "platform/win32/widgets/cNativeSeparator.h"
#include "platform/win32/widgets/tests/WidgetWindow.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cSeparator.h"

#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/themes.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace zemUI;
using zemUITest::colourRef;
using zemUITest::cWidgetWindow;
using zemUITest::rectInParent;

// A plain panel in the parent's colour (or none) makes no window: its
// child's window lies in the root's, at the child's bounds plus the panel's
// position, and follows the panel. With a colour of its own the panel keeps
// a window that paints it, and the child's window moves into it; back in
// the parent's colour, out again, the panel's area showing the root.
TEST(cNativeGroupPanelTest, APlainPanelHasAWindowOnlyForAColourOfItsOwn) {
    cWidgetWindow window;
    auto panel = std::make_shared<cPanel>();
    auto inside = std::make_shared<cCustomLayoutManager>();
    panel->setLayoutManager(inside);
    auto label = std::make_shared<cLabel>(cString(u"x"));
    inside->addComponent(label, {2, 3, 10, 20}, 0);
    panel->setBackgroundColor(Color4<unsigned char>(50, 60, 70, 255));
    window.place(panel, {10, 10, 40, 40});
    EXPECT_NE(dynamic_cast<cNativePanel*>(panel->getPeer().get()), nullptr);
    const host::HWND root = window.root->getNativeHandle();

    struct sStep {
        int mode;
        Rectangle<int> at;
        bool windowed;
    };
    for (const sStep& step : {sStep{0, {10, 10, 40, 40}, false}, sStep{0, {20, 5, 40, 40}, false},
                              sStep{2, {20, 5, 40, 40}, true}, sStep{1, {20, 5, 40, 40}, true},
                              sStep{3, {12, 8, 40, 40}, false}}) {
        SCOPED_TRACE(step.mode);
        panel->setBackgroundMode(step.mode);
        window.layout->setComponentBounds(panel, step.at);
        window.display.runUntilIdle();
        const host::HWND own = panel->getNativeHandle();
        ASSERT_EQ(own != nullptr, step.windowed);
        if (step.windowed) {
            EXPECT_EQ(host::getParent(own), root);
            EXPECT_EQ(host::getParent(label->getNativeHandle()), own);
            EXPECT_EQ(rectInParent(label->getNativeHandle()), (host::RECT{2, 3, 12, 23}));
        } else {
            EXPECT_EQ(host::getParent(label->getNativeHandle()), root);
            EXPECT_EQ(rectInParent(label->getNativeHandle()),
                      (host::RECT{step.at.x + 2, step.at.y + 3, step.at.x + 12, step.at.y + 23}));
        }
        // Beside the label: the panel's own colour, or the root's beneath it.
        const host::COLORREF expected =
            step.mode == 2   ? colourRef(Color4<unsigned char>(50, 60, 70, 255))
            : step.mode == 1 ? colourRef(cWIN32Component::getThemeBackgroundColor())
                             : colourRef(cWidgetWindow::rootColour());
        EXPECT_EQ(window.colourAt(step.at.x + 30, step.at.y + 30), expected);
    }
}

// Repainting a panel repaints every child, each in its own window.
TEST(cNativeGroupPanelTest, RepaintingAPanelRepaintsEveryChild) {
    cWidgetWindow window;
    auto panel = std::make_shared<cPanel>();
    auto first = std::make_shared<cLabel>(cString(u"one"));
    auto second = std::make_shared<cLabel>(cString(u"two"));
    panel->insertComponent(first, 0);
    panel->insertComponent(second, 1);
    window.place(panel, {10, 10, 60, 40});
    window.display.runUntilIdle();
    for (const auto& child : {first, second})
        ASSERT_FALSE(host::getUpdateRect(child->getNativeHandle(), nullptr, false)) << "painted";
    panel->getPeer()->repaint();
    for (const auto& child : {first, second})
        EXPECT_TRUE(host::getUpdateRect(child->getNativeHandle(), nullptr, false));
    panel->getPeer()->repaintNow();
    for (const auto& child : {first, second})
        EXPECT_FALSE(host::getUpdateRect(child->getNativeHandle(), nullptr, false)) << "painted at once";
}

TEST(cNativeGroupPanelTest, IsAGroupBoxCaptionedWithTheTitleAroundItsChildren) {
    cWidgetWindow window(144);
    auto group = std::make_shared<cGroupPanel>(cString(u"A&B"));
    auto child = std::make_shared<cPanel>();
    child->setBackgroundMode(1);  // a window of its own
    group->insertComponent(child, 0);
    window.place(group, {0, 0, 40, 40});
    const host::HWND box = group->getNativeHandle();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(host::getClassName(box), u"Button");
    EXPECT_EQ(static_cast<unsigned>(host::getWindowLongPtr(box, host::GWL_STYLE)) & host::BS_TYPEMASK,
              host::BS_GROUPBOX);
    // The control reads "&B" as a mnemonic: the ampersand is doubled.
    EXPECT_EQ(host::getWindowText(box), u"A&&B");
    // Classic, so that the box keeps the colours its peer gives it.
    EXPECT_TRUE(host::isWindowThemeClassic(box));
    group->setTitle(u"Next");
    EXPECT_EQ(host::getWindowText(box), u"Next");

    // The frame and caption are native insets: the child sits inside them.
    EXPECT_EQ(group->getPeer()->getNativeMinimumSize(), (Dimension2<int>{0, 0}));
    const auto& insets = dynamic_cast<cNativeContainer&>(*group->getPeer()).getNativeInsets();
    EXPECT_EQ(insets, (Inset<int>{cNativeGroupPanel::kInsetLeft, cNativeGroupPanel::kInsetTop,
                                  cNativeGroupPanel::kInsetRight, cNativeGroupPanel::kInsetBottom}));
    EXPECT_EQ(host::getParent(child->getNativeHandle()), box);
    EXPECT_EQ(child->getBounds(), (Rectangle<int>{4, 14, 32, 20}));
    EXPECT_EQ(rectInParent(child->getNativeHandle()), (host::RECT{6, 21, 6 + 48, 21 + 30}));
}

TEST(cNativeGroupPanelTest, TheBoxTakesItsOwnBackgroundColour) {
    cWidgetWindow window;
    auto group = std::make_shared<cGroupPanel>(cString(u"Group"));
    window.place(group, {0, 0, 60, 60});
    // Inside the frame: the parent's colour, the box being of mode 0.
    EXPECT_EQ(window.colourAt(30, 40), colourRef(cWidgetWindow::rootColour()));
    // The frame itself is drawn.
    EXPECT_NE(window.colourAt(0, 40), colourRef(cWidgetWindow::rootColour()));

    group->setBackgroundMode(2);
    group->setBackgroundColor(Color4<unsigned char>(50, 60, 70, 255));
    window.display.runUntilIdle();
    EXPECT_EQ(window.colourAt(30, 40), host::rgb(50, 60, 70));
}

TEST(cNativeGroupPanelTest, ASeparatorNeitherErasesNorPaints) {
    cWidgetWindow window;
    auto separator = std::make_shared<cSeparator>(1, 0);
    separator->setBackgroundMode(2);
    separator->setBackgroundColor(Color4<unsigned char>(0, 0, 0, 255));
    window.place(separator, {0, 30, 64, 4});
    ASSERT_NE(separator->getNativeHandle(), nullptr);
    EXPECT_EQ(host::getClassName(separator->getNativeHandle()), u"ZEM_cSeparator");
    EXPECT_NE(dynamic_cast<cNativeSeparator*>(separator->getPeer().get()), nullptr);
    separator->repaint();
    EXPECT_EQ(window.colourAt(30, 31), colourRef(cWidgetWindow::rootColour()));
}

TEST(cNativeGroupPanelTest, ASeparatorWithAVisibleColourFillsItsPlace) {
    cWidgetWindow window;
    auto separator = std::make_shared<cSeparator>(0, 0);
    window.place(separator, {20, 0, 2, 64});
    separator->setColor({0.5f, 0.25f, 1.0f, 1.0f});
    window.display.runUntilIdle();
    EXPECT_EQ(window.colourAt(21, 30), host::rgb(128, 64, 255));
    // An invisible colour leaves what lies behind again.
    separator->setColor({0.5f, 0.25f, 1.0f, 0.0f});
    window.display.runUntilIdle();
    EXPECT_EQ(window.colourAt(21, 30), colourRef(cWidgetWindow::rootColour()));
}

}  // namespace
