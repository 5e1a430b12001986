#include "platform/win32/widgets/tests/TextFieldTestSupport.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/cNativeTextField.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cTextField.h"

#include "host/gdi/snapshots.h"
#include "host/window/focus.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windowPos.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace zemUI;
using zemUITest::pixelAt;
using zemUITest::saveSnapshot;

// The icon against the field's window, both in the parent's pixels: how far
// its right edge lies inside the window's, its top and bottom insets, its
// width.
struct sGeometryCase {
    unsigned dpi;
    int rightInset, topInset, bottomInset, width;
};

class cClearIconGeometryTest : public zemUITest::cTextFieldPeerTest,
                               public testing::WithParamInterface<sGeometryCase> {
protected:
    cClearIconGeometryTest() : cTextFieldPeerTest(GetParam().dpi) {}
};

TEST_P(cClearIconGeometryTest, SitsInsideTheRightEndOfTheBorder) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("Text"));
    add(field);
    const auto& peer = peerOf(*field);
    ASSERT_TRUE(peer.isClearIconVisible());
    const host::HWND window = field->getNativeHandle();
    host::RECT rect;
    ASSERT_TRUE(host::getWindowRect(window, rect));
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    host::mapWindowPoints(nullptr, host::getParent(window), corners, 2);
    const host::RECT icon = peer.clearIconRect();
    EXPECT_EQ(corners[1].x - icon.right, GetParam().rightInset);
    EXPECT_EQ(icon.top - corners[0].y, GetParam().topInset);
    EXPECT_EQ(corners[1].y - icon.bottom, GetParam().bottomInset);
    EXPECT_EQ(icon.right - icon.left, GetParam().width);
}

// The control's border is 2 pixels at 96 DPI and scales with the DPI; the
// icon's insets scale that border again, as its measure says.
INSTANTIATE_TEST_SUITE_P(Scales, cClearIconGeometryTest,
                         testing::Values(sGeometryCase{96, 6, 3, 3, 21}, sGeometryCase{144, 8, 5, 5, 29},
                                         sGeometryCase{192, 12, 9, 9, 38}));

class cClearIconTest : public zemUITest::cTextFieldPeerTest {
protected:
    host::POINT iconCentre(const cNativeTextField& peer) const {
        const host::RECT icon = peer.clearIconRect();
        host::POINT point{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
        host::mapWindowPoints(top, nullptr, &point, 1);
        return point;
    }

    // Near the colour: antialiased lines land between pixels.
    static bool near(host::COLORREF actual, const zemMath::Color4<float>& expected, int tolerance) {
        const auto channel = [](float value) { return static_cast<int>(value * 255.0f + 0.5f); };
        return std::abs(host::getRValue(actual) - channel(expected.red)) <= tolerance &&
               std::abs(host::getGValue(actual) - channel(expected.green)) <= tolerance &&
               std::abs(host::getBValue(actual) - channel(expected.blue)) <= tolerance;
    }
};

// Each state as the user sees it: the cross in its colour, on the field's
// fill while normal, on the state's own background while hot or pressed.
TEST_F(cClearIconTest, StatesShowTheirColours) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("Text"));
    add(field);
    auto& peer = peerOf(*field);
    const auto theme = currentOverlayTheme();
    const bool dark = appsUseLightTheme();
    const zemMath::Color4<float> fill = dark ? zemMath::Color4<float>{40 / 255.0f, 46 / 255.0f, 52 / 255.0f, 1}
                                             : zemMath::Color4<float>{1, 1, 1, 1};
    struct sState {
        const char* name;
        int cross, background;  // theme colour ids; -1: the fill
    };
    const sState states[] = {{"normal", 21, -1}, {"hot", 27, 26}, {"pressed", 24, 23}};
    for (int state = 0; state < 3; ++state) {
        SCOPED_TRACE(states[state].name);
        if (state == 1) display.mouseMove(iconCentre(peer));
        if (state == 2) display.mouseDown(host::VK_LBUTTON, iconCentre(peer));
        display.runUntilIdle();
        ASSERT_EQ(peer.getIconState(), state);
        const auto snapshot = host::takeSnapshot(top);
        ASSERT_TRUE(snapshot);
        saveSnapshot(top, std::string("clearIcon-") + states[state].name + (dark ? "-dark" : "-light"));
        const host::RECT icon = peer.clearIconRect();
        // The cross's lines meet half a pixel left of and above the centre.
        const int crossX = icon.left + (icon.right - icon.left) / 2 - 1;
        const int crossY = icon.top + (icon.bottom - icon.top) / 2 - 1;
        EXPECT_TRUE(near(pixelAt(*snapshot, crossX, crossY), theme->getColor(states[state].cross), 60))
            << std::hex << pixelAt(*snapshot, crossX, crossY);
        const auto background = states[state].background < 0 ? fill : theme->getColor(states[state].background);
        EXPECT_TRUE(near(pixelAt(*snapshot, icon.left + 3, icon.top + 3), background, 8))
            << std::hex << pixelAt(*snapshot, icon.left + 3, icon.top + 3);
    }
    display.mouseUp(host::VK_LBUTTON, iconCentre(peer));
    display.runUntilIdle();
}

TEST_F(cClearIconTest, ReleaseInsideClearsAndKeepsTheFocus) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("Text"));
    int started = 0;
    field->editingStarted.addListener(1, [&started] { ++started; });
    add(field);
    auto& peer = peerOf(*field);
    const host::POINT centre = iconCentre(peer);

    // Released away from the icon: nothing changes.
    display.mouseDown(host::VK_LBUTTON, centre);
    display.runUntilIdle();
    EXPECT_EQ(host::getCapture(), field->getNativeHandle());
    display.mouseMove({centre.x, centre.y + 30});
    display.mouseUp(host::VK_LBUTTON, {centre.x, centre.y + 30});
    display.runUntilIdle();
    EXPECT_EQ(field->getText(), u"Text");
    EXPECT_EQ(peer.getIconState(), 0);
    EXPECT_EQ(host::getCapture(), nullptr);
    EXPECT_EQ(started, 0);

    // Released over it, the press coming quickly enough after the first to
    // make a double click: the text goes, the focus stays in the field and
    // editing starts once.
    display.click(host::VK_LBUTTON, centre);
    display.runUntilIdle();
    EXPECT_EQ(field->getText(), u"");
    EXPECT_EQ(controlText(*field), "");
    EXPECT_EQ(host::getFocus(), field->getNativeHandle());
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(peer.isClearIconVisible());
    EXPECT_EQ(host::getCapture(), nullptr);
}

// The pointer leaving the icon for the text, or the field altogether,
// takes the hot look away.
TEST_F(cClearIconTest, LeavingTheIconEndsTheHotLook) {
    auto field = std::make_shared<cTextField>();
    field->setText(cString("Text"));
    add(field);
    auto& peer = peerOf(*field);
    const host::POINT centre = iconCentre(peer);
    struct sCase {
        const char* name;
        host::POINT away;
    };
    const sCase cases[] = {{"onto the text", zemUITest::screenPoint(field->getNativeHandle(), 5, 5)},
                           {"off the field", {centre.x, centre.y + 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        display.mouseMove(centre);
        display.runUntilIdle();
        EXPECT_EQ(peer.getIconState(), 1);
        display.mouseMove(c.away);
        display.runUntilIdle();
        EXPECT_EQ(peer.getIconState(), 0);
    }
}

}  // namespace
