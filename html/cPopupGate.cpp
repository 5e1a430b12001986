#include "html/cPopupGate.h"

namespace zemUI {

cPopupGate::cPopupGate(std::shared_ptr<const host::cClock> clock, std::chrono::milliseconds interval)
    : mClock(std::move(clock)), mInterval(interval) {}

cPopupGate& cPopupGate::shared() {
    static cPopupGate gate(std::make_shared<host::cSteadyClock>(), kInterval);
    return gate;
}

bool cPopupGate::tryOpen(bool userGesture) {
    if (!userGesture)
        return false;
    const host::cClock::TimePoint now = mClock->now();
    const std::lock_guard held(mLock);
    if (mLastOpened && now - *mLastOpened < mInterval)
        return false;
    mLastOpened = now;
    return true;
}

}  // namespace zemUI
