#include "host/window/cInertiaProcessor.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace host {

namespace {

double inertiaClockMs() {
    return std::chrono::duration<double, std::milli>(messageClock()->now().time_since_epoch()).count();
}

InertiaProcessorFactory& inertiaFactory() {
    static InertiaProcessorFactory factory;
    return factory;
}

}  // namespace

cInertiaProcessor::cInertiaProcessor(cManipulationEvents& sink) : mSink(sink) {}

void cInertiaProcessor::reset() {
    mStartMs = inertiaClockMs();
    mVelocityX = mVelocityY = mAngularVelocity = 0;
    mOriginX = mOriginY = 0;
    mTotal = sManipulationDelta{};
    mCompleted = false;
}

void cInertiaProcessor::setDesiredDeceleration(float perSquareMs) {
    mDeceleration = perSquareMs;
}

void cInertiaProcessor::setDesiredAngularDeceleration(float perSquareMs) {
    mAngularDeceleration = perSquareMs;
}

void cInertiaProcessor::setInitialVelocityX(float perMs) {
    mVelocityX = perMs;
}

void cInertiaProcessor::setInitialVelocityY(float perMs) {
    mVelocityY = perMs;
}

void cInertiaProcessor::setInitialAngularVelocity(float perMs) {
    mAngularVelocity = perMs;
}

void cInertiaProcessor::setInitialOriginX(float x) {
    mOriginX = x;
}

void cInertiaProcessor::setInitialOriginY(float y) {
    mOriginY = y;
}

double cInertiaProcessor::travelled(double speed, double deceleration, double elapsedMs) {
    if (speed <= 0 || deceleration <= 0) return 0;
    const auto t = std::min(elapsedMs, speed / deceleration);
    return speed * t - deceleration * t * t / 2;
}

bool cInertiaProcessor::process() {
    if (mCompleted) return true;
    const auto elapsed = std::max(0.0, inertiaClockMs() - mStartMs);

    // The translation slows along its direction; the turn on its own.
    const auto speed = std::hypot(mVelocityX, mVelocityY);
    const auto way = travelled(speed, mDeceleration, elapsed);
    const auto wayX = speed > 0 ? way * mVelocityX / speed : 0.0;
    const auto wayY = speed > 0 ? way * mVelocityY / speed : 0.0;
    const auto angularSpeed = std::abs(mAngularVelocity);
    const auto turn = std::copysign(travelled(angularSpeed, mAngularDeceleration, elapsed), mAngularVelocity);
    const bool stopped = (speed <= 0 || mDeceleration <= 0 || elapsed >= speed / mDeceleration) &&
                         (angularSpeed <= 0 || mAngularDeceleration <= 0 || elapsed >= angularSpeed / mAngularDeceleration);

    sManipulationDelta delta;
    delta.translationDeltaX = static_cast<float>(wayX) - mTotal.cumulativeTranslationX;
    delta.translationDeltaY = static_cast<float>(wayY) - mTotal.cumulativeTranslationY;
    delta.rotationDelta = static_cast<float>(turn) - mTotal.cumulativeRotation;
    mTotal.cumulativeTranslationX = static_cast<float>(wayX);
    mTotal.cumulativeTranslationY = static_cast<float>(wayY);
    mTotal.cumulativeRotation = static_cast<float>(turn);
    mTotal.x = static_cast<float>(mOriginX + wayX);
    mTotal.y = static_cast<float>(mOriginY + wayY);
    delta.x = mTotal.x;
    delta.y = mTotal.y;
    delta.cumulativeTranslationX = mTotal.cumulativeTranslationX;
    delta.cumulativeTranslationY = mTotal.cumulativeTranslationY;
    delta.cumulativeRotation = mTotal.cumulativeRotation;
    if (delta.translationDeltaX != 0 || delta.translationDeltaY != 0 || delta.rotationDelta != 0)
        mSink.manipulationDelta(delta);
    if (!stopped) return false;
    mCompleted = true;
    mSink.manipulationCompleted(mTotal);
    return true;
}

std::unique_ptr<cInertiaProcessor> createInertiaProcessor(cManipulationEvents& sink) {
    if (const auto& factory = inertiaFactory()) return factory(sink);
    return std::make_unique<cInertiaProcessor>(sink);
}

void setInertiaProcessorFactory(InertiaProcessorFactory factory) {
    inertiaFactory() = std::move(factory);
}

}  // namespace host
