#pragma once

#include "host/window/cManipulationProcessor.h"

#include <functional>
#include <memory>

namespace host {

// Carries a released manipulation on: from its origin at the initial
// velocities (pixels and radians per millisecond), slowing linearly at the
// desired decelerations (per square millisecond) until it stops, then
// completed. Time is the message clock: `reset` starts the motion at its
// present, each `process` reports the way since the previous one. A
// non-positive deceleration stops the motion at once instead of letting it
// run for ever. Owned by its user, which is also the sink; one thread.
class cInertiaProcessor {
public:
    explicit cInertiaProcessor(cManipulationEvents& sink);
    virtual ~cInertiaProcessor() = default;

    virtual void reset();
    virtual void setDesiredDeceleration(float perSquareMs);
    virtual void setDesiredAngularDeceleration(float perSquareMs);
    virtual void setInitialVelocityX(float perMs);
    virtual void setInitialVelocityY(float perMs);
    virtual void setInitialAngularVelocity(float perMs);
    virtual void setInitialOriginX(float x);
    virtual void setInitialOriginY(float y);

    // One step up to the message clock's present: a delta when the motion
    // moved, then completed once it has stopped. Answers whether it has
    // completed; later calls do nothing until the next reset.
    virtual bool process();

private:
    // The way a motion has gone `elapsedMs` after its start, held once it stops.
    [[nodiscard]] static double travelled(double speed, double deceleration, double elapsedMs);

    cManipulationEvents& mSink;
    double mStartMs = 0;  // the message clock at reset
    double mDeceleration = 0;
    double mAngularDeceleration = 0;
    double mVelocityX = 0;
    double mVelocityY = 0;
    double mAngularVelocity = 0;
    double mOriginX = 0;
    double mOriginY = 0;
    sManipulationDelta mTotal;
    bool mCompleted = true;
};

// Makes the inertia processor of a touch sink; null when none can be made.
[[nodiscard]] std::unique_ptr<cInertiaProcessor> createInertiaProcessor(cManipulationEvents& sink);

// Replaces how createInertiaProcessor makes them (empty: our own again).
using InertiaProcessorFactory = std::function<std::unique_ptr<cInertiaProcessor>(cManipulationEvents& sink)>;
void setInertiaProcessorFactory(InertiaProcessorFactory factory);

}  // namespace host
