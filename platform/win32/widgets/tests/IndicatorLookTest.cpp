/*
 * Draws check boxes and radio buttons in headless windows and compares single pixels, or counts of
 * pixels, with the theme's colours. Each test first fixes the app mode if its result depends on
 * it, then adds items to a fixture, sets their state, lets the display go idle and only then reads
 * pixels. The remaining tests cover placement at two scales, a selection made without a window,
 * and the minimum size taken from the label. Colours go through the same rounding helper, so
 * expected and drawn values can differ by a small tolerance only.
 */
#include "ButtonTestSupport.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/cNativeIndicatorButton.h"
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

// Rounds to the nearest byte, so 0.5 gives 127.5 and then 128. Alpha is dropped. Channels must lie
// in 0 to 1, since a larger product would wrap in the 8-bit cast.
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

// The height of an item labelled "Pick" once its label raised it to its
// native minimum: the label's extent + 10.
int labelledHeight(const std::shared_ptr<cToggleButton>& button) {
    // No DPI factor is applied, so this equals a window's pixel height at scale 1 only.
    return dynamic_cast<cWIN32Component&>(*button->getPeer()).measureText(u"Pick").height + 10;
}

bool closeTo(host::COLORREF a, host::COLORREF b) { return Pixels::near(a, b, 6); }

// Pixels of the colour in a rectangle of the window.
int pixelsWithin(const Pixels& pixels, const host::RECT& rect, host::COLORREF colour) {
    // Right and bottom are exclusive: {13, 0, 15, height} covers columns 13 and 14. The tolerance
    // is 12, twice that of closeTo.
    int found = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) found += Pixels::near(pixels.at(x, y), colour, 12);
    return found;
}

enum class Kind { CheckBox, Radio };

// One item to draw and the probes for it. The checks capture the test's colours by reference, so a
// row must not outlive the test body that built it.
struct sLookRow {
    std::string name;
    Kind kind;
    bool selected;
    bool pressed;
    // Set by moving the one mouse pointer, so at most one row of a pair drawn together can be hot.
    bool hot;
    bool disabled;
    // Probed on the window of an item 62 wide at scale 1, given its middle
    // row c: the indicator spans rows c - 6 to c + 7.
    std::function<void(const Pixels&, int c)> check;
};

// The indicator and its label by state in the light app mode, each row in
// its own window of the snapshot.
TEST(IndicatorLookTest, ShowsEachStateInTheNativeControlThemeInTheLightMode) {
    zemUITest::cScopedDesktopRegistry registry;
    registry.setAppsUseLightTheme(true);
    // Must follow the registry write, so that the next query sees the new mode and not a
    // remembered one.
    forgetAppsUseLightTheme();
    const host::COLORREF idle = host::rgb(242, 242, 242);
    const host::COLORREF white = host::rgb(255, 255, 255);
    const std::vector<sLookRow> rows = {
        {"check box unchecked", Kind::CheckBox, false, false, false, false,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c), idle)) << std::hex << p.at(6, c);
             EXPECT_LT(host::getRValue(p.at(0, c)), 200) << "the outline";
             EXPECT_GT(pixelsWithin(p, {15, 0, 62, p.height}, host::rgb(0, 0, 0)), 5) << "the label in colour 0";
             EXPECT_EQ(pixelsWithin(p, {13, 0, 15, p.height}, host::rgb(0, 0, 0)), 0)
                 << "nothing between box and label";
         }},
        {"check box checked", Kind::CheckBox, true, false, false, false,
         [&](const Pixels& p, int c) {
             // Four rows above the middle the fill is free of the mark, which is searched for in
             // rows c - 2 to c + 3 below.
             EXPECT_TRUE(closeTo(p.at(6, c - 4), nativeColour(31))) << std::hex << p.at(6, c - 4);
             EXPECT_TRUE(closeTo(p.at(0, c), nativeColour(31))) << "no outline";
             // The antialiased 1-wide mark shows paler than its colour.
             int mark = 0;
             for (int y = c - 2; y < c + 4; ++y)
                 for (int x = 3; x < 11; ++x) mark += host::getRValue(p.at(x, y)) > 180;
             EXPECT_GE(mark, 3) << "the mark";
         }},
        {"check box checked and pressed", Kind::CheckBox, true, true, false, false,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c - 4), raisedNativeColour(31))) << std::hex << p.at(6, c - 4);
         }},
        {"check box disabled", Kind::CheckBox, false, false, false, true,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c), idle));
             EXPECT_LT(host::getRValue(p.at(0, c)), 200) << "the outline";
             EXPECT_GT(pixelsWithin(p, {15, 0, 62, p.height}, nativeColour(29)), 5) << "the label in colour 29";
             // No black may remain, which shows that the label changed its colour as a whole.
             EXPECT_EQ(pixelsWithin(p, {15, 0, 62, p.height}, host::rgb(0, 0, 0)), 0);
         }},
        {"radio unselected", Kind::Radio, false, false, false, false,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c), idle));
             EXPECT_LT(host::getRValue(p.at(0, c)), 200) << "the outline";
         }},
        {"radio selected", Kind::Radio, true, false, false, false,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c), white)) << "the dot";
             EXPECT_TRUE(closeTo(p.at(2, c), nativeColour(31)));
             // Column 4 tells the normal dot from the hot one: here it still has the fill's
             // colour, while in the hot row the larger dot makes it pale.
             EXPECT_TRUE(closeTo(p.at(4, c), nativeColour(31))) << "inset 4";
         }},
        {"radio selected and hot", Kind::Radio, true, false, true, false,
         [&](const Pixels& p, int c) { EXPECT_GT(host::getRValue(p.at(4, c)), 200) << "inset 3"; }},
        {"radio disabled", Kind::Radio, false, false, false, true,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(6, c), host::rgb(250, 250, 250)));
             // With idle at 242 the red channel must lie above 182 and, by the next line, below
             // 250: paler than the enabled outline, yet still distinct from the fill.
             EXPECT_GT(host::getRValue(p.at(0, c)), host::getRValue(idle) - 60) << "the paler outline";
             EXPECT_LT(host::getRValue(p.at(0, c)), 250);
         }},
        {"radio selected and pressed", Kind::Radio, true, true, false, false,
         [&](const Pixels& p, int c) {
             EXPECT_TRUE(closeTo(p.at(2, c), raisedNativeColour(31)));
             EXPECT_TRUE(closeTo(p.at(6, c), white));
         }},
        {"radio pressed before release", Kind::Radio, false, true, false, false,
         [&](const Pixels& p, int c) {
             // The pressed look alone brings the dot; the fill stays idle because the button is
             // not selected yet.
             EXPECT_TRUE(closeTo(p.at(6, c), white)) << "the dot before the selection";
             EXPECT_TRUE(closeTo(p.at(2, c), idle));
         }},
    };
    // Two rows to a window: a label raises an item to its native minimum,
    // the label's height + 10.
    for (std::size_t first = 0; first < rows.size(); first += 2) {
        cButtonPeerFixture fixture;
        // Keeps the button alive until its pixels are checked. The row pointer stays valid because
        // the vector of rows is const.
        struct sShown {
            const sLookRow* row;
            host::HWND window;
            std::shared_ptr<cToggleButton> button;
        };
        std::vector<sShown> shown;
        for (std::size_t i = first; i < std::min(first + 2, rows.size()); ++i) {
            const sLookRow& row = rows[i];
            std::shared_ptr<cToggleButton> button;
            if (row.kind == Kind::Radio)
                button = std::make_shared<cRadioButton>(u"Pick", row.selected);
            else
                button = std::make_shared<cCheckBox>(u"Pick", row.selected);
            // Tops are 1 and 32, so the first item can grow from the requested 20 to 31 rows
            // before it reaches the second.
            const int top = 1 + static_cast<int>(i - first) * 31;
            const host::HWND window = fixture.add(button, {1, top, 62, 20});
            ASSERT_TRUE(window);
            if (row.disabled) button->setEnabled(false);
            // Highlights the button without a click, so the selection stays as the row gives it.
            // The message needs the window, hence it comes after add.
            if (row.pressed) host::sendMessage(window, host::BM_SETSTATE, 1, 0);
            shown.push_back({&row, window, button});
        }
        // The mouse goes last, once no later window moves under it.
        for (const sShown& item : shown)
            if (item.row->hot) {
                // The label has raised the item above the requested 20, so the middle is taken
                // from the actual window.
                const int middle = fixture.pixelsOf(item.window).height / 2;
                fixture.display.mouseMove(zemUITest::screenPoint(item.window, 6, middle));
            }
        fixture.display.runUntilIdle();
        // Confirms the hover first, so that a missed one is reported as such and not only as a
        // wrong colour.
        for (const sShown& item : shown)
            if (item.row->hot) EXPECT_TRUE(dynamic_cast<cNativeOwnerDrawnButton&>(*item.button->getPeer()).isHot());
        fixture.savePng("indicator-light-" + std::to_string(first / 2));
        for (const sShown& item : shown) {
            SCOPED_TRACE(item.row->name);
            const Pixels pixels = fixture.pixelsOf(item.window);
            // The probes count rows from the middle, so a wrong height would shift them all.
            EXPECT_EQ(pixels.height, labelledHeight(item.button));
            item.row->check(pixels, pixels.height / 2);
        }
    }
    // Keeps the light mode from being remembered into later tests.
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
    const host::HWND radioWindow = fixture.add(radio, {1, 32, 62, 20});
    ASSERT_TRUE(boxWindow && radioWindow);
    fixture.display.runUntilIdle();
    fixture.savePng("indicator-dark");
    const host::COLORREF idle = host::rgb(242, 242, 242);
    const Pixels boxPixels = fixture.pixelsOf(boxWindow);
    const Pixels radioPixels = fixture.pixelsOf(radioWindow);
    // Serves both items, as they have the same label and the same requested size.
    const int c = boxPixels.height / 2;
    EXPECT_TRUE(closeTo(boxPixels.at(0, c), idle)) << std::hex << boxPixels.at(0, c);
    // The circle's leftmost pixel may blend into the background, so the colour of (0, 1), outside
    // the circle, is accepted as well.
    EXPECT_TRUE(closeTo(radioPixels.at(0, c), idle) || radioPixels.at(0, c) == radioPixels.at(0, 1))
        << "the circle's edge blends with the background, no darker ring";
    EXPECT_GT(host::getRValue(radioPixels.at(0, c)), 150);
    forgetAppsUseLightTheme();
}

// An unlabelled item 20 units high: the middle row 10, the box from unit 4
// to 17; at scale 1.5 the item is 30 x 30 device pixels drawn in a 20 x 20
// unit space, the box on device rows 6 to 25.
TEST(IndicatorLookTest, PlacesTheIndicatorInUnitsOfTheWindowScale) {
    struct sRow {
        unsigned dpi;
        int height;          // device pixels
        int firstBoxRow;     // device rows of the box
        int lastBoxRow;
    };
    // At 144 DPI units 4 to 17 become 6 to 25.5, so the last row touched is 25.
    for (const sRow& row : {sRow{96, 20, 4, 16}, sRow{144, 30, 6, 25}}) {
        SCOPED_TRACE(row.dpi);
        cButtonPeerFixture fixture(row.dpi);
        auto box = std::make_shared<cCheckBox>(u"", true);
        const host::HWND window = fixture.add(box, {1, 1, 20, 20});
        ASSERT_TRUE(window);
        fixture.display.runUntilIdle();
        const Pixels pixels = fixture.pixelsOf(window);
        ASSERT_EQ(pixels.height, row.height);
        const host::COLORREF fill = nativeColour(31);
        // Gives column 6 or 10, inside the box at either scale.
        const int x = row.height / 3;
        // Probing two rows off each edge avoids blended pixels: rows 2, 6, 14 and 18 at 96 DPI,
        // and 4, 8, 23 and 27 at 144.
        EXPECT_FALSE(closeTo(pixels.at(x, row.firstBoxRow - 2), fill));
        EXPECT_TRUE(closeTo(pixels.at(x, row.firstBoxRow + 2), fill)) << std::hex << pixels.at(x, row.firstBoxRow + 2);
        EXPECT_TRUE(closeTo(pixels.at(x, row.lastBoxRow - 2), fill)) << std::hex << pixels.at(x, row.lastBoxRow - 2);
        EXPECT_FALSE(closeTo(pixels.at(x, row.lastBoxRow + 2), fill));
    }
}

// A selection changed while the check box has no window shows once the
// box is displayable again.
TEST(IndicatorLookTest, ShowsASelectionMadeWithoutAWindowOnceDisplayable) {
    cButtonPeerFixture fixture;
    auto box = std::make_shared<cCheckBox>(u"", false);
    ASSERT_TRUE(fixture.add(box, {1, 1, 20, 20}));
    // Used across hiding and showing, so the test relies on the box keeping the same peer object
    // while its window goes.
    auto& peer = dynamic_cast<cNativeIndicatorButton&>(*box->getPeer());
    box->setDisplayable(false);
    box->setSelected(true);
    EXPECT_FALSE(peer.isChecked()) << "dropped without a window";
    box->setDisplayable(true);
    fixture.display.runUntilIdle();
    EXPECT_TRUE(peer.isChecked());
    // The handle is asked for again, since the one returned by add belonged to the window that is
    // gone.
    const Pixels pixels = fixture.pixelsOf(box->getNativeHandle());
    EXPECT_TRUE(closeTo(pixels.at(6, 8), nativeColour(31))) << std::hex << pixels.at(6, 8);
}

// The label's extent in the window's font + (18, 10), scaled, is the
// native minimum; the preferred size is not the peer's to set, and an
// empty label leaves the minimum alone.
TEST(IndicatorLookTest, TakesItsNativeMinimumFromTheLabel) {
    for (const unsigned dpi : {96u, 144u}) {
        SCOPED_TRACE(dpi);
        cButtonPeerFixture fixture(dpi);
        auto box = std::make_shared<cCheckBox>(u"A&B long", false);
        auto radio = std::make_shared<cRadioButton>(u"", false);
        ASSERT_TRUE(fixture.add(box, {1, 1, 20, 10}));
        ASSERT_TRUE(fixture.add(radio, {1, 40, 20, 10}));
        auto& peer = dynamic_cast<cWIN32Component&>(*box->getPeer());
        // The ampersand is doubled because a single one marks an access key in Win32 labels;
        // doubled, it counts as a visible character.
        const Dimension2<int> extent = peer.measureText(u"A&&B long");
        ASSERT_GT(extent.width, 0);
        const float scale = static_cast<float>(dpi) / 96.0f;
        // Padding is added before scaling and the result is cut, not rounded: a width of 41 at 144
        // DPI gives 59 * 1.5 = 88.5, so 88.
        const Dimension2<int> expected{static_cast<int>(std::trunc(static_cast<float>(extent.width + 18) * scale)),
                                       static_cast<int>(std::trunc(static_cast<float>(extent.height + 10) * scale))};
        EXPECT_EQ(box->getMinimumSize(), expected);
        EXPECT_EQ(box->getBounds().height, expected.height) << "the layout raised the item";
        // The unlabelled radio button is the counterpart: its minimum height stays the explicit
        // one.
        EXPECT_EQ(radio->getMinimumSize().height, radio->getExplicitMinimumSize().height);
        // A new label measures again.
        box->setText(u"A");
        fixture.display.runUntilIdle();
        EXPECT_EQ(box->getMinimumSize().width,
                  static_cast<int>(std::trunc(static_cast<float>(peer.measureText(u"A").width + 18) * scale)));
    }
}

}  // namespace
