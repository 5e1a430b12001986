#include "ui/widgets/cSlider.h"

#include "ui/cNativePeerFactory.h"

#include <cmath>

namespace zemUI {

cSlider::cSlider() : cComponent(false) {}

cSlider::~cSlider() = default;

std::shared_ptr<cNativeComponent> cSlider::createPeer() {
    return getNativePeerFactory().createSliderPeer(std::dynamic_pointer_cast<cSlider>(shared_from_this()));
}

void cSlider::setValue(float value) {
    // A single step would divide by zero and store NaN.
    if (mStepCount > 1) {
        const float intervals = static_cast<float>(mStepCount - 1);
        value = std::floor(intervals * value + 0.5f) / intervals;
    }
    if (value == mValue) return;
    mValue = value;
    if (getPeer()) valueChanged.fire(value);
}

void cSlider::setTracking(bool tracking) {
    if (tracking == mTracking) return;
    mTracking = tracking;
    trackingChanged.fire(tracking);
}

void cSlider::setArrowStyle(ArrowStyle style) {
    if (style == mArrowStyle) return;
    mArrowStyle = style;
    arrowStyleChanged.fire(style);
}

void cSlider::setStepCount(unsigned long long count) {
    if (count == mStepCount) return;
    mStepCount = count;
    stepCountChanged.fire(count);
}

void cSlider::setTickCount(unsigned long long count) {
    if (count == mTickCount) return;
    mTickCount = count;
    tickCountChanged.fire(count);
}

void cSlider::setOrientation(Orientation orientation) {
    if (orientation == mOrientation) return;
    mOrientation = orientation;
    orientationChanged.fire(orientation);
}

}  // namespace zemUI
