#include "system/cTimer.h"

#include "system/detail/cNativeTimer.h"

#include "core/cApplication.h"

#include <mutex>
#include <utility>

namespace zemUtilities {
namespace {

struct sUIApplicationCheck {
    std::mutex lock;
    cTimer::UIApplicationCheck check;
};

sUIApplicationCheck& uiApplicationCheck() {
    // Never destroyed: timers may be made while the process exits.
    static auto* made = new sUIApplicationCheck;
    return *made;
}

bool isUIApplication(const zemCore::cApplication* application) {
    if (application == nullptr)
        return false;
    auto& slot = uiApplicationCheck();
    cTimer::UIApplicationCheck check;
    {
        std::lock_guard held(slot.lock);
        check = slot.check;
    }
    return check && check(*application);
}

}  // namespace

cTimer::cTimer(TimerMode mode, std::uint64_t interval, bool ownThread, const zemCore::cString& name)
    : mMode(mode), mInterval(interval) {
    if (!ownThread && !isUIApplication(zemCore::cApplication::instance()))
        ownThread = true;
    mNative = std::make_unique<cNativeTimer>(*this, ownThread, name);
}

// The native timer, the last member, goes first: until it has stopped, its
// thread may be copying the listeners for a tick. Not through reset(), which
// empties the pointer before the native timer's destruction waits for a tick
// whose listeners may still stop the timer or ask whether it runs.
cTimer::~cTimer() = default;

void cTimer::start() {
    mNative->start();
}

void cTimer::stop() {
    mNative->stop();
}

void cTimer::restart() {
    stop();
    start();
}

bool cTimer::isRunning() const {
    return mNative->isRunning();
}

void cTimer::setInterval(std::uint64_t interval) {
    if (interval == mInterval)
        return;
    mInterval = interval;
    if (isRunning())
        restart();
}

bool cTimer::hasOwnThread() const {
    return mNative->hasOwnThread();
}

void cTimer::setUIApplicationCheck(UIApplicationCheck check) {
    auto& slot = uiApplicationCheck();
    std::lock_guard held(slot.lock);
    slot.check = std::move(check);
}

void cTimer::stopMainThreadTimers() {
    cNativeTimer::stopMainThreadTimers();
}

}  // namespace zemUtilities
