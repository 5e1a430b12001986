#include "ButtonTestSupport.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/cNativeCircularColorButton.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cCircularColorButton.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;
using Pixels = cButtonPeerFixture::sPixels;

host::COLORREF swatchColourRef(float red, float green, float blue) {
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(std::lround(channel * 255)); };
    return host::rgb(byte(red), byte(green), byte(blue));
}

host::COLORREF ringColour(int id) {
    const Color4<float> colour = currentOverlayTheme()->getColor(id);
    return swatchColourRef(colour.red, colour.green, colour.blue);
}

bool nearColour(host::COLORREF a, host::COLORREF b) { return Pixels::near(a, b, 6); }

struct sSwatchRow {
    std::string name;
    cString label;
    bool selected = false;
    bool pressed = false;
    bool hot = false;
    bool disabled = false;
    // The ring's colour id; probed at (2, 12) of a 24 x 24 swatch, on the
    // 2-unit ring drawn in (1, 1, 22, 22).
    int ring = cNativeCircularColorButton::kRingNormal;
    // The disc's centre (12, 12); inside (5, 5, 14, 14). Empty: the
    // background's colour shows there.
    std::optional<host::COLORREF> centre;
};

// A red 24 x 24 swatch by state, four to a window: the disc inset by 5 in
// its colour (paler while pressed, none while disabled), the ring in the
// state's colour, a label in the inverse colour.
TEST(ColorSwatchLookTest, ShowsTheDiscAndTheStatesRing) {
    const host::COLORREF red = host::rgb(255, 0, 0);
    const std::vector<sSwatchRow> rows = {
        {"normal", u"", false, false, false, false, cNativeCircularColorButton::kRingNormal, red},
        {"selected", u"", true, false, false, false, cNativeCircularColorButton::kRingSelected, red},
        {"pressed", u"", false, true, false, false, cNativeCircularColorButton::kRingPressed,
         swatchColourRef(1, 0.25f, 0.25f)},
        {"disabled", u"", true, false, false, true, cNativeCircularColorButton::kRingDisabled, std::nullopt},
        {"hot", u"", true, false, true, false, cNativeCircularColorButton::kRingHot, red},
        {"labelled", u"W", false, false, false, false, cNativeCircularColorButton::kRingNormal, std::nullopt},
    };
    for (std::size_t first = 0; first < rows.size(); first += 4) {
        cButtonPeerFixture fixture;
        struct sShown {
            const sSwatchRow* row;
            host::HWND window;
            std::shared_ptr<cCircularColorButton> swatch;
        };
        std::vector<sShown> shown;
        for (std::size_t i = first; i < std::min(first + 4, rows.size()); ++i) {
            const sSwatchRow& row = rows[i];
            auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0));
            swatch->setText(row.label);
            swatch->setSelected(row.selected);
            const int cell = static_cast<int>(i - first);
            const host::HWND window = fixture.add(swatch, {4 + 30 * (cell % 2), 4 + 30 * (cell / 2), 24, 24});
            ASSERT_TRUE(window);
            if (row.disabled) swatch->setEnabled(false);
            if (row.pressed) host::sendMessage(window, host::BM_SETSTATE, 1, 0);
            shown.push_back({&row, window, swatch});
        }
        for (const sShown& item : shown)
            if (item.row->hot) fixture.display.mouseMove(zemUITest::screenPoint(item.window, 12, 12));
        fixture.display.runUntilIdle();
        fixture.savePng("swatch-" + std::to_string(first / 4));
        for (const sShown& item : shown) {
            SCOPED_TRACE(item.row->name);
            const Pixels p = fixture.pixelsOf(item.window);
            ASSERT_EQ(p.width, 24);
            EXPECT_TRUE(nearColour(p.at(2, 12), ringColour(item.row->ring))) << std::hex << p.at(2, 12);
            const host::COLORREF background = p.at(0, 0);
            if (item.row->centre) {
                EXPECT_TRUE(nearColour(p.at(12, 12), *item.row->centre)) << std::hex << p.at(12, 12);
                EXPECT_TRUE(nearColour(p.at(6, 12), *item.row->centre)) << "the disc reaches 5 in";
                EXPECT_TRUE(nearColour(p.at(4, 12), background)) << "and no further";
            } else if (item.row->label.isEmpty()) {
                EXPECT_EQ(p.at(12, 12), background);
            }
            if (!item.row->label.isEmpty())
                EXPECT_GT(p.count(host::rgb(0, 255, 255), 40), 3) << "the label in the inverse colour";
        }
    }
}

// A swatch that names an icon shows the icon instead of its disc; a name no
// picture has shows neither, only the ring.
TEST(ColorSwatchLookTest, AnIconThatDoesNotLoadLeavesOnlyTheRing) {
    cButtonPeerFixture fixture;
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 0, 0));
    swatch->setIconName(u"NoSuchSwatchIcon");
    const host::HWND window = fixture.add(swatch, {2, 2, 24, 24});
    ASSERT_TRUE(window);
    const Pixels p = fixture.pixelsOf(window);
    EXPECT_EQ(p.at(12, 12), p.at(0, 0)) << "no disc";
    EXPECT_TRUE(nearColour(p.at(2, 12), ringColour(cNativeCircularColorButton::kRingNormal)));
}

// The highlight popup's "no colour" swatch: its 24-pixel picture (a struck
// ring, symmetric about its middle) sits in the middle of the 45-pixel ring.
TEST(ColorSwatchLookTest, AnIconSitsInTheMiddleOfItsRing) {
    cButtonPeerFixture fixture;
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(1, 1, 1));
    swatch->setIconName(u"HighlightColorPanelDefaultIcon");
    const host::HWND window = fixture.add(swatch, {2, 2, 45, 45});
    ASSERT_TRUE(window);
    fixture.display.runUntilIdle();
    fixture.savePng("swatch-icon");
    const Pixels p = fixture.pixelsOf(window);
    // The picture's dark pixels inside the ring (radius 21 from the middle).
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (std::hypot(x + 0.5 - 22.5, y + 0.5 - 22.5) > 18.0 || !Pixels::near(p.at(x, y), host::rgb(0, 0, 0), 90))
                continue;
            sumX += x + 0.5;
            sumY += y + 0.5;
            ++count;
        }
    ASSERT_GT(count, 20) << "the picture is drawn";
    EXPECT_NEAR(sumX / count, 22.5, 1.0);
    EXPECT_NEAR(sumY / count, 22.5, 1.0);
}

// A colour change gives the swatch its current size again as preferred,
// minimum and maximum size.
TEST(ColorSwatchLookTest, KeepsTheSizeItWasGiven) {
    cButtonPeerFixture fixture;
    auto swatch = std::make_shared<cCircularColorButton>(Color3<float>(0, 0, 1));
    ASSERT_TRUE(fixture.add(swatch, {2, 2, 30, 22}));
    swatch->setColor(Color3<float>(0, 1, 0));
    const Dimension2<int> given{30, 22};
    EXPECT_EQ(swatch->getPreferredSize(), given);
    EXPECT_EQ(swatch->getPeer()->getNativeMinimumSize(), given);
    EXPECT_EQ(swatch->getPeer()->getNativeMaximumSize(), given);
}

}  // namespace
