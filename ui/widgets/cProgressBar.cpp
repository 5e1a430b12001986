#include "ui/widgets/cProgressBar.h"

#include "ui/cNativePeerFactory.h"

#include <utility>

namespace zemUI {

cProgressBar::cProgressBar() : cComponent(false) {}

cProgressBar::~cProgressBar() = default;

std::shared_ptr<cNativeComponent> cProgressBar::createPeer() {
    return getNativePeerFactory().createProgressBarPeer(std::static_pointer_cast<cProgressBar>(shared_from_this()));
}

void cProgressBar::setOrientation(int orientation) {
    if (orientation == mOrientation) return;
    mOrientation = orientation;
    orientationChanged.fire(orientation);
}

void cProgressBar::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    if (progress == mProgress) return;
    auto old = std::exchange(mProgress, progress);
    progressChanged.fire(std::move(progress), std::move(old));
}

}  // namespace zemUI
