/*
 * Keeps one clock for the process, built on the first call, and measures stopwatch spans as
 * differences of its readings.
 */
#include "core/time/ElapsedTime.h"

#include "core/time/detail/cElapsedClock.h"

namespace zemCore {

double getElapsedSeconds() {
    static const host::cSteadyClock steady;
    static detail::cElapsedClock clock(steady);
    return clock.seconds();
}

float Stopwatch::start() {
    startTime = getElapsedSeconds();
    lastLap = 0.0;
    return static_cast<float>(startTime);
}

float Stopwatch::lap() {
    lastLap = getElapsedSeconds();
    // Subtracts in double and narrows only the difference, so short spans keep their precision
    // late in a long process.
    return static_cast<float>(lastLap - startTime);
}

}  // namespace zemCore
