#include "scenes/sImageGeneratorSet.h"

#include "canvas/image/cImage.h"

#include <mutex>

namespace zemVolumeApp {

sImageGeneratorSet::sImageGeneratorSet(std::unique_ptr<cPlaneSliceGenerator> generator,
                                       std::function<void()> afterResult)
    : colorGenerator(std::move(generator)), mAfterResult(std::move(afterResult)) {
    colorGenerator->setResultHandler([this] { resultArrived(); });
    // The end of a run that a hand-over found still busy asks for the frame
    // whose hand-over lets the held-back request go.
    colorGenerator->setRunEndHandler([this] {
        if (mAfterResult) mAfterResult();
    });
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
    // A run still busy without a new image announces that image when it
    // comes. One whose image is here but which is still ending (a loaded
    // machine held its thread past the wait) announces its end instead, so
    // that the hand-over after it lets the held-back request go (the refined
    // slice) however late the end comes and though nothing else asks for a
    // frame.
    const bool busy =
        newImage ? !colorGenerator->waitUntilFinished(1) && colorGenerator->announceRunEnd() : colorGenerator->isRunning();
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
