#include "host/window/cManipulationProcessor.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace host {

namespace {

constexpr std::int32_t kManipulationVelocitySpanMs = 100;

// Signed difference of two time stamps that may have wrapped between them.
std::int32_t manipulationMsBetween(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::int32_t>(to - from);
}

float wrappedManipulationAngle(float radians) {
    constexpr auto pi = std::numbers::pi_v<float>;
    while (radians > pi) radians -= 2 * pi;
    while (radians <= -pi) radians += 2 * pi;
    return radians;
}

ManipulationProcessorFactory& manipulationFactory() {
    static ManipulationProcessorFactory factory;
    return factory;
}

}  // namespace

cManipulationProcessor::cManipulationProcessor(cManipulationEvents& sink) : mSink(sink) {}

cManipulationProcessor::sShape cManipulationProcessor::shape() const {
    sShape result;
    if (mContacts.empty()) return result;
    for (const auto& [id, point] : mContacts) {
        result.centroid.x += point.x;
        result.centroid.y += point.y;
    }
    const auto count = static_cast<float>(mContacts.size());
    result.centroid.x /= count;
    result.centroid.y /= count;
    for (const auto& [id, point] : mContacts)
        result.meanDistance += std::hypot(point.x - result.centroid.x, point.y - result.centroid.y);
    result.meanDistance /= count;
    return result;
}

void cManipulationProcessor::processDownWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs) {
    if (mContacts.contains(id)) return;
    const bool first = mContacts.empty();
    mContacts.emplace(id, sPoint{x, y});
    if (first) {
        mTotal = sManipulationDelta{};
        mTotal.x = x;
        mTotal.y = y;
        mSamples.clear();
        mSink.manipulationStarted(x, y);
    } else {
        const auto now = shape();
        mTotal.x = now.centroid.x;
        mTotal.y = now.centroid.y;
    }
    addSample(timeMs);
}

void cManipulationProcessor::processMoveWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs) {
    const auto contact = mContacts.find(id);
    if (contact == mContacts.end()) return;
    const auto before = shape();
    const auto old = contact->second;
    contact->second = sPoint{x, y};
    const auto after = shape();

    sManipulationDelta delta;
    delta.x = after.centroid.x;
    delta.y = after.centroid.y;
    delta.translationDeltaX = after.centroid.x - before.centroid.x;
    delta.translationDeltaY = after.centroid.y - before.centroid.y;
    if (mContacts.size() > 1) {
        if (before.meanDistance > 0 && after.meanDistance > 0)
            delta.scaleDelta = after.meanDistance / before.meanDistance;
        delta.expansionDelta = after.meanDistance - before.meanDistance;
        // The mean of every contact's turn about the centroid, the moved one
        // from its old place and the others as the centroid moved under them.
        float turn = 0;
        for (const auto& [otherId, point] : mContacts) {
            const auto was = otherId == id ? old : point;
            const auto angleBefore = std::atan2(was.y - before.centroid.y, was.x - before.centroid.x);
            const auto angleAfter = std::atan2(point.y - after.centroid.y, point.x - after.centroid.x);
            turn += wrappedManipulationAngle(angleAfter - angleBefore);
        }
        delta.rotationDelta = turn / static_cast<float>(mContacts.size());
    }

    mTotal.x = delta.x;
    mTotal.y = delta.y;
    mTotal.cumulativeTranslationX += delta.translationDeltaX;
    mTotal.cumulativeTranslationY += delta.translationDeltaY;
    mTotal.cumulativeScale *= delta.scaleDelta;
    mTotal.cumulativeExpansion += delta.expansionDelta;
    mTotal.cumulativeRotation += delta.rotationDelta;
    delta.cumulativeTranslationX = mTotal.cumulativeTranslationX;
    delta.cumulativeTranslationY = mTotal.cumulativeTranslationY;
    delta.cumulativeScale = mTotal.cumulativeScale;
    delta.cumulativeExpansion = mTotal.cumulativeExpansion;
    delta.cumulativeRotation = mTotal.cumulativeRotation;
    addSample(timeMs);
    mSink.manipulationDelta(delta);
}

void cManipulationProcessor::processUpWithTime(std::uint32_t id, float x, float y, std::uint32_t timeMs) {
    const auto contact = mContacts.find(id);
    if (contact == mContacts.end()) return;
    if (contact->second.x != x || contact->second.y != y) processMoveWithTime(id, x, y, timeMs);
    mContacts.erase(id);
    if (mContacts.empty()) {
        mSink.manipulationCompleted(mTotal);
        return;
    }
    const auto now = shape();
    mTotal.x = now.centroid.x;
    mTotal.y = now.centroid.y;
}

void cManipulationProcessor::setPivotRadius(float radius) {
    mPivotRadius = radius;
}

void cManipulationProcessor::addSample(std::uint32_t timeMs) {
    mSamples.push_back({timeMs, mTotal.cumulativeTranslationX, mTotal.cumulativeTranslationY});
    std::size_t keepFrom = 0;
    while (manipulationMsBetween(mSamples[keepFrom].timeMs, timeMs) > kManipulationVelocitySpanMs) ++keepFrom;
    mSamples.erase(mSamples.begin(), mSamples.begin() + static_cast<std::ptrdiff_t>(keepFrom));
}

cManipulationProcessor::sPoint cManipulationProcessor::velocity() const {
    if (mSamples.size() < 2) return {0, 0};
    const auto& first = mSamples.front();
    const auto& last = mSamples.back();
    const auto span = manipulationMsBetween(first.timeMs, last.timeMs);
    if (span <= 0) return {0, 0};
    return {(last.translationX - first.translationX) / static_cast<float>(span),
            (last.translationY - first.translationY) / static_cast<float>(span)};
}

float cManipulationProcessor::getVelocityX() const {
    return velocity().x;
}

float cManipulationProcessor::getVelocityY() const {
    return velocity().y;
}

std::unique_ptr<cManipulationProcessor> createManipulationProcessor(cManipulationEvents& sink) {
    if (const auto& factory = manipulationFactory()) return factory(sink);
    return std::make_unique<cManipulationProcessor>(sink);
}

void setManipulationProcessorFactory(ManipulationProcessorFactory factory) {
    manipulationFactory() = std::move(factory);
}

}  // namespace host
