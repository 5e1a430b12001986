#include "ui/overlay/cOverlayControlProgressBar.h"

#include "ui/overlay/cOverlayControlRenderer.h"

#include "core/cProgress.h"

#include <utility>

namespace zemUI {

namespace {
// Of the bar's height.
constexpr float kProgressBarRadius = 0.1f;
}  // namespace

cOverlayControlProgressBar::cOverlayControlProgressBar(const zemMath::Rectangle<int>& bounds)
    : cOverlayControl(bounds) {}

cOverlayControlProgressBar::~cOverlayControlProgressBar() {
    if (mProgress) mProgress->progressEvent.removeListener(listenerId());
}

void cOverlayControlProgressBar::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    if (mProgress) mProgress->progressEvent.removeListener(listenerId());
    mProgress = std::move(progress);
    if (mProgress) mProgress->progressEvent.addListener(listenerId(), [this](float) { invalidate(); });
}

void cOverlayControlProgressBar::draw(cOverlayControlRenderer& renderer) {
    const int width = getBounds().width;
    const int height = getBounds().height;
    renderer.color = getThemeColor(10);
    renderer.drawRoundedRectangle(0, 0, width, height, 1, kProgressBarRadius, true);
    if (!mProgress) return;
    renderer.color = getThemeColor(41);
    const int filled = static_cast<int>(static_cast<float>(width - 2) * mProgress->progress());
    renderer.fillRoundedRectangle(1, 1, filled, height - 2, kProgressBarRadius, true);
}

bool cOverlayControlProgressBar::fadesWhenInactive() { return false; }

std::shared_ptr<cOverlayControlProgressBar> makeProgressBar() {
    return std::make_shared<cOverlayControlProgressBar>(zemMath::Rectangle<int>(0, 0, 10, 10));
}

}  // namespace zemUI
