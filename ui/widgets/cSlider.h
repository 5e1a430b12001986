#pragma once

#include "ui/cComponent.h"

#include "core/EventBase.h"

namespace zemUI {

enum class Orientation : int {
    Vertical = 0,    // 0 at the bottom
    Horizontal = 1,
};

// The thumb's shape.
enum class ArrowStyle : int {
    Up = 0,    // left on a vertical slider
    Down = 1,  // right on a vertical slider
    Both = 2,  // a plain thumb, ticks on both sides
};

// A value from 0 to 1 chosen with a thumb on a track, optionally snapped to
// evenly spaced steps. Its peer reports drags through setValue and
// setTracking; callers read isTracking to leave a dragged slider alone.
// Held by a std::shared_ptr; main thread only.
class cSlider : public cComponent {
public:
    cSlider();
    ~cSlider() override;

    zemCore::EventBase<ArrowStyle> arrowStyleChanged;
    zemCore::EventBase<float> valueChanged;
    zemCore::EventBase<bool> trackingChanged;
    zemCore::EventBase<unsigned long long> stepCountChanged;
    zemCore::EventBase<unsigned long long> tickCountChanged;
    zemCore::EventBase<Orientation> orientationChanged;

    // Throws std::bad_weak_ptr when the slider is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;

    float getValue() const { return mValue; }
    // Snaps to the steps, then stores; valueChanged only once a peer exists
    // (the peer reads the value when it is made). Not clamped.
    void setValue(float value);
    bool isTracking() const { return mTracking; }
    void setTracking(bool tracking);
    ArrowStyle getArrowStyle() const { return mArrowStyle; }
    void setArrowStyle(ArrowStyle style);
    // 0 and 1 leave values unsnapped: one position has no spacing.
    unsigned long long getStepCount() const { return mStepCount; }
    void setStepCount(unsigned long long count);
    // 0: no ticks.
    unsigned long long getTickCount() const { return mTickCount; }
    void setTickCount(unsigned long long count);
    Orientation getOrientation() const { return mOrientation; }
    void setOrientation(Orientation orientation);

private:
    ArrowStyle mArrowStyle = ArrowStyle::Up;
    float mValue = 0.0f;
    bool mTracking = false;
    unsigned long long mStepCount = 0;
    unsigned long long mTickCount = 0;
    Orientation mOrientation = Orientation::Horizontal;
};

}  // namespace zemUI
