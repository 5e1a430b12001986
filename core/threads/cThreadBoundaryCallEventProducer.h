#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zemCore {

class cThreadBoundaryCallListener;

// Base of everything carried to the main thread. Held by shared pointers from
// creation until its delivery is over.
//
// An event goes to every listener of the producer, or, when made for one
// addressee, to that listener alone: it then reaches its listener without
// passing all the others, however many there are.
class cThreadBoundaryCallEvent {
public:
    cThreadBoundaryCallEvent() = default;
    explicit cThreadBoundaryCallEvent(std::weak_ptr<cThreadBoundaryCallListener> addressee)
        : mAddressee(std::move(addressee)), mAddressed(true) {}
    virtual ~cThreadBoundaryCallEvent() = default;

    bool isAddressed() const { return mAddressed; }
    const std::weak_ptr<cThreadBoundaryCallListener>& addressee() const { return mAddressee; }

private:
    std::weak_ptr<cThreadBoundaryCallListener> mAddressee;
    bool mAddressed = false;
};

// Receives, on the main thread, every event that reaches its producer but
// those addressed to another listener; it picks out the ones it made and
// ignores the rest.
class cThreadBoundaryCallListener {
public:
    virtual void handleEvent(std::shared_ptr<cThreadBoundaryCallEvent> event) = 0;
    virtual ~cThreadBoundaryCallListener() = default;
};

// Carries events from any thread to the main thread and hands each one to
// every registered listener there, or an addressed one to its addressee. The
// application is one; other components may register listeners and events
// with it the same way.
//
// The list holds listeners weakly, in order of registration; its lock is held
// only while the list changes or is copied, never while a listener runs, so a
// listener may add or remove listeners during a dispatch (the change counts
// from the next event).
class cThreadBoundaryCallEventProducer {
public:
    cThreadBoundaryCallEventProducer() = default;
    cThreadBoundaryCallEventProducer(const cThreadBoundaryCallEventProducer&) = delete;
    cThreadBoundaryCallEventProducer& operator=(const cThreadBoundaryCallEventProducer&) = delete;
    virtual ~cThreadBoundaryCallEventProducer() = default;

    // Appends the listener without a duplicate test; null is ignored. Any thread.
    void addListener(const std::shared_ptr<cThreadBoundaryCallListener>& listener);
    // Drops every entry of that listener, without a pass over the others:
    // destroying many boundaries stays linear, and dispatch is not held up
    // meanwhile. Entries whose listener no longer exists go when a dispatch
    // meets them. Any thread.
    void removeListener(const std::shared_ptr<cThreadBoundaryCallListener>& listener);

    // Hands the event to the native application's message window, which sends
    // it (wait: returns once the main thread has dispatched it) or posts it.
    // Throws cExceptionBase when there is no message window yet; false when
    // a sent event did not run because the window went during the wait. Any
    // thread.
    bool postEvent(std::shared_ptr<cThreadBoundaryCallEvent> event, bool wait);

    // Gives the event to each listener that still exists, oldest registration
    // first; an addressed event only to its addressee, when that still exists
    // and is registered here. Main thread only: the message window calls it.
    // Exceptions of a listener leave it; the listeners after it are not
    // called.
    void dispatchEvent(const std::shared_ptr<cThreadBoundaryCallEvent>& event);

private:
    using cListenerEntry = std::weak_ptr<cThreadBoundaryCallListener>;

    // Drops the entry under the key from both maps. Needs the lock.
    void forgetEntry(std::uint64_t key);

    std::mutex mListenersLock;
    std::uint64_t mLastKey = 0;
    // Every entry by a key that grows with each registration, so that the
    // map's order is the registration order.
    std::map<std::uint64_t, cListenerEntry> mListeners;
    // Each registered listener's keys, by owner, so that an addressed event
    // finds its listener, and a removal its entries, without a pass over
    // the list.
    std::map<cListenerEntry, std::vector<std::uint64_t>, std::owner_less<>> mRegistered;
};

}  // namespace zemCore
