#include "scenes/sImageGeneratorSet.h"

#include "canvas/image/cImage.h"

#include <mutex>

namespace zemVolumeApp {

sImageGeneratorSet::sImageGeneratorSet(std::unique_ptr<cPlaneSliceGenerator> generator,
                                       std::function<void()> afterResult)
    : colorGenerator(std::move(generator)), mAfterResult(std::move(afterResult)) {
    colorGenerator->setResultHandler([this] { resultArrived(); });
}

void sImageGeneratorSet::resultArrived() {
    {
        std::lock_guard held(lock);
        state = State::ImageWaits;
    }
    if (mAfterResult) mAfterResult();
}

sImageGeneratorSet::State sImageGeneratorSet::getState() {
    std::lock_guard held(lock);
    return state;
}

bool sImageGeneratorSet::handOver(const sTarget& target, zemMath::TransformT<float>& transform) {
    const bool newImage = colorGenerator->hasNewImage();
    const bool busy = newImage ? !colorGenerator->waitUntilFinished(1) : colorGenerator->isRunning();
    bool take = false;
    {
        std::lock_guard held(lock);
        if (state == State::ImageWaits) {
            state = State::Idle;
            take = true;
        }
    }
    if (take) {
        if (target.greySample) {
            colorGenerator->takeImage(*target.greySample, transform);
            target.greySample->applyWindowLevel(*target.image, target.windowCenter, target.windowWidth,
                                                target.outsideValue);
        } else {
            colorGenerator->takeImage(*target.image, transform);
        }
        target.image->setHasTransparency(false);
        target.image->notifyChanged(true);
    }
    std::lock_guard held(lock);
    if (!busy && state != State::PendingStarted) {
        colorGenerator->startPendingRequest();
        state = State::PendingStarted;
    }
    return take;
}

}  // namespace zemVolumeApp
