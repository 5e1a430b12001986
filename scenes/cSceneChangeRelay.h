#pragma once

#include "core/EventBase.h"
#include "core/threads/cThreadBoundary.h"

#include <atomic>

namespace zemVolumeApp {

// Carries "the scene changed" from worker threads (model loaders, slice
// generators) to the scene's listeners on the main thread: views redraw in
// their listeners and must not be entered from another thread. At most one
// hand-over waits at a time; changes announced while one waits are covered
// by it, since a redraw shows everything up to that moment.
//
// A member of its scene, declared after the event it fires: destroying the
// relay drops a hand-over that has not run yet.
class cSceneChangeRelay {
public:
    explicit cSceneChangeRelay(zemCore::EventBase<bool>& sceneChanged) : mSceneChanged(sceneChanged) {}

    // Any thread; on the main thread the event fires before this returns.
    void notify();

private:
    zemCore::EventBase<bool>& mSceneChanged;
    std::atomic<bool> mWaiting{false};
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemVolumeApp
