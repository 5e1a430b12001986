#pragma once

#include <atomic>
#include <thread>

namespace zemCore::detail {

// The id of the thread taken as the main thread. Until one is recorded, the
// first thread that asks becomes it; when several ask at once exactly one
// does. Any thread.
class cMainThreadRecord {
public:
    void record() { mId.store(std::this_thread::get_id()); }

    bool isCurrent() {
        const std::thread::id caller = std::this_thread::get_id();
        std::thread::id recorded;
        if (mId.compare_exchange_strong(recorded, caller))
            return true;
        return recorded == caller;
    }

private:
    // A default id stands for no thread: none is recorded yet.
    std::atomic<std::thread::id> mId{};
};

}  // namespace zemCore::detail
