#pragma once

#include "scenes/cPlaneSliceGenerator.h"

#include "core/math/TransformT.h"
#include "core/threads/cMutex.h"

#include <cstdint>
#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemVolumeApp {

// One section plane's slice generator in the 3D scene and the hand-over of
// its finished images to the main thread. The generator reports a result
// on its worker (state 1); before a frame the main thread takes the image
// (state 0) and, once the generator is idle, lets the request it held back
// meanwhile go (state 3). The state changes under the set's lock on both
// sides, so a result that arrives while the pending request is being
// started is recorded after it and not lost.
//
// Owned by its scene, one per plane, at a fixed address: the generator's
// result handler is bound to its own set.
struct sImageGeneratorSet {
    // The values are the states' numbers above.
    enum class State : std::int32_t { Idle = 0, ImageWaits = 1, PendingStarted = 3 };

    // How an image waiting in the generator reaches the plane's texture:
    // taken straight, or, with a grey sample image, taken into it and turned
    // into grey through the display window, voxels of the outside value
    // transparent.
    struct sTarget {
        zemImaging::cImage* image = nullptr;
        zemImaging::cImage* greySample = nullptr;
        std::int16_t windowCenter = 0;
        std::int16_t windowWidth = 0;
        std::uint16_t outsideValue = 0;
    };

    // Takes the generator and binds its result and run-end handlers to this
    // set; the second function runs after each result and after the end of a
    // run that handOver found still busy, on the generator's worker.
    sImageGeneratorSet(std::unique_ptr<cPlaneSliceGenerator> generator, std::function<void()> afterResult);
    sImageGeneratorSet(const sImageGeneratorSet&) = delete;
    sImageGeneratorSet& operator=(const sImageGeneratorSet&) = delete;

    // The generator's worker.
    void resultArrived();
    // Before a frame, for a plane that shows its image: takes a waiting
    // image into the target (flagged opaque without a scan, announced whole)
    // and its slice into transform, then starts the held-back request when
    // the generator is idle. True when an image was taken. A generator with
    // a new image gets 1 ms to finish a run, never more; a run still busy
    // then has its end run the second function, so that the next call
    // starts the held-back request.
    bool handOver(const sTarget& target, zemMath::TransformT<float>& transform);
    State getState();

    zemCore::cMutex lock;
    State state = State::Idle;
    // Last: destroyed first, so that no result reaches a set being taken down.
    std::unique_ptr<cPlaneSliceGenerator> colorGenerator;

private:
    std::function<void()> mAfterResult;
};

}  // namespace zemVolumeApp
