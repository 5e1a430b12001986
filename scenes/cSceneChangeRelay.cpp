#include "scenes/cSceneChangeRelay.h"

namespace zemVolumeApp {

void cSceneChangeRelay::notify() {
    if (mWaiting.exchange(true)) return;
    mBoundary.post([this] {
        // Cleared before firing: a change made by a listener, or on a worker
        // meanwhile, gets a hand-over of its own.
        mWaiting = false;
        mSceneChanged.fire(false);
    });
}

}  // namespace zemVolumeApp
