#include "platform/win32/tests/cWIN32ComponentFixture.h"

namespace cWIN32ComponentTesting {
namespace {

TEST_F(cWIN32ComponentOnceTest, BackgroundModesChooseTheEraseColour) {
    const host::HWND leafWindow = leaf->getNativeHandle();
    // The stored colour counts only while no overlay theme is current.
    cOverlayControlTheme* const current = getCurrentTheme();
    setCurrentTheme(nullptr);
    cWIN32Component::setThemeBackgroundColor({0, 200, 0, 255});
    panel->setBackgroundColor(Color3<unsigned char>(0, 0, 255));
    panel->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(255, 0, 0));
    struct sCase {
        int mode;
        host::COLORREF colour;
        const char* why;
    };
    const sCase cases[] = {
        {2, host::rgb(255, 0, 0), "its own colour"},
        {0, host::rgb(0, 0, 255), "the parent's colour"},
        {1, host::rgb(0, 200, 0), "the theme's colour"},
        // Not erased: what the last erase left stays.
        {3, host::rgb(0, 200, 0), "transparent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        leaf->setBackgroundMode(c.mode);
        leaf->repaint();
        EXPECT_EQ(colourAtCentreOf(leafWindow), c.colour);
    }
    cWIN32Component::setThemeBackgroundColor({240, 240, 240, 255});
    setCurrentTheme(current);
}

TEST_F(cWIN32ComponentOnceTest, TheThemeBackgroundIsTheOverlayThemesWhileOneIsCurrent) {
    cOverlayControlTheme* const before = getCurrentTheme();
    cOverlayControlTheme theme;
    theme.setColor(54, {0.2f, 0.4f, 0.6f, 0.5f});
    setCurrentTheme(&theme);
    cWIN32Component::setThemeBackgroundColor({0, 200, 0, 255});
    panel->setBackgroundMode(1);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        leaf->setBackgroundMode(mode);
        leaf->repaint();
        EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(51, 102, 153)) << "opaque, whatever the alpha";
    }
    setCurrentTheme(nullptr);
    leaf->repaint();
    EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(0, 200, 0)) << "the stored colour without one";
    setCurrentTheme(before);
    cWIN32Component::setThemeBackgroundColor({240, 240, 240, 255});
}

TEST_F(cWIN32ComponentOnceTest, NativeControlsTakeThePeersColour) {
    panel->setBackgroundColor(Color3<unsigned char>(10, 20, 30));
    panel->setBackgroundMode(2);
    leaf->setBackgroundMode(3);
    struct sCase {
        const cComponent* component;
        host::COLORREF colour;
    };
    for (const auto& c : {sCase{panel.get(), host::rgb(10, 20, 30)}, sCase{leaf.get(), host::rgb(10, 20, 30)}}) {
        const auto brush = reinterpret_cast<host::HBRUSH>(
            host::sendMessage(c.component->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
        host::LOGBRUSH logBrush;
        ASSERT_TRUE(host::getObject(brush, logBrush));
        EXPECT_EQ(logBrush.lbColor, c.colour);
    }
    // A new colour drops the kept brush.
    panel->setBackgroundColor(Color3<unsigned char>(40, 50, 60));
    const auto brush =
        reinterpret_cast<host::HBRUSH>(host::sendMessage(panel->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
    host::LOGBRUSH logBrush;
    ASSERT_TRUE(host::getObject(brush, logBrush));
    EXPECT_EQ(logBrush.lbColor, host::rgb(40, 50, 60));
}

TEST_F(cWIN32ComponentOnceTest, AKeptBrushFollowsColoursThatNoEventAnnounces) {
    panel->setBackgroundColor(Color3<unsigned char>(10, 20, 30));
    panel->setBackgroundMode(2);
    leaf->setBackgroundColor(Color3<unsigned char>(70, 80, 90));
    leaf->setBackgroundMode(3);
    const auto leafBrushColour = [&] {
        const auto brush =
            reinterpret_cast<host::HBRUSH>(host::sendMessage(leaf->getNativeHandle(), host::WM_CTLCOLORSTATIC, 0, 0));
        host::LOGBRUSH logBrush;
        EXPECT_TRUE(host::getObject(brush, logBrush));
        return logBrush.lbColor;
    };
    EXPECT_EQ(leafBrushColour(), host::rgb(10, 20, 30));
    // The parent's new colour reaches only the parent's peer.
    panel->setBackgroundColor(Color3<unsigned char>(40, 50, 60));
    EXPECT_EQ(leafBrushColour(), host::rgb(40, 50, 60));
    // A new background mode only repaints.
    leaf->setBackgroundMode(2);
    EXPECT_EQ(leafBrushColour(), host::rgb(70, 80, 90));
    leaf->repaint();
    EXPECT_EQ(colourAtCentreOf(leaf->getNativeHandle()), host::rgb(70, 80, 90));
}

}  // namespace
}  // namespace cWIN32ComponentTesting
