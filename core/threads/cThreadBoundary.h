#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace zemCore {

// Runs calls on the main thread for code on any thread: at once when the
// caller is the main thread, otherwise carried there as an event through the
// application (posted: the caller goes on; sent: the caller waits until the
// call has run). Calls posted from one thread run in posting order, one at a
// time.
//
// Usually a member of an object of the main thread; destroying the boundary
// drops its calls that have not run yet. The main thread must never wait for
// a thread that is inside send.
class cThreadBoundary {
public:
    using Function = std::function<void()>;

    cThreadBoundary();
    cThreadBoundary(const cThreadBoundary&) = delete;
    cThreadBoundary& operator=(const cThreadBoundary&) = delete;
    ~cThreadBoundary();

    // On the main thread the call runs at once, with or without an
    // application. From another thread: false when the call will not run
    // (no application; for send, the message window went before it ran).
    // Before the message window exists a call from another thread throws
    // cExceptionBase and does not run.
    bool post(Function function);
    bool send(Function function);

private:
    class cThreadBoundaryEvent;
    class cThreadBoundaryListener;

    bool call(Function function, bool wait);

    // Tags this boundary's events. Unlike the object's address it is never
    // given to another boundary, so a boundary made where a destroyed one
    // lived cannot run the calls that one left behind.
    const std::uint64_t mTag;
    std::once_flag mListenerMade;
    // Made on the first call from another thread; the application holds it weakly.
    std::shared_ptr<cThreadBoundaryListener> mListener;
};

}  // namespace zemCore
