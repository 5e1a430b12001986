#pragma once

#include "host/time/clock.h"

#include <chrono>
#include <mutex>

namespace zemCore::detail {

// Seconds on a clock since the first reading, which gives exactly 0. When
// several threads make the first reading at once, one of them sets the origin
// and the others read after it, so no reading is negative. Any thread.
class cElapsedClock {
public:
    // The clock must outlive this object.
    explicit cElapsedClock(const host::cClock& clock) : mClock(clock) {}

    double seconds() {
        bool first = false;
        std::call_once(mOriginTaken, [&] {
            mOrigin = mClock.now();
            first = true;
        });
        if (first)
            return 0.0;
        return std::chrono::duration<double>(mClock.now() - mOrigin).count();
    }

private:
    const host::cClock& mClock;
    std::once_flag mOriginTaken;
    host::cClock::TimePoint mOrigin;
};

}  // namespace zemCore::detail
