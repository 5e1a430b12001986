#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <atomic>
#include <cstdint>

namespace zemCore {

// The observable state of a long operation: the completed fraction in [0, 1],
// a status text and the running, cancellable and cancelled flags, each with
// its event. Long-running classes derive from it; views listen to it.
//
// Every setter compares first and fires only on a real change. No lock: the
// progress is changed on the thread doing the work and listeners run there;
// those that touch the user interface hand over to the main thread
// themselves. The fraction alone is atomic, because aggregates (a download
// run summing its transfers) read it from other threads while the work sets
// it. A copy takes the values, never the listeners.
class cProgress {
public:
    EventBase<float> progressEvent;
    EventBase<const cString&> textEvent;
    EventBase<bool> runningEvent;
    EventBase<bool> cancellableEvent;
    EventBase<bool> cancelledEvent;

    cProgress() = default;
    cProgress(const cProgress& other) = default;
    virtual ~cProgress() = default;

    // Fires cancelledEvent with the current flag and changes nothing; classes
    // that can be cancelled set the flag before firing.
    virtual void cancel();
    // The relative amount of work this progress stands for.
    virtual std::int32_t weight() const;

    float progress() const { return mProgress.value.load(std::memory_order_relaxed); }
    // Clamps to [0, 1] before comparing.
    void setProgress(float progress);
    void addProgress(float delta);

    const cString& text() const { return mText; }
    // Compares unit by unit; the event receives the stored text.
    void setText(const cString& text);

    bool isRunning() const { return mRunning; }
    void setRunning(bool running);
    bool isCancellable() const { return mCancellable; }
    void setCancellable(bool cancellable);
    bool isCancelled() const { return mCancelled; }

    // Takes over the other's fraction, running flag, cancellable flag, text
    // and cancelled flag, in that order, firing the event of each that differs.
    void copyFrom(const cProgress& other);

protected:
    // Copyable so that cProgress keeps its copies; relaxed, since no other
    // memory is published through the fraction.
    struct sFraction {
        std::atomic<float> value{0.0f};
        sFraction() = default;
        sFraction(const sFraction& other) : value(other.value.load(std::memory_order_relaxed)) {}
        sFraction& operator=(const sFraction& other) {
            value.store(other.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
            return *this;
        }
    };
    sFraction mProgress;
    cString mText;
    bool mRunning = false;
    bool mCancellable = false;
    bool mCancelled = false;
};

}  // namespace zemCore
