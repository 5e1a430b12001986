/*
 * Keeps a peer's native size limits, announcing changes, and one DPI-change flag shared by all
 * components.
 */
#include "ui/cNativeComponent.h"

namespace zemUI {

namespace {
bool gDpiChangeInProgress = false;
}

cNativeComponent::~cNativeComponent() = default;

void cNativeComponent::setNativeMaximumSize(const Dimension2<int>& size) {
    if (size == mNativeMaximumSize) return;
    // Stored before firing, so a listener that calls getNativeMaximumSize already sees the new
    // size.
    mNativeMaximumSize = size;
    nativeMaximumSizeChanged.fire(mNativeMaximumSize);
}

void cNativeComponent::setNativeMinimumSize(const Dimension2<int>& size) {
    if (size == mNativeMinimumSize) return;
    mNativeMinimumSize = size;
    nativeMinimumSizeChanged.fire(mNativeMinimumSize);
}

bool dpiChangeInProgress() {
    return gDpiChangeInProgress;
}

void setDpiChangeInProgress(bool inProgress) {
    gDpiChangeInProgress = inProgress;
}

}  // namespace zemUI
