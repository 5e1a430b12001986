#pragma once

#include "host/process/threads.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace host::detail {

// A thread with a message queue of the window system, running tasks in the
// order posted between the messages of its windows (so windows made on it
// get their messages, and sends to them from other threads are taken while
// it is idle). Owned by its engine; post and isCurrent from any thread.
class cBrowserThread {
public:
    explicit cBrowserThread(std::string name);
    cBrowserThread(const cBrowserThread&) = delete;
    cBrowserThread& operator=(const cBrowserThread&) = delete;
    // Stops it when still running.
    ~cBrowserThread();

    // False once stopping (the task is dropped).
    bool post(std::function<void()> task);
    bool isCurrent() const { return currentThreadId() == mThreadId; }

    // Runs `last` on the thread, then ends it: tasks posted meanwhile are
    // dropped (outside the lock, on the calling thread). Not from the thread
    // itself.
    void stop(std::function<void()> last);

private:
    void run(std::string name);

    std::mutex mLock;
    std::deque<std::function<void()>> mTasks;
    bool mStopping = false;
    ThreadId mThreadId = 0;
    std::thread mThread;
};

}  // namespace host::detail
