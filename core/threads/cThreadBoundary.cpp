/*
 * Wraps a function in an event for the boundary's own listener and lets the application carry it
 * to the main thread, where the listener checks the tag and runs it. The event holds the listener
 * weakly, so calls still waiting when the boundary goes find nobody to run them. A call made on
 * the main thread skips this path.
 */
#include "core/threads/cThreadBoundary.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/threads/cThreadBoundaryCallEventProducer.h"

#include <atomic>
#include <utility>

namespace zemCore {

class cThreadBoundary::cThreadBoundaryEvent : public cThreadBoundaryCallEvent {
public:
    cThreadBoundaryEvent(std::uint64_t boundary, std::weak_ptr<cThreadBoundaryCallListener> listener, Function function)
        : cThreadBoundaryCallEvent(std::move(listener)), mBoundary(boundary), mFunction(std::move(function)) {}

    std::uint64_t boundary() const { return mBoundary; }
    void run() const { mFunction(); }

private:
    const std::uint64_t mBoundary;
    const Function mFunction;
};

class cThreadBoundary::cThreadBoundaryListener : public cThreadBoundaryCallListener {
public:
    explicit cThreadBoundaryListener(std::uint64_t boundary) : mBoundary(boundary) {}

    // Its boundary's calls are addressed to it alone; the tag keeps any other
    // event that reaches it from running.
    void handleEvent(std::shared_ptr<cThreadBoundaryCallEvent> event) override {
        const auto* call = dynamic_cast<const cThreadBoundaryEvent*>(event.get());
        if (call != nullptr && call->boundary() == mBoundary)
            call->run();
    }

private:
    const std::uint64_t mBoundary;
};

namespace {

std::uint64_t newBoundaryTag() {
    // The first boundary gets 1, the next 2; the atomic increment keeps tags distinct when
    // boundaries are made on several threads.
    static std::atomic<std::uint64_t> lastTag{0};
    return ++lastTag;
}

}  // namespace

cThreadBoundary::cThreadBoundary() : mTag(newBoundaryTag()) {}

cThreadBoundary::~cThreadBoundary() {
    if (!mListener)
        return;
    if (auto* application = cApplication::instance())
        application->removeListener(mListener);
}

bool cThreadBoundary::post(Function function) {
    return call(std::move(function), false);
}

bool cThreadBoundary::send(Function function) {
    return call(std::move(function), true);
}

bool cThreadBoundary::call(Function function, bool wait) {
    // Runs ahead of calls that other threads have posted and the main thread has not reached yet.
    if (isMainThread()) {
        function();
        return true;
    }
    auto* application = cApplication::instance();
    // Tested before call_once, so that a call without an application leaves the registration to a
    // later one.
    if (application == nullptr)
        return false;
    // Threads racing for the first call wait here until the listener is registered; an event
    // dispatched earlier would find no registered addressee and be dropped.
    std::call_once(mListenerMade, [&] {
        mListener = std::make_shared<cThreadBoundaryListener>(mTag);
        application->addListener(mListener);
    });
    return application->postEvent(std::make_shared<cThreadBoundaryEvent>(mTag, mListener, std::move(function)), wait);
}

}  // namespace zemCore
