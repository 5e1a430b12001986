#include "ButtonTestSupport.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/input/AppsUseLightTheme.h"
#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/testing/ScopedDesktopRegistry.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cRadioButton.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;
using Pixels = cButtonPeerFixture::sPixels;

host::COLORREF asColourRef(const Color4<float>& colour) {
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    return host::rgb(byte(colour.red), byte(colour.green), byte(colour.blue));
}

host::COLORREF nativeColour(int id) { return asColourRef(currentOverlayTheme()->getColor(id)); }

host::COLORREF raisedNativeColour(int id) {
    Color4<float> colour = currentOverlayTheme()->getColor(id);
    for (float* channel : {&colour.red, &colour.green, &colour.blue}) *channel = std::min(*channel + 0.1f, 1.0f);
    return asColourRef(colour);
}

bool closeTo(host::COLORREF a, host::COLORREF b) { return Pixels::near(a, b, 6); }

// Pixels of the colour in a rectangle of the window.
int pixelsWithin(const Pixels& pixels, const host::RECT& rect, host::COLORREF colour) {
    int found = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) found += Pixels::near(pixels.at(x, y), colour, 12);
    return found;
}

enum class Kind { CheckBox, Radio };

struct sLookRow {
    std::string name;
    Kind kind;
    bool selected;
    bool pressed;
    bool hot;
    bool disabled;
    // Probed on the window of an item 62 x 20 at scale 1: the middle row is
    // 10 and the indicator spans rows 4 to 17.
    std::function<void(const Pixels&)> check;
};

// The indicator and its label by state in the light app mode, each row in
// its own window of the snapshot.
TEST(IndicatorLookTest, ShowsEachStateInTheNativeControlThemeInTheLightMode) {
    zemUITest::cScopedDesktopRegistry registry;
    registry.setAppsUseLightTheme(true);
    forgetAppsUseLightTheme();
    const host::COLORREF idle = host::rgb(242, 242, 242);
    const host::COLORREF white = host::rgb(255, 255, 255);
    const std::vector<sLookRow> rows = {
        {"check box unchecked", Kind::CheckBox, false, false, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), idle)) << std::hex << p.at(6, 10);
             EXPECT_LT(host::getRValue(p.at(0, 10)), 200) << "the outline";
             EXPECT_GT(pixelsWithin(p, {15, 0, 62, 20}, host::rgb(0, 0, 0)), 5) << "the label in colour 0";
             EXPECT_EQ(pixelsWithin(p, {13, 0, 15, 20}, host::rgb(0, 0, 0)), 0) << "nothing between box and label";
         }},
        {"check box checked", Kind::CheckBox, true, false, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 6), nativeColour(31))) << std::hex << p.at(6, 6);
             EXPECT_TRUE(closeTo(p.at(0, 10), nativeColour(31))) << "no outline";
             // The antialiased 1-wide mark shows paler than its colour.
             int mark = 0;
             for (int y = 8; y < 14; ++y)
                 for (int x = 3; x < 11; ++x) mark += host::getRValue(p.at(x, y)) > 180;
             EXPECT_GE(mark, 3) << "the mark";
         }},
        {"check box checked and pressed", Kind::CheckBox, true, true, false, false,
         [&](const Pixels& p) { EXPECT_TRUE(closeTo(p.at(6, 6), raisedNativeColour(31))) << std::hex << p.at(6, 6); }},
        {"check box disabled", Kind::CheckBox, false, false, false, true,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), idle));
             EXPECT_LT(host::getRValue(p.at(0, 10)), 200) << "the outline";
             EXPECT_GT(pixelsWithin(p, {15, 0, 62, 20}, nativeColour(29)), 5) << "the label in colour 29";
             EXPECT_EQ(pixelsWithin(p, {15, 0, 62, 20}, host::rgb(0, 0, 0)), 0);
         }},
        {"radio unselected", Kind::Radio, false, false, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), idle));
             EXPECT_LT(host::getRValue(p.at(0, 10)), 200) << "the outline";
         }},
        {"radio selected", Kind::Radio, true, false, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), white)) << "the dot";
             EXPECT_TRUE(closeTo(p.at(2, 10), nativeColour(31)));
             EXPECT_TRUE(closeTo(p.at(4, 10), nativeColour(31))) << "inset 4";
         }},
        {"radio selected and hot", Kind::Radio, true, false, true, false,
         [&](const Pixels& p) { EXPECT_GT(host::getRValue(p.at(4, 10)), 200) << "inset 3"; }},
        {"radio disabled", Kind::Radio, false, false, false, true,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), host::rgb(250, 250, 250)));
             EXPECT_GT(host::getRValue(p.at(0, 10)), host::getRValue(idle) - 60) << "the paler outline";
             EXPECT_LT(host::getRValue(p.at(0, 10)), 250);
         }},
        {"radio selected and pressed", Kind::Radio, true, true, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(2, 10), raisedNativeColour(31)));
             EXPECT_TRUE(closeTo(p.at(6, 10), white));
         }},
        {"radio pressed before release", Kind::Radio, false, true, false, false,
         [&](const Pixels& p) {
             EXPECT_TRUE(closeTo(p.at(6, 10), white)) << "the dot before the selection";
             EXPECT_TRUE(closeTo(p.at(2, 10), idle));
         }},
    };
    for (std::size_t first = 0; first < rows.size(); first += 3) {
        cButtonPeerFixture fixture;
        struct sShown {
            const sLookRow* row;
            host::HWND window;
            std::shared_ptr<cToggleButton> button;
        };
        std::vector<sShown> shown;
        for (std::size_t i = first; i < std::min(first + 3, rows.size()); ++i) {
            const sLookRow& row = rows[i];
            std::shared_ptr<cToggleButton> button;
            if (row.kind == Kind::Radio)
                button = std::make_shared<cRadioButton>(u"Pick", row.selected);
            else
                button = std::make_shared<cCheckBox>(u"Pick", row.selected);
            const int top = 1 + static_cast<int>(i - first) * 21;
            const host::HWND window = fixture.add(button, {1, top, 62, 20});
            ASSERT_TRUE(window);
            if (row.disabled) button->setEnabled(false);
            if (row.pressed) host::sendMessage(window, host::BM_SETSTATE, 1, 0);
            shown.push_back({&row, window, button});
        }
        // The mouse goes last, once no later window moves under it.
        for (const sShown& item : shown)
            if (item.row->hot) fixture.display.mouseMove(zemUITest::screenPoint(item.window, 6, 10));
        fixture.display.runUntilIdle();
        for (const sShown& item : shown)
            if (item.row->hot) EXPECT_TRUE(dynamic_cast<cNativeOwnerDrawnButton&>(*item.button->getPeer()).isHot());
        fixture.savePng("indicator-light-" + std::to_string(first / 3));
        for (const sShown& item : shown) {
            SCOPED_TRACE(item.row->name);
            item.row->check(fixture.pixelsOf(item.window));
        }
    }
    forgetAppsUseLightTheme();
}

// The dark app mode draws no outline around an unselected indicator.
TEST(IndicatorLookTest, DrawsNoOutlineInTheDarkMode) {
    zemUITest::cScopedDesktopRegistry registry;
    registry.setAppsUseLightTheme(false);
    forgetAppsUseLightTheme();
    cButtonPeerFixture fixture;
    auto box = std::make_shared<cCheckBox>(u"Pick", false);
    auto radio = std::make_shared<cRadioButton>(u"Pick", false);
    const host::HWND boxWindow = fixture.add(box, {1, 1, 62, 20});
    const host::HWND radioWindow = fixture.add(radio, {1, 22, 62, 20});
    ASSERT_TRUE(boxWindow && radioWindow);
    fixture.display.runUntilIdle();
    fixture.savePng("indicator-dark");
    const host::COLORREF idle = host::rgb(242, 242, 242);
    EXPECT_TRUE(closeTo(fixture.pixelsOf(boxWindow).at(0, 10), idle)) << std::hex << fixture.pixelsOf(boxWindow).at(0, 10);
    EXPECT_TRUE(closeTo(fixture.pixelsOf(radioWindow).at(0, 10), idle) ||
                fixture.pixelsOf(radioWindow).at(0, 10) == fixture.pixelsOf(radioWindow).at(0, 1))
        << "the circle's edge blends with the background, no darker ring";
    EXPECT_GT(host::getRValue(fixture.pixelsOf(radioWindow).at(0, 10)), 150);
    forgetAppsUseLightTheme();
}

// At scale 1.5 an item of 30 x 30 device pixels is a 20 x 20 unit space:
// the box spans units 4 to 17, device rows 6 to 25.
TEST(IndicatorLookTest, PlacesTheIndicatorInUnitsOfTheWindowScale) {
    cButtonPeerFixture fixture(144);
    auto box = std::make_shared<cCheckBox>(u"", true);
    const host::HWND window = fixture.add(box, {1, 1, 20, 20});
    ASSERT_TRUE(window);
    fixture.display.runUntilIdle();
    const Pixels pixels = fixture.pixelsOf(window);
    ASSERT_EQ(pixels.height, 30);
    const host::COLORREF fill = nativeColour(31);
    EXPECT_FALSE(closeTo(pixels.at(9, 4), fill));
    EXPECT_TRUE(closeTo(pixels.at(9, 8), fill)) << std::hex << pixels.at(9, 8);
    EXPECT_TRUE(closeTo(pixels.at(9, 23), fill)) << std::hex << pixels.at(9, 23);
    EXPECT_FALSE(closeTo(pixels.at(9, 27), fill));
}

}  // namespace
