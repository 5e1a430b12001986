#pragma once

#include "platform/win32/cWIN32Component.h"

#include "ui/widgets/cSlider.h"

#include "core/cConnectionSet.h"
#include "core/math/Dimension2.h"

#include "host/gdi/controls/standardControls.h"

#include <memory>

namespace zemUI {

// The peer of a slider: a trackbar control over the range 0 to 5000 showing
// the slider's value (inverted on a vertical slider, whose 1 is at the top),
// with the thumb shape, ticks and orientation as style bits. The trackbar's
// scroll notifications come back as the slider's tracking flag and values.
// The sizes it needs become the native limits and the preferred size.
// Owned by its slider; main thread only.
class cNativeSlider : public cWIN32Component {
public:
    explicit cNativeSlider(std::shared_ptr<cSlider> slider);
    ~cNativeSlider() override;

    static constexpr int kRange = 5000;

    // The trackbar position of a value: value × 5000 rounded, counted from
    // the top of a vertical slider.
    static int positionOfValue(float value, Orientation orientation);
    // The trackbar style bits of thumb, ticks and orientation.
    static unsigned styleBits(ArrowStyle arrowStyle, unsigned long long tickCount, Orientation orientation);
    // The thickness across the track: 42 with ticks on both sides, 33 with
    // ticks on one, 25 without.
    static int thickness(ArrowStyle arrowStyle, unsigned long long tickCount);

    // Native control theme colour ids of the thumb.
    static constexpr int kThumbDisabled = 3;
    static constexpr int kThumbDragged = 43;
    static constexpr int kThumbHot = 42;
    static constexpr int kThumbNormal = 41;

    // The mouse is over the thumb.
    bool isThumbHot() const { return mThumbHot; }

protected:
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    bool handleNotification(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                            host::LRESULT& result) override;

private:
    std::shared_ptr<cSlider> getSlider() const;
    // Writes the style bits into the window and sets the sizes again.
    void applyStyle();
    void applyTickFrequency();
    void updateSizes();
    // Shows the value; nothing without a window.
    void showValue(float value);

    void onArrowStyle(ArrowStyle) { applyStyle(); }
    void onTickCount(unsigned long long);
    void onOrientation(Orientation) { applyStyle(); }
    void onValue(float value) { showValue(value); }
    void onDisplayable(bool displayable);
    void paintBuffered();
    // The thumb's own drawing: the custom-draw answer.
    host::LRESULT customDraw(const host::NMCUSTOMDRAW& draw) const;
    void trackMouse(host::LPARAM point);

    // A press on the thumb that has not moved yet tracks nothing: the value
    // stays as stored.
    bool mMovedSinceButtonDown = true;
    host::LPARAM mButtonDownPoint = 0;
    bool mTrackingLeave = false;  // a leave request is outstanding
    bool mMouseInside = false;
    bool mThumbHot = false;

    zemCore::cConnectionSet mSliderEvents;
};

}  // namespace zemUI
