/*
 * Checks how a slider's value from 0 to 1 and the position from 0 to 5000 of its native trackbar
 * follow each other. The two are kept apart: a value set in code moves the thumb, while a scroll
 * message from the trackbar either takes the thumb's position as the new value or puts the thumb
 * back where the stored value is. User input is imitated by sending those messages to the parent
 * window or by real mouse events on the headless display. Sliders are placed in a test window
 * first, as their handle, style and position come from the native control.
 */
#include "platform/win32/widgets/cNativeSlider.h"

#include "platform/win32/widgets/tests/WidgetWindow.h"

#include "ui/widgets/cSlider.h"

#include "host/window/focus.h"
#include "host/gdi/controls/standardControls.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace zemUI;
using zemUITest::cWidgetWindow;

// The maximum along the track, meaning no limit; only the thickness of a slider is bounded.
constexpr int kUnbounded = std::numeric_limits<int>::max();

// Reads the thumb from the control itself, so a test can tell it apart from the value the slider
// has stored.
int positionOf(const cSlider& slider) {
    return static_cast<int>(host::sendMessage(slider.getNativeHandle(), host::TBM_GETPOS, 0, 0));
}

unsigned styleOf(const cSlider& slider) {
    return static_cast<unsigned>(host::getWindowLongPtr(slider.getNativeHandle(), host::GWL_STYLE));
}

// What the trackbar tells its parent, as it does in a drag.
void notify(const cSlider& slider, host::UINT message, std::uint16_t code) {
    // Win32 trackbars report to their parent, with the code in the low word of wParam and their
    // own window in lParam. The high word, which can carry a position, stays 0 here, so the slider
    // has to take the position from the control.
    const host::HWND window = slider.getNativeHandle();
    host::sendMessage(host::getParent(window), message, host::makeWParam(code, 0),
                      reinterpret_cast<host::LPARAM>(window));
}

TEST(cNativeSliderTest, ShowsTheValueOnTheTrackCountedFromTheTopWhenVertical) {
    struct sCase {
        Orientation orientation;
        float value;
        int position;
    };
    // value × 5000 rounded; a vertical slider's 1 is at the top (position 0).
    const sCase cases[] = {
        {Orientation::Horizontal, 0.5f, 2500}, {Orientation::Vertical, 0.5f, 2500},
        {Orientation::Horizontal, 0.25f, 1250}, {Orientation::Vertical, 0.25f, 3750},
        {Orientation::Horizontal, 1.0f, 5000},  {Orientation::Vertical, 1.0f, 0},
        {Orientation::Horizontal, 0.0f, 0},     {Orientation::Vertical, 0.0f, 5000},
        // Rounded, not cut: 617.25 and 617.75.
        {Orientation::Horizontal, 0.12345f, 617}, {Orientation::Horizontal, 0.12355f, 618},
    };
    // One window serves all the cases; it is emptied at the end of each pass so that no slider of
    // an earlier case is left in it.
    cWidgetWindow window;
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.orientation) << " " << c.value);
        auto slider = std::make_shared<cSlider>();
        slider->setOrientation(c.orientation);
        window.place(slider, {0, 0, 64, 30});
        // The range is 0 to 5000 in both orientations, so the turning round for vertical sliders
        // lies in the position: a value of 0.25 is 1250, and vertically 5000 − 1250 = 3750.
        EXPECT_EQ(host::sendMessage(slider->getNativeHandle(), host::TBM_GETRANGEMIN, 0, 0), 0);
        EXPECT_EQ(host::sendMessage(slider->getNativeHandle(), host::TBM_GETRANGEMAX, 0, 0), 5000);
        // Set while the slider is shown, the value has to move the thumb of an existing control.
        slider->setValue(c.value);
        EXPECT_EQ(positionOf(*slider), c.position);

        // A value set before the window exists shows when it is made.
        auto later = std::make_shared<cSlider>();
        later->setOrientation(c.orientation);
        later->setValue(c.value);
        window.place(later, {0, 30, 64, 30});
        EXPECT_EQ(positionOf(*later), c.position);
        window.root->removeAllComponents();
    }
}

TEST(cNativeSliderTest, StylesAndSizesFollowThumbTicksAndOrientation) {
    struct sCase {
        ArrowStyle arrowStyle;
        // Only zero or not matters for the style: 0 gives TBS_NOTICKS, while 3 and 11 both give
        // TBS_AUTOTICKS.
        unsigned long long tickCount;
        Orientation orientation;
        unsigned style;
        Dimension2<int> minimum;
        Dimension2<int> maximum;
    };
    // The thickness is 25 without ticks, 33 with ticks on one side and 42 with ticks on both. An
    // arrow style of Both without ticks therefore stays at 25. Along the track the minimum is 70,
    // and a vertical slider swaps the two numbers. TBS_BOTTOM and TBS_HORZ are 0 in Win32, which
    // is why the Down row names neither.
    const sCase cases[] = {
        {ArrowStyle::Up, 0, Orientation::Horizontal, host::TBS_TOP | host::TBS_NOTICKS, {70, 25}, {kUnbounded, 25}},
        {ArrowStyle::Down, 11, Orientation::Horizontal, host::TBS_AUTOTICKS, {70, 33}, {kUnbounded, 33}},
        {ArrowStyle::Both, 11, Orientation::Horizontal, host::TBS_BOTH | host::TBS_AUTOTICKS, {70, 42}, {kUnbounded, 42}},
        {ArrowStyle::Both, 0, Orientation::Vertical, host::TBS_BOTH | host::TBS_NOTICKS | host::TBS_VERT, {25, 70},
         {25, kUnbounded}},
        {ArrowStyle::Up, 3, Orientation::Vertical, host::TBS_TOP | host::TBS_AUTOTICKS | host::TBS_VERT, {33, 70},
         {33, kUnbounded}},
    };
    // Masks out the window's other styles, yet keeps the bits that a row does not name, so an
    // unwanted tick or direction flag fails the comparison.
    constexpr unsigned bits = host::TBS_TOP | host::TBS_BOTH | host::TBS_AUTOTICKS | host::TBS_NOTICKS | host::TBS_VERT;
    cWidgetWindow window;
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.arrowStyle) << " " << c.tickCount << " "
                                        << static_cast<int>(c.orientation));
        // Configured before its window is made, and changed while shown.
        auto before = std::make_shared<cSlider>();
        before->setArrowStyle(c.arrowStyle);
        before->setTickCount(c.tickCount);
        before->setOrientation(c.orientation);
        window.place(before, {0, 0, 30, 30});
        auto after = std::make_shared<cSlider>();
        // A value off the middle, because 0.5 has the same position in both orientations and would
        // not show whether the thumb was placed anew after a turn.
        after->setValue(0.25f);
        window.place(after, {30, 0, 30, 30});
        // These changes reach a control that is already on screen and have to end in the same
        // style and sizes as those made before the window existed.
        after->setArrowStyle(c.arrowStyle);
        after->setTickCount(c.tickCount);
        after->setOrientation(c.orientation);
        for (const auto& slider : {before, after}) {
            EXPECT_EQ(styleOf(*slider) & bits, c.style);
            // A change of style must not hide the slider; the mask above leaves this bit out, so
            // it is checked by itself.
            EXPECT_NE(styleOf(*slider) & host::WS_VISIBLE, 0u);
            EXPECT_EQ(slider->getPeer()->getNativeMinimumSize(), c.minimum);
            EXPECT_EQ(slider->getPeer()->getNativeMaximumSize(), c.maximum);
            // The slider asks for no more than its minimum, also in the direction where it may
            // grow without limit.
            EXPECT_EQ(slider->getPreferredSize(), c.minimum);
        }
        // Turning the slider keeps its value where it was on the track.
        EXPECT_EQ(positionOf(*after), cNativeSlider::positionOfValue(0.25f, c.orientation));
        window.root->removeAllComponents();
    }
}

TEST(cNativeSliderTest, ScrollCodesSetTrackingAndTakeThePositionExceptAtTheEndOfATrack) {
    struct sCase {
        Orientation orientation;
        std::uint16_t code;
        bool tracking;
        // Position 1000 is 1000 / 5000 = 0.2, and 1 − 0.2 = 0.8 on a vertical slider. A 0.5 means
        // that the position was not taken.
        float value;  // after the user moved the thumb to position 1000
    };
    const sCase cases[] = {
        {Orientation::Horizontal, host::TB_THUMBTRACK, true, 0.2f},
        {Orientation::Horizontal, host::TB_PAGEDOWN, false, 0.2f},
        {Orientation::Horizontal, host::TB_LINEUP, false, 0.2f},
        {Orientation::Horizontal, host::TB_BOTTOM, false, 0.2f},
        // The end of a drag shows the stored value again.
        {Orientation::Horizontal, host::TB_THUMBPOSITION, false, 0.5f},
        {Orientation::Horizontal, host::TB_ENDTRACK, false, 0.5f},
        {Orientation::Vertical, host::TB_THUMBTRACK, true, 0.8f},
        {Orientation::Vertical, host::TB_PAGEUP, false, 0.8f},
        {Orientation::Vertical, host::TB_ENDTRACK, false, 0.5f},
    };
    cWidgetWindow window;
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.orientation) << " code " << c.code);
        auto slider = std::make_shared<cSlider>();
        slider->setOrientation(c.orientation);
        slider->setValue(0.5f);
        window.place(slider, {0, 0, 64, 30});
        // Where the code should end the tracking, it has to be on beforehand, or there would be no
        // change to see. The listener is added only afterwards, so this call is not counted.
        if (!c.tracking) slider->setTracking(true);  // as in the middle of a drag
        std::vector<bool> tracking;
        slider->trackingChanged.addListener(1, [&tracking](bool on) { tracking.push_back(on); });

        // TBM_SETPOS moves the thumb without telling the parent, so nothing happens to the value
        // until the message below is sent.
        host::sendMessage(slider->getNativeHandle(), host::TBM_SETPOS, 1, 1000);
        notify(*slider, c.orientation == Orientation::Vertical ? host::WM_VSCROLL : host::WM_HSCROLL, c.code);
        EXPECT_EQ(slider->isTracking(), c.tracking);
        // One report per message, whether the tracking starts or ends.
        EXPECT_EQ(tracking.size(), 1u);
        EXPECT_FLOAT_EQ(slider->getValue(), c.value);
        // Thumb and value must agree afterwards: at the end of a track the thumb goes from 1000
        // back to 2500.
        EXPECT_EQ(positionOf(*slider), cNativeSlider::positionOfValue(c.value, c.orientation));
        window.root->removeAllComponents();
    }
}

TEST(cNativeSliderTest, ADragMovesTheValueOnlyOnceTheMouseMovedAndSnapsToTheSteps) {
    cWidgetWindow window;
    auto slider = std::make_shared<cSlider>();
    // Five steps with both ends counted lie 0.25 apart: 0, 0.25, 0.5, 0.75 and 1. The starting
    // value 0.5 is one of them.
    slider->setStepCount(5);
    slider->setValue(0.5f);
    window.place(slider, {0, 0, 64, 30});
    const host::HWND trackbar = slider->getNativeHandle();
    std::vector<float> values;
    slider->valueChanged.addListener(1, [&values](float value) { values.push_back(value); });
    std::vector<bool> tracking;
    slider->trackingChanged.addListener(1, [&tracking](bool on) { tracking.push_back(on); });

    host::RECT thumb;
    host::sendMessage(trackbar, host::TBM_GETTHUMBRECT, 0, reinterpret_cast<host::LPARAM>(&thumb));
    // The middle of the thumb, so that the press takes hold of it and does not page along the
    // track. The rectangle is in the trackbar's own coordinates, while the mouse calls take screen
    // points, hence the conversion in place.
    host::POINT grab{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    ASSERT_TRUE(host::clientToScreen(trackbar, grab));
    window.display.mouseDown(host::VK_LBUTTON, grab);
    window.display.runUntilIdle();
    // A thumb-track report before any movement leaves the stored value.
    host::sendMessage(trackbar, host::TBM_SETPOS, 1, 4000);
    // Position 4000 would be 0.8. The report starts the tracking but, with the mouse still where
    // it was pressed, the value stays and the thumb is put back to 2500.
    notify(*slider, host::WM_HSCROLL, host::TB_THUMBTRACK);
    EXPECT_TRUE(slider->isTracking());
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(positionOf(*slider), 2500);

    // Far to the right: 1 is a step; a little left of the middle snaps back to 0.5.
    window.display.mouseMove({grab.x + 60, grab.y});
    window.display.runUntilIdle();
    EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
    EXPECT_EQ(positionOf(*slider), 5000);
    // Counted from the grab point and not from the last position. Three pixels left of the middle
    // is nearer to 0.5 than to 0.25, and the thumb itself has to snap to exactly 2500.
    window.display.mouseMove({grab.x - 3, grab.y});
    window.display.runUntilIdle();
    EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
    EXPECT_EQ(positionOf(*slider), 2500);
    window.display.mouseUp(host::VK_LBUTTON, {grab.x - 3, grab.y});
    window.display.runUntilIdle();
    EXPECT_FALSE(slider->isTracking());
    // Exactly two changes: neither the report before the movement nor the release of the button
    // may announce a value.
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.5f}));
    // Only the first and last reports are fixed; how many lie between them is left open.
    EXPECT_EQ(tracking.front(), true);
    EXPECT_EQ(tracking.back(), false);
}

}  // namespace
