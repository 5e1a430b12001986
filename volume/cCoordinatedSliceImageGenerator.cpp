/*
 * Turns a view's setting changes into slice runs and passes the finished images back. A setter
 * stores the new value under settingsMutex and calls requestGeneration, which starts a run from a
 * copy of the settings or, while a run is busy or an image waits, only sets pending. The run's
 * publishImage fills the hand-over fields and sets newImage; takeLastImage clears that flag, and
 * refine then uses the timer to serve the pending request or a finer run.
 */
#include "volume/cCoordinatedSliceImageGenerator.h"

#include "canvas/image/PixelFormat.h"
#include "system/cTimer.h"

#include <cmath>

namespace zemImaging {

using zemCore::cString;
using zemMath::Vector3;

cCoordinatedSliceImageGenerator::cCoordinatedSliceImageGenerator(std::shared_ptr<c3DImage> volume, RowOrder rowOrder,
                                                                 int mode, std::uint8_t workerCount,
                                                                 bool timerOnMainThread, const cString& name)
    : cSliceImageGenerator(std::move(volume), rowOrder, mode, workerCount, name),
      lastImage(std::make_shared<cImage>(rowOrder, zemMath::Dimension2<unsigned>(0, 0), PixelFormat::BGR,
                                         componentType8Bit)),
      delayTimer(std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::OneShot, delayMilliseconds,
                                                        !timerOnMainThread, name + cString("DelayTimer"))) {
    lastTransform.setOperationsOrder(zemMath::OperationsOrder::ScaleRotate);
    requestedPlane.setScaleFactor(Vector3<float>(pixelSize.x, pixelSize.y, 0.0f));
    delayTimer->tickEvent.connectFirst(this, &cCoordinatedSliceImageGenerator::onDelayTimer);
}

cCoordinatedSliceImageGenerator::~cCoordinatedSliceImageGenerator() {
    // No tick may start a run while the object is coming down, so the handler goes first, then the
    // timer, then the run itself.
    delayTimer->tickEvent.disconnect(this, &cCoordinatedSliceImageGenerator::onDelayTimer);
    delayTimer->stop();
    cSliceImageGenerator::stop();
    {
        std::lock_guard held(handOverMutex);
        newImage = false;
    }
    delayTimer.reset();
}

void cCoordinatedSliceImageGenerator::setImageSize(const zemMath::Dimension2<unsigned>& size, int channels,
                                                   int sixteenBit, bool request) {
    if (size.width == 0 || size.height < 10) return;
    if (size == requestedSize && channels == requestedChannels && sixteenBit == requestedSixteenBit) return;
    {
        std::lock_guard held(settingsMutex);
        requestedSize = size;
        requestedChannels = channels;
        requestedSixteenBit = sixteenBit;
        // The plane's scale is its size in world units: 200 pixels of 0.5 are 100 units wide.
        requestedPlane.setScaleFactor(Vector3<float>(static_cast<float>(size.width) * pixelSize.x,
                                                     static_cast<float>(size.height) * pixelSize.y, 0.0f));
    }
    if (enabled && request) requestGeneration(false);
}

void cCoordinatedSliceImageGenerator::setPixelSize(float size) {
    // The test is relative and made against the last accepted size: from 2.0, 2.01 is ignored and
    // 2.05 accepted. Small changes thus add up until one passes.
    if (size * 0.01f > std::abs(size - pixelSize.x)) return;
    pixelSize = {size, size};
    {
        std::lock_guard held(settingsMutex);
        requestedPlane.setScaleFactor(Vector3<float>(static_cast<float>(requestedSize.width) * size,
                                                     static_cast<float>(requestedSize.height) * size, 0.0f));
    }
    if (enabled && requestedSize.width != 0 && requestedSize.height >= 10) requestGeneration(false);
}

void cCoordinatedSliceImageGenerator::setPlaneTransform(const Transform& plane) {
    if (plane.isEqual(requestedPlane, 0.01f)) return;
    {
        std::lock_guard held(settingsMutex);
        requestedPlane.setTranslation(plane.getTranslation());
        requestedPlane.setRotation(plane.getRotation());
    }
    if (enabled && requestedSize.width != 0 && requestedSize.height >= 10) requestGeneration(false);
}

void cCoordinatedSliceImageGenerator::requestGeneration(bool refined) {
    // The two looks need not be one. An image found waiting stays so until
    // the thread that requests takes it. A run that publishes in between is
    // either still busy (the request waits as pending and the take serves
    // it) or has ended, and then the request starts at once instead of after
    // the take: one run early, nothing lost, the newest image shown.
    bool waiting;
    {
        std::lock_guard held(handOverMutex);
        waiting = newImage;
    }
    if (waiting || isGenerating()) {
        pending = true;
        return;
    }
    // Cancels a scheduled tick, which would otherwise request again for settings that this run
    // already covers.
    delayTimer->stop();
    pending = false;
    // A timer on its own thread requests there while the main thread sets
    // the next settings: the run takes a copy made under the settings' lock.
    zemMath::Dimension2<unsigned> size;
    int channels;
    int sixteenBit;
    Transform plane;
    Vector3<float> scale;
    {
        std::lock_guard held(settingsMutex);
        size = requestedSize;
        channels = requestedChannels;
        sixteenBit = requestedSixteenBit;
        plane = Transform(requestedPlane.getTranslation(), requestedPlane.getRotation());
        scale = requestedPlane.getScaleFactor();
    }
    // Called after the lock is released, so the setters are not held up while the run starts.
    generate(size, static_cast<std::uint8_t>(channels), plane, {scale.x, scale.y}, refined, sixteenBit);
}

void cCoordinatedSliceImageGenerator::refine() {
    if (isGenerating()) return;
    // A pending request stands for settings newer than the last run's, so it goes before
    // refinement and runs unrefined.
    if (pending) {
        refineNext = false;
    } else {
        if (isRefined() || mode != 0) return;
        refineNext = true;
    }
    // Clears newImage as well; an untaken image would make the tick's requestGeneration set
    // pending instead of starting a run.
    stop();
    delayTimer->restart();
}

void cCoordinatedSliceImageGenerator::onDelayTimer(zemUtilities::cTimer&) { requestGeneration(refineNext); }

// Image, pose and extent change under one lock, so a taker gets all three from the same run. The
// base's publishImage follows only after that lock is free, which keeps the two locks from
// nesting.
void cCoordinatedSliceImageGenerator::publishImage() {
    {
        std::lock_guard held(handOverMutex);
        lastImage = getPublishedImage();
        lastTransform.setRotation(getPlanePose().getRotation());
        lastTransform.setTranslation(getPlanePose().getTranslation());
        lastTransform.setScaleFactor(Vector3<float>(getExtent().x, getExtent().y, 0.0f));
        newImage = true;
    }
    cSliceImageGenerator::publishImage();
}

bool cCoordinatedSliceImageGenerator::hasNewImage() const {
    std::lock_guard held(handOverMutex);
    return newImage;
}

// Holds the shared image while copying, so the lock is needed only for the take and a new run can
// publish meanwhile.
void cCoordinatedSliceImageGenerator::takeLastImage(cImage& target, zemMath::TransformT<float>& transform) {
    const std::shared_ptr<const cImage> taken = takeLastImage(transform);
    target.reshape(zemMath::Dimension2<unsigned>(taken->width(), taken->height()), target.pixelFormat(),
                   target.componentType(), false);
    target.copyFrom(*taken, 255);
}

std::shared_ptr<const cImage> cCoordinatedSliceImageGenerator::takeLastImage(zemMath::TransformT<float>& transform) {
    std::lock_guard held(handOverMutex);
    transform = lastTransform;
    newImage = false;
    return lastImage;
}

zemMath::TransformT<float> cCoordinatedSliceImageGenerator::getLastTransform() const {
    std::lock_guard held(handOverMutex);
    return lastTransform;
}

void cCoordinatedSliceImageGenerator::stop() {
    // The flag is cleared after the base has stopped, so an image published during that call is
    // discarded too. pending stays as it was.
    cSliceImageGenerator::stop();
    std::lock_guard held(handOverMutex);
    newImage = false;
}

}  // namespace zemImaging
