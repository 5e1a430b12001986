#include "host/browser/detail/cBrowserThread.h"

#include "host/window/messages.h"

#include <cassert>
#include <future>

namespace host::detail {

namespace {

// The thread message that says tasks are waiting.
constexpr UINT kTasksWaiting = WM_APP + 0x2A1;

}  // namespace

cBrowserThread::cBrowserThread(std::string name) {
    std::promise<ThreadId> started;
    auto startedId = started.get_future();
    mThread = std::thread([this, name = std::move(name), started = std::move(started)]() mutable {
        // The queue exists before anyone posts to it.
        MSG message;
        peekMessage(message, PM_NOREMOVE);
        started.set_value(currentThreadId());
        run(std::move(name));
    });
    mThreadId = startedId.get();
}

cBrowserThread::~cBrowserThread() {
    if (mThread.joinable())
        stop(nullptr);
}

bool cBrowserThread::post(std::function<void()> task) {
    {
        std::lock_guard held(mLock);
        if (mStopping)
            return false;
        mTasks.push_back(std::move(task));
        if (mTasks.size() > 1)
            return true;  // the message for the first one is on its way
    }
    return postThreadMessage(mThreadId, kTasksWaiting, 0, 0);
}

void cBrowserThread::stop(std::function<void()> last) {
    assert(!isCurrent() && "the browser thread cannot wait for its own end");
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard held(mLock);
        mStopping = true;
        mTasks.emplace_back([last = std::move(last)] {
            if (last)
                last();
            postQuitMessage(0);
        });
        if (mTasks.size() == 1)
            postThreadMessage(mThreadId, kTasksWaiting, 0, 0);
    }
    mThread.join();
    std::lock_guard held(mLock);
    dropped.swap(mTasks);
}

void cBrowserThread::run(std::string name) {
    setCurrentThreadName(name);
    MSG message;
    while (getMessage(message)) {
        if (message.hwnd != nullptr || message.message != kTasksWaiting) {
            dispatchMessage(message);
            continue;
        }
        // One task at a time, each taken under the lock, so that a task may
        // post more (they run in this same pass).
        while (true) {
            std::function<void()> task;
            {
                std::lock_guard held(mLock);
                if (mTasks.empty())
                    break;
                task = std::move(mTasks.front());
                mTasks.pop_front();
            }
            task();
        }
    }
}

}  // namespace host::detail
