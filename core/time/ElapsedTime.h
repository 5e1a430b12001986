#pragma once

namespace zemCore {

// Seconds since the first call in the process (which returns exactly 0), on
// the machine's monotonic clock: never decreasing. Any thread.
double getElapsedSeconds();

// Measures spans on getElapsedSeconds. A plain value; one thread at a time.
class Stopwatch {
public:
    // Reads the clock, takes the reading as the start and returns it.
    float start();
    // Reads the clock, keeps the reading as the last lap and returns the
    // seconds since the start (since the clock's origin when never started).
    float lap();

    double startTime = 0.0;
    double lastLap = 0.0;
};

}  // namespace zemCore
