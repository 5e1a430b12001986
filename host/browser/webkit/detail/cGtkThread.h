#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace host::webkit {

// The process's one thread for GTK and WebKit. WebKit binds itself to the
// first thread that uses it, for the life of the process, so an engine
// started after another must run on the same thread: it stays, idle between
// engines, and runs each engine's whole run (its GTK main loop) in turn.
// Never ended: it may be inside GTK when the process exits.
class cGtkThread {
public:
    static cGtkThread& instance();

    // Runs the work on the thread, after what it runs now; any thread.
    void run(std::function<void()> work);
    [[nodiscard]] bool isCurrent() const { return std::this_thread::get_id() == mId; }

private:
    cGtkThread();

    std::mutex mLock;
    std::condition_variable mQueued;
    std::deque<std::function<void()>> mWork;
    std::thread::id mId;
};

}  // namespace host::webkit
