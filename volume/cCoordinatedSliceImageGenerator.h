#pragma once

#include "volume/cSliceImageGenerator.h"

#include "core/math/TransformT.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace zemUtilities {
class cTimer;
}

namespace zemImaging {

// The slice generator that a view drives: it keeps the settings of the next
// request, turns each relevant change into a request and coalesces them, so
// that at most one run is in flight and one request pending. A single-shot
// 100 ms "DelayTimer" serves the pending request once the view has taken
// the last image, and, for a mode-0 generator, one refined (trilinear) run
// once the plane rests. Each finished image is handed over with its pose and
// extent by sharing it, without a copy; the main thread copies it into its
// own image when it draws, outside the hand-over lock, or keeps the shared
// image while it needs it and lets it go to hand it back.
//
// Setters, requestGeneration and refine run on the main thread, and
// requestGeneration also on a timer's own thread, which reads the settings
// under the settings' lock that the setters write them under; publishImage
// on the run's thread;
// hasNewImage, takeLastImage and getLastTransform on the main thread under
// the hand-over lock, which is never held while the base's lock is taken.
class cCoordinatedSliceImageGenerator : public cSliceImageGenerator {
public:
    static constexpr std::uint64_t delayMilliseconds = 100;

    cCoordinatedSliceImageGenerator(std::shared_ptr<c3DImage> volume, RowOrder rowOrder, int mode,
                                    std::uint8_t workerCount, bool timerOnMainThread, const zemCore::cString& name);
    ~cCoordinatedSliceImageGenerator() override;

    // A width of 0 or a height below 10 is ignored; an unchanged format too.
    void setImageSize(const zemMath::Dimension2<unsigned>& size, int channels, int sixteenBit, bool request);
    // World units per pixel; changes under 1 % of the new value are ignored.
    void setPixelSize(float size);
    // A pose within 0.01 of the requested one is ignored.
    void setPlaneTransform(const Transform& plane);
    // Starts a run, or marks one pending while a run is in flight or an
    // image waits to be taken.
    void requestGeneration(bool refined);
    // Serves a pending request, or schedules the refined run, through the timer.
    void refine();

    bool hasNewImage() const;
    // Copies the last image into target, keeping target's format, and its
    // pose and extent into transform. Only taking the image holds the
    // hand-over lock; the copy runs after it.
    void takeLastImage(cImage& target, zemMath::TransformT<float>& transform);
    // The last image itself, without a copy, with its pose and extent: no
    // run writes into it while the caller holds it, and once let go it
    // serves a later run.
    std::shared_ptr<const cImage> takeLastImage(zemMath::TransformT<float>& transform);
    zemMath::TransformT<float> getLastTransform() const;

    // Also discards a hand-over image not yet taken.
    void stop() override;
    void publishImage() override;

    bool isPending() const { return pending.load(); }
    // The next request's slice (its sides in world units as the scale
    // factor's x and y) and size; read on the main thread, where the setters
    // write them.
    const zemMath::TransformT<float>& getRequestedPlane() const { return requestedPlane; }
    const zemMath::Dimension2<unsigned>& getRequestedSize() const { return requestedSize; }
    const zemUtilities::cTimer& getDelayTimer() const { return *delayTimer; }

    // Changes of the settings request a run only while set.
    std::atomic<bool> enabled{false};

private:
    void onDelayTimer(zemUtilities::cTimer& timer);

    zemMath::Vector2<float> pixelSize{1.0f, 1.0f};
    // Held by the setters while they write the requested settings and by
    // requestGeneration while it copies them; read unlocked on the main
    // thread only.
    mutable std::mutex settingsMutex;
    int requestedChannels = 1;
    int requestedSixteenBit = 0;
    zemMath::TransformT<float> requestedPlane;
    zemMath::Dimension2<unsigned> requestedSize{1, 1};
    bool newImage = false;
    zemMath::TransformT<float> lastTransform;
    std::shared_ptr<const cImage> lastImage;
    mutable std::mutex handOverMutex;
    std::atomic<bool> pending{false};
    std::unique_ptr<zemUtilities::cTimer> delayTimer;
    std::atomic<bool> refineNext{false};
};

}  // namespace zemImaging
