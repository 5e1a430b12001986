#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <memory>

namespace zemCore {
class cProgress;
}

namespace zemUI {

// A pill-shaped bar (outline theme colour 10) filled in colour 41 in
// proportion to a progress, repainted on every change of its value. The
// controller's inactive fading never dims it. Main thread only: a progress
// changed on a worker must reach it through a threaded progress.
class cOverlayControlProgressBar : public cOverlayControl {
public:
    explicit cOverlayControlProgressBar(const zemMath::Rectangle<int>& bounds);
    ~cOverlayControlProgressBar() override;

    const std::shared_ptr<zemCore::cProgress>& getProgress() const { return mProgress; }
    // Leaves the old progress and follows the new one; none shows the
    // outline alone.
    void setProgress(std::shared_ptr<zemCore::cProgress> progress);

    void draw(cOverlayControlRenderer& renderer) override;
    bool fadesWhenInactive() override;

private:
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemCore::cProgress> mProgress;
};

// A bar at (0, 0, 10, 10); its owner places it.
std::shared_ptr<cOverlayControlProgressBar> makeProgressBar();

}  // namespace zemUI
