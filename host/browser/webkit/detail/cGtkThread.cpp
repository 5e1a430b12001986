/*
 * Queues work under a lock and lets one detached worker run it in order of arrival.
 */
#include "host/browser/webkit/detail/cGtkThread.h"

namespace host::webkit {

cGtkThread& cGtkThread::instance() {
    // Leaked on purpose: see the class.
    static auto* const thread = new cGtkThread();
    return *thread;
}

cGtkThread::cGtkThread() {
    std::thread worker([this] {
        while (true) {
            std::function<void()> work;
            {
                std::unique_lock held(mLock);
                mQueued.wait(held, [&] { return !mWork.empty(); });
                work = std::move(mWork.front());
                mWork.pop_front();
            }
            // Runs with the lock released, so the work itself may call run() without a deadlock.
            work();
        }
    });
    // Set before instance() first returns, so isCurrent() reads it without the lock.
    mId = worker.get_id();
    worker.detach();
}

void cGtkThread::run(std::function<void()> work) {
    std::lock_guard held(mLock);
    mWork.push_back(std::move(work));
    mQueued.notify_one();
}

}  // namespace host::webkit
