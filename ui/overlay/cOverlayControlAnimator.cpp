/*
 * Fades control opacities over time, driven by one repeating timer. animateOpacity keeps a single
 * record per control, adding one or re-aiming the one it finds, and onTimer moves the listed
 * records along, runs their completions and drops those that arrived. The timer starts with the
 * first record and stops itself on the tick that finds the list empty. A record shares ownership
 * of its control, so the control lives at least as long as its fade.
 */
#include "ui/overlay/cOverlayControlAnimator.h"

#include "ui/overlay/cOverlayControl.h"

#include "system/cTimer.h"

#include "host/window/messages.h"

#include <algorithm>
#include <chrono>

namespace zemUI {

cOverlayControlAnimator::cOCAnimation::~cOCAnimation() = default;

cOverlayControlAnimator::cOverlayControlAnimator()
    : mTimer(std::make_shared<zemUtilities::cTimer>(zemUtilities::TimerMode::Repeating, kTimerInterval, false,
                                                    zemCore::cString("overlayAnimatorTimer"))) {
    // The lambda captures a bare this, so the destructor has to remove the listener under the same
    // key, the object's address.
    mTimer->tickEvent.addListener(reinterpret_cast<std::uintptr_t>(this),
                                  [this](zemUtilities::cTimer&) { onTimer(); });
}

cOverlayControlAnimator::~cOverlayControlAnimator() {
    mTimer->stop();
    mTimer->tickEvent.removeListener(reinterpret_cast<std::uintptr_t>(this));
}

double cOverlayControlAnimator::now() {
    return std::chrono::duration<double>(host::messageClock()->now().time_since_epoch()).count();
}

void cOverlayControlAnimator::animateOpacity(const std::shared_ptr<cOverlayControl>& control, float target,
                                             std::function<void()> completion) {
    // With nothing to fade the completion runs before this call returns, so callers must be ready
    // for that.
    if (!control || control->getOpacity() == target) {
        if (completion) completion();
        return;
    }
    const double at = now();
    const auto found = std::find_if(mAnimations.begin(), mAnimations.end(),
                                    [&](const std::shared_ptr<cOCAnimation>& record) { return record->control == control; });
    if (found != mAnimations.end()) {
        cOCAnimation& record = **found;
        // The earlier completion is dropped without being called.
        record.completion = std::move(completion);
        // If kDuration were 0.3 s, re-aiming after 0.1 s would put startTime 0.2 s before now,
        // leaving 0.1 s. A record already past kDuration keeps its startTime, so the next tick
        // takes it to the end.
        const double elapsed = at - record.startTime;
        // What is left of the new fade equals what the old one had run.
        if (elapsed < kDuration) record.startTime = at + elapsed - kDuration;
        record.startOpacity = control->getOpacity();
        record.targetOpacity = target;
        record.kinds |= cOCAnimation::kOpacity;
        return;
    }
    auto record = std::make_shared<cOCAnimation>();
    record->control = control;
    record->startTime = at;
    record->startOpacity = control->getOpacity();
    record->completion = std::move(completion);
    record->targetOpacity = target;
    record->kinds |= cOCAnimation::kOpacity;
    mAnimations.push_back(std::move(record));
    if (mAnimations.size() == 1) mTimer->start();
}

// The opacity stays where the fade had brought it and the completion is not called.
void cOverlayControlAnimator::cancelAnimation(const std::shared_ptr<cOverlayControl>& control) {
    if (!control) return;
    const auto found = std::find_if(mAnimations.begin(), mAnimations.end(),
                                    [&](const std::shared_ptr<cOCAnimation>& record) { return record->control == control; });
    if (found != mAnimations.end()) mAnimations.erase(found);
}

bool cOverlayControlAnimator::isRunning() const { return mTimer->isRunning(); }

void cOverlayControlAnimator::onTimer() {
    if (mAnimations.empty()) {
        mTimer->stop();
        return;
    }
    const double at = now();
    // The records of this tick, last first; those a completion adds wait for
    // the next tick, those it cancels are skipped.
    const std::vector<std::shared_ptr<cOCAnimation>> records = mAnimations;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const std::shared_ptr<cOCAnimation> record = *it;
        const auto isListed = [&] {
            return std::find(mAnimations.begin(), mAnimations.end(), record) != mAnimations.end();
        };
        // An earlier completion in this loop may have cancelled this record, which the copied list
        // still holds.
        if (!isListed()) continue;
        cOverlayControl& control = *record->control;
        if (record->kinds & cOCAnimation::kOpacity) {
            // Clamping stops a late tick from overshooting. A fade from 1.0 to 0.2 at t = 0.25
            // gives 1.0 - 0.8 * 0.25 = 0.8.
            const double t = std::clamp((at - record->startTime) / kDuration, 0.0, 1.0);
            const float value =
                record->startOpacity + (record->targetOpacity - record->startOpacity) * static_cast<float>(t);
            if (control.getOpacity() != value) control.setOpacity(value);
        }
        if (control.getOpacity() == record->targetOpacity && record->completion) {
            // A copy: the completion may re-aim the record and replace itself.
            const std::function<void()> completion = record->completion;
            completion();
        }
        // Tested again because the completion, run while the record is still listed, may have
        // re-aimed it; the opacity then differs from the new target and the record stays for the
        // next tick.
        if (control.getOpacity() == record->targetOpacity) {
            const auto listed = std::find(mAnimations.begin(), mAnimations.end(), record);
            if (listed != mAnimations.end()) mAnimations.erase(listed);
        }
    }
}

}  // namespace zemUI
