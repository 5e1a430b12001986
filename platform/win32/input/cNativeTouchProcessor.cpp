/*
 * Feeds manipulation callbacks to the gesture producer and keeps a fling moving after the fingers
 * lift. Both host processors report through the same three callbacks, and mInInertiaTick, set
 * around the inertia processor's process() call, tells which one is speaking. Touch steps go to
 * the producer's recognition; inertia steps bypass it and fire straight at the gesture target.
 * When a touch completes, startInertia either starts the timer and leaves the gesture open, or
 * returns false and the producer ends it.
 */
#include "platform/win32/input/cNativeTouchProcessor.h"

#include "platform/win32/input/cNativeGestureEventProducer.h"

#include "ui/cComponent.h"
#include "ui/input/cGestureEvent.h"
#include "ui/input/cGestureEventProducer.h"

#include "system/cTimer.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <chrono>
#include <cmath>

namespace zemUI {

namespace {

constexpr float kSmoothing = 0.15f;
constexpr float kInertiaDeceleration = 0.002f;
constexpr float kInertiaAngularDeceleration = 0.00002f;
// A fling's cumulative translation from which a running fling's speed adds
// to the new one.
constexpr float kAddedFlingDistance = 120;

double messageClockSeconds() {
    return std::chrono::duration<double>(host::messageClock()->now().time_since_epoch()).count();
}

}  // namespace

std::unique_ptr<cNativeTouchProcessor> cNativeTouchProcessor::create(cNativeGestureEventProducer& producer) {
    auto processor = std::make_unique<cNativeTouchProcessor>(producer);
    // A constructor cannot return null, so the lack of a manipulation processor is detected here
    // and the half-built object dropped.
    if (processor->mManipulationProcessor == nullptr) return nullptr;
    return processor;
}

cNativeTouchProcessor::cNativeTouchProcessor(cNativeGestureEventProducer& producer)
    : mProducer(producer),
      mInertiaTimer(std::make_unique<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, 10, false, "")) {
    mInertiaTimer->tickEvent.addHandler([this](zemUtilities::cTimer&) { onInertiaTimer(); });
    mManipulationProcessor = host::createManipulationProcessor(*this);
    if (mManipulationProcessor == nullptr) return;
    mManipulationProcessor->setPivotRadius(-1.0f);
    mInertiaProcessor = host::createInertiaProcessor(*this);
}

// The processors go before the timer whose tick would run them.
cNativeTouchProcessor::~cNativeTouchProcessor() {
    mInertiaProcessor.reset();
    mManipulationProcessor.reset();
}

float cNativeTouchProcessor::scaleFactor() const {
    const auto component = mProducer.component();
    return component ? component->getScaleFactor() : 1.0f;
}

void cNativeTouchProcessor::manipulationStarted(float x, float y) {
    if (mInInertiaTick) return;
    if (mInertiaRunning) {
        // A touch catches the fling: it stands until that touch completes.
        mInertiaTimer->stop();
        // mInertiaRunning stays true with the timer stopped. That is how startInertia recognises a
        // touch that caught a fling, and the producer sees no second start.
        return;
    }
    mSmoothedRotation = 0;
    mSmoothedScale = 1.0f;
    const float s = scaleFactor();
    mProducer.manipulationStarted(x / s, y / s);
}

void cNativeTouchProcessor::manipulationDelta(const host::sManipulationDelta& delta) {
    const float s = scaleFactor();
    if (mInInertiaTick) {
        // Two ticks at one time would divide by zero: the speed then stays.
        const double now = messageClockSeconds();
        if (now > mLastInertiaTime) {
            // 5 pixels in 10 ms give 0.001 / 0.01 = 0.1 and a speed of 0.5 pixels per ms. The
            // scale factor stays out because startInertia adds this to the processor's undivided
            // velocity.
            const auto perMs = static_cast<float>(0.001 / (now - mLastInertiaTime));
            mInertiaVelocityX = perMs * delta.translationDeltaX;
            mInertiaVelocityY = perMs * delta.translationDeltaY;
            mLastInertiaTime = now;
        }
        const auto target = mProducer.gestureTarget();
        if (!target) return;
        cGestureEvent change(GestureKind::Update);
        change.setFingerCount(1);
        change.setLocation({delta.x / s, delta.y / s});
        change.setDeltaTranslation({delta.translationDeltaX / s, delta.translationDeltaY / s});
        change.setAxisLock(2);
        change.setScale(0);
        (void)target->fireGestureEvent(change);
        return;
    }
    // With the cumulative rotation held at 1, the first step is 0.15 and the next (1 - 0.15) *
    // 0.15 = 0.1275, so the smoothed value reaches 0.2775 after two.
    const float rotationStep = (delta.cumulativeRotation - mSmoothedRotation) * kSmoothing;
    mSmoothedRotation += rotationStep;
    // Scale is a ratio, so its steps multiply: a cumulative scale of 2 gives a first step of (2 /
    // 1 - 1) * 0.15 + 1 = 1.15.
    const float scaleStep = (delta.cumulativeScale / mSmoothedScale - 1) * kSmoothing + 1;
    mSmoothedScale *= scaleStep;
    mProducer.manipulationChanged(delta.x / s, delta.y / s, delta.translationDeltaX / s, delta.translationDeltaY / s,
                                  scaleStep, rotationStep, delta.cumulativeTranslationX / s,
                                  delta.cumulativeTranslationY / s, mSmoothedRotation);
}

void cNativeTouchProcessor::manipulationCompleted(const host::sManipulationDelta& total) {
    const float s = scaleFactor();
    if (mInInertiaTick) {
        // State is cleared before the event fires, so a listener that asks already finds no
        // inertia running, and the next fling has no old speed to add.
        mInertiaTimer->stop();
        mInertiaRunning = false;
        mInertiaVelocityX = mInertiaVelocityY = 0;
        if (const auto target = mProducer.gestureTarget()) {
            cGestureEvent ended(GestureKind::ContactEnded);
            ended.setFingerCount(1);
            ended.setLocation({total.x / s, total.y / s});
            (void)target->fireGestureEvent(ended);
        }
        return;
    }
    if (!startInertia(total.x, total.y, total.cumulativeTranslationX / s, total.cumulativeTranslationY / s))
        mProducer.manipulationEnded(total.x / s, total.y / s);
}

bool cNativeTouchProcessor::startInertia(float x, float y, float translationX, float translationY) {
    bool requested = false;
    if (const auto target = mProducer.gestureTarget()) target->gestureClaim.fire(requested);
    if (mInertiaProcessor == nullptr) return false;
    // A caught fling goes on even when no listener asks again: it restarts with zero velocity, and
    // its end is left to the inertia path.
    if (!mInertiaRunning && !requested) return false;

    float velocityX = 0;
    float velocityY = 0;
    if (requested) {
        const float s = scaleFactor();
        if (!mInertiaRunning && mProducer.isInTapRegion({x / s, y / s})) return false;  // no fling from a tap
        velocityX = mManipulationProcessor->getVelocityX();
        velocityY = mManipulationProcessor->getVelocityY();
        // Repeated flings in one direction add up.
        if (std::abs(translationX) >= kAddedFlingDistance && mInertiaVelocityX * velocityX >= 0)
            velocityX += mInertiaVelocityX;
        // Each axis is judged alone. With 1.5 left from the fling, a new 2.0 over a translation of
        // 150 starts at 3.5; a new -2.0 makes the product negative and stays -2.0.
        if (std::abs(translationY) >= kAddedFlingDistance && mInertiaVelocityY * velocityY >= 0)
            velocityY += mInertiaVelocityY;
    }
    if (!mInertiaRunning && !(std::hypot(velocityX, velocityY) > 0)) return false;

    mInertiaProcessor->reset();
    mInertiaProcessor->setDesiredDeceleration(kInertiaDeceleration);
    mInertiaProcessor->setDesiredAngularDeceleration(kInertiaAngularDeceleration);
    mInertiaProcessor->setInitialVelocityX(velocityX);
    mInertiaProcessor->setInitialVelocityY(velocityY);
    mInertiaProcessor->setInitialAngularVelocity(0);
    mInertiaProcessor->setInitialOriginX(x);
    mInertiaProcessor->setInitialOriginY(y);
    // The first tick measures its step from here; a time left from an earlier fling would make its
    // speed far too small.
    mLastInertiaTime = messageClockSeconds();
    mInertiaRunning = true;
    mInertiaTimer->start();
    return true;
}

void cNativeTouchProcessor::onInertiaTimer() {
    // Callbacks made inside process() take the inertia branches. startInertia starts the timer
    // after its null check, so the processor exists here.
    mInInertiaTick = true;
    (void)mInertiaProcessor->process();
    mInInertiaTick = false;
}

}  // namespace zemUI
