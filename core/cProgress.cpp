#include "core/cProgress.h"

namespace zemCore {

void cProgress::cancel() {
    cancelledEvent.fire(mCancelled);
}

std::int32_t cProgress::weight() const {
    return 1;
}

void cProgress::setProgress(float progress) {
    if (progress < 0.0f)
        progress = 0.0f;
    else if (progress > 1.0f)
        progress = 1.0f;
    if (progress == this->progress())
        return;
    mProgress.value.store(progress, std::memory_order_relaxed);
    progressEvent.fire(progress);
}

void cProgress::addProgress(float delta) {
    setProgress(progress() + delta);
}

void cProgress::setText(const cString& text) {
    if (text == mText)
        return;
    mText = text;
    textEvent.fire(mText);
}

void cProgress::setRunning(bool running) {
    if (running == mRunning)
        return;
    mRunning = running;
    runningEvent.fire(mRunning);
}

void cProgress::setCancellable(bool cancellable) {
    if (cancellable == mCancellable)
        return;
    mCancellable = cancellable;
    cancellableEvent.fire(mCancellable);
}

void cProgress::copyFrom(const cProgress& other) {
    setProgress(other.progress());
    setRunning(other.mRunning);
    setCancellable(other.mCancellable);
    setText(other.mText);
    if (other.mCancelled != mCancelled) {
        mCancelled = other.mCancelled;
        cancelledEvent.fire(mCancelled);
    }
}

}  // namespace zemCore
