/*
 * Checks the colour of a slider's thumb by putting two sliders in a window, bringing the second
 * into a state by simulated input or by disabling it, and comparing pixels with the overlay
 * theme's colours. Each entry of the window table gets a fixture of its own. All its sliders are
 * built before any is checked, so the first one also shows that a hot or dragged neighbour leaves
 * it normal. The window with the hot thumb then goes on to follow the mouse off the thumb, back
 * onto it and out of the slider.
 */
#include "ButtonTestSupport.h"

#include "platform/win32/SystemTheme.h"
#include "platform/win32/widgets/cNativeSlider.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cSlider.h"

#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zemUI;
using buttonTesting::cButtonPeerFixture;
using Pixels = cButtonPeerFixture::sPixels;

// The theme colour as the thumb's brush takes it: each channel × 255, cut.
host::COLORREF thumbColour(int id) {
    const Color4<float> colour = currentOverlayTheme()->getColor(id);
    // The cast drops the fraction, so 0.5 gives 127 where rounding would give 128. The comparisons
    // are exact, and a rounded value could miss by one.
    const auto byte = [](float channel) { return static_cast<std::uint8_t>(channel * 255.0f); };
    return host::rgb(byte(colour.red), byte(colour.green), byte(colour.blue));
}

host::RECT thumbOf(host::HWND window) {
    host::RECT thumb{};
    // The trackbar writes the rectangle through the pointer, in its own client coordinates. These
    // fit the pixels read from the same window, but need screenPoint before they can steer the
    // mouse.
    host::sendMessage(window, host::TBM_GETTHUMBRECT, 0, reinterpret_cast<host::LPARAM>(&thumb));
    return thumb;
}

enum class Thumb { Normal, Disabled, Hot, Dragged };

// The thumb is a flat rectangle of the native control theme's colour for
// its state, edge to edge; the channel stays the trackbar's. Two sliders
// to a window, the mouse on the second, the top one.
TEST(SliderThumbTest, FillsTheThumbInTheStatesThemeColour) {
    struct sRow {
        const char* name;
        Thumb thumb;
        int colour;
    };
    // The position in this table counts: the code below treats index 1 as the hot window and index
    // 2 as the dragged one. In each window the slider that receives the state comes second.
    const std::vector<std::vector<sRow>> windows = {
        {{"normal", Thumb::Normal, cNativeSlider::kThumbNormal},
         {"disabled", Thumb::Disabled, cNativeSlider::kThumbDisabled}},
        {{"normal beside the hot one", Thumb::Normal, cNativeSlider::kThumbNormal},
         {"under the mouse", Thumb::Hot, cNativeSlider::kThumbHot}},
        {{"normal beside the dragged one", Thumb::Normal, cNativeSlider::kThumbNormal},
         {"dragged", Thumb::Dragged, cNativeSlider::kThumbDragged}},
    };
    for (std::size_t shown = 0; shown < windows.size(); ++shown) {
        cButtonPeerFixture fixture;
        std::vector<std::pair<host::HWND, std::shared_ptr<cSlider>>> sliders;
        // The first slider lands at y 32 and the second at y 2; both are 25 high, which leaves 5
        // pixels between them.
        for (std::size_t i = 0; i < windows[shown].size(); ++i) {
            auto slider = std::make_shared<cSlider>();
            // Keeps the thumb away from the left end, because later steps need channel to its
            // left, both for a pixel and for the mouse.
            slider->setValue(0.5f);
            // The one under test last, at the top.
            const host::HWND window = fixture.add(slider, {2, 32 - 30 * static_cast<int>(i), 60, 25});
            ASSERT_TRUE(window);
            sliders.emplace_back(window, slider);
            const host::RECT thumb = thumbOf(window);
            const host::POINT middle =
                zemUITest::screenPoint(window, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
            switch (windows[shown][i].thumb) {
                case Thumb::Disabled:
                    slider->setEnabled(false);
                    break;
                case Thumb::Hot:
                    fixture.display.mouseMove(middle);
                    break;
                case Thumb::Dragged:
                    fixture.display.mouseMove(middle);
                    // The button stays down while the picture is taken, and is released at the end
                    // of the round.
                    fixture.display.mouseDown(host::VK_LBUTTON, middle);
                    break;
                case Thumb::Normal:
                    break;
            }
            fixture.display.runUntilIdle();
        }
        fixture.savePng("slider-thumb-" + std::to_string(shown));
        for (std::size_t i = 0; i < sliders.size(); ++i) {
            const sRow& row = windows[shown][i];
            SCOPED_TRACE(row.name);
            const host::HWND window = sliders[i].first;
            const Pixels pixels = fixture.pixelsOf(window);
            // Asked for again, since the input sent after the first query may have moved the
            // thumb.
            const host::RECT thumb = thumbOf(window);
            const host::COLORREF wanted = thumbColour(row.colour);
            EXPECT_EQ(pixels.at((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), wanted);
            EXPECT_EQ(pixels.at(thumb.left, thumb.top), wanted) << "no frame of the trackbar's own";
            EXPECT_NE(pixels.at(thumb.left - 2, (thumb.top + thumb.bottom) / 2), wanted) << "the channel";
            if (row.thumb == Thumb::Hot) {
                EXPECT_TRUE(dynamic_cast<cNativeSlider&>(*sliders[i].second->getPeer()).isThumbHot());
            }
        }
        if (shown == 1) {
            // Off the thumb, then out of the window: the hot look goes.
            auto& peer = dynamic_cast<cNativeSlider&>(*sliders[1].second->getPeer());
            // Still inside the slider, but left of the thumb: being over the window is not enough
            // to make the thumb hot.
            fixture.display.mouseMove(zemUITest::screenPoint(sliders[1].first, 2, 12));
            fixture.display.runUntilIdle();
            EXPECT_FALSE(peer.isThumbHot());
            const host::RECT thumb = thumbOf(sliders[1].first);
            fixture.display.mouseMove(
                zemUITest::screenPoint(sliders[1].first, (thumb.left + thumb.right) / 2, thumb.top + 2));
            fixture.display.runUntilIdle();
            EXPECT_TRUE(peer.isThumbHot());
            // At y 40 the point is below this slider's 25 pixels of height and falls on the other
            // slider, so the mouse has left the window.
            fixture.display.mouseMove(zemUITest::screenPoint(sliders[1].first, 30, 40));
            fixture.display.runUntilIdle();
            EXPECT_FALSE(peer.isThumbHot());
            // Reads a pixel as well as the flag, which shows that the thumb was also painted again
            // in its normal colour.
            EXPECT_EQ(fixture.pixelsOf(sliders[1].first).at((thumb.left + thumb.right) / 2, thumb.top + 2),
                      thumbColour(cNativeSlider::kThumbNormal));
        }
        // Ends the drag before the fixture goes away.
        if (shown == 2) fixture.display.mouseUp(host::VK_LBUTTON, zemUITest::screenPoint(sliders[1].first, 30, 12));
        fixture.display.runUntilIdle();
    }
}

}  // namespace
