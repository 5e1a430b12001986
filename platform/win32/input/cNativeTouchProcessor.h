#pragma once

#include "host/window/cInertiaProcessor.h"
#include "host/window/cManipulationProcessor.h"

#include <memory>

namespace zemUtilities {
class cTimer;
}

namespace zemUI {

class cNativeGestureEventProducer;

// Connects a gesture producer to the manipulation and inertia processors:
// the producer feeds it confirmed contacts, the processors call back here.
// Scale and rotation are smoothed (each step takes 15 % of the way to the
// processor's cumulative value), positions are divided by the view's scale
// factor, asked anew for each callback, and start, change and end go to the
// producer's gesture recognition. When a listener asks for it, a fling goes
// on after the fingers lift: the inertia processor runs on a 10 ms
// main-thread timer and its steps reach the listeners as changes with one
// finger. Owned by its producer; main thread only.
class cNativeTouchProcessor final : public host::cManipulationEvents {
public:
    // Null when no manipulation processor can be made (the producer then has
    // no touch processor).
    [[nodiscard]] static std::unique_ptr<cNativeTouchProcessor> create(cNativeGestureEventProducer& producer);

    explicit cNativeTouchProcessor(cNativeGestureEventProducer& producer);
    ~cNativeTouchProcessor() override;
    cNativeTouchProcessor(const cNativeTouchProcessor&) = delete;
    cNativeTouchProcessor& operator=(const cNativeTouchProcessor&) = delete;

    host::cManipulationProcessor& manipulationProcessor() { return *mManipulationProcessor; }
    [[nodiscard]] bool isInertiaRunning() const { return mInertiaRunning; }

    void manipulationStarted(float x, float y) override;
    void manipulationDelta(const host::sManipulationDelta& delta) override;
    void manipulationCompleted(const host::sManipulationDelta& total) override;

    // Completion point in device pixels, cumulative translation already
    // divided by the scale factor. True when inertia carries the
    // manipulation on (or again).
    bool startInertia(float x, float y, float translationX, float translationY);
    void onInertiaTimer();

private:
    [[nodiscard]] float scaleFactor() const;

    cNativeGestureEventProducer& mProducer;
    std::unique_ptr<host::cManipulationProcessor> mManipulationProcessor;
    std::unique_ptr<host::cInertiaProcessor> mInertiaProcessor;  // none: fingers lifting end at once
    float mSmoothedRotation = 0;
    float mSmoothedScale = 1;
    bool mInInertiaTick = false;
    bool mInertiaRunning = false;
    std::unique_ptr<zemUtilities::cTimer> mInertiaTimer;
    double mLastInertiaTime = 0;  // seconds on the message clock
    float mInertiaVelocityX = 0;  // device pixels per millisecond of the latest inertia step
    float mInertiaVelocityY = 0;
};

}  // namespace zemUI
