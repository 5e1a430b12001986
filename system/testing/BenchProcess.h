#pragma once

#include "system/cTimer.h"

#include "core/cApplication.h"
#include "core/cNativeApplication.h"
#include "core/threads/MainThread.h"
#include "core/text/cString.h"

#include "host/time/clock.h"
#include "host/window/messages.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemTest {

// The application of a benchmark executable: it exits with 0.
class cBenchApplication : public zemCore::cApplication {
public:
    std::int32_t exitStatus() const override { return 0; }
};

// The process entry's start-up for a benchmark executable, once, on the
// thread that runs the benchmarks: that thread recorded as the main one, the
// native application and a cBenchApplication. With main-thread timers, the
// main thread's timers run in its message loop as in the program, and the
// message clock becomes the given one (none: the message system keeps its
// own). Later calls only answer the native application.
inline zemCore::cNativeApplication& startBenchProcess(bool mainThreadTimers = false,
                                                      std::shared_ptr<const host::cClock> clock = nullptr) {
    static zemCore::cNativeApplication* native = [&] {
        zemCore::recordMainThread();
        zemCore::cNativeApplicationBase::setFactory(
            [] { return std::make_unique<zemCore::cNativeApplication>(std::vector<zemCore::cString>{}); });
        zemCore::cApplication::setFactory([] { return std::make_unique<cBenchApplication>(); });
        auto* made = static_cast<zemCore::cNativeApplication*>(zemCore::cNativeApplicationBase::getInstance());
        zemCore::cApplication::instance();
        if (mainThreadTimers)
            zemUtilities::cTimer::setUIApplicationCheck([](const zemCore::cApplication&) { return true; });
        if (clock) host::setMessageClock(std::move(clock));
        return made;
    }();
    return *native;
}

}  // namespace zemTest
