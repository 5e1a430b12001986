/*
 * Keeps weak listeners in two maps under one lock, by registration key and by owner, and delivers
 * events on the main thread from copies taken under that lock. postEvent hands an event to the
 * native application; dispatchEvent is the other end of that trip. The maps must change together:
 * a key in one has its counterpart in the other.
 */
#include "core/threads/cThreadBoundaryCallEventProducer.h"

#include "core/threads/MainThread.h"
#include "core/cExceptionBase.h"
#include "core/cNativeApplicationBase.h"

#include <cassert>
#include <utility>

namespace zemCore {

void cThreadBoundaryCallEventProducer::addListener(const std::shared_ptr<cThreadBoundaryCallListener>& listener) {
    if (!listener)
        return;
    std::lock_guard held(mListenersLock);
    const std::uint64_t key = ++mLastKey;
    mListeners.emplace(key, listener);
    // Registered twice, say under keys 1 and 3, a listener gets an unaddressed event twice and an
    // addressed one once; removal drops both keys.
    mRegistered[listener].push_back(key);
}

void cThreadBoundaryCallEventProducer::removeListener(const std::shared_ptr<cThreadBoundaryCallListener>& listener) {
    std::lock_guard held(mListenersLock);
    // Found by owner: an entry of a destroyed listener can no longer be
    // locked, yet still names the same object.
    const auto found = mRegistered.find(cListenerEntry(listener));
    if (found == mRegistered.end())
        return;
    for (const std::uint64_t key : found->second)
        mListeners.erase(key);
    mRegistered.erase(found);
}

// Tolerates a key that is gone already, since a removal can come between the dispatch's copy and
// its clean-up.
void cThreadBoundaryCallEventProducer::forgetEntry(std::uint64_t key) {
    const auto entry = mListeners.find(key);
    if (entry == mListeners.end())
        return;
    // The entry is the search key here, so it is erased from mListeners last.
    if (const auto found = mRegistered.find(entry->second); found != mRegistered.end()) {
        std::erase(found->second, key);
        if (found->second.empty())
            mRegistered.erase(found);
    }
    mListeners.erase(entry);
}

bool cThreadBoundaryCallEventProducer::postEvent(std::shared_ptr<cThreadBoundaryCallEvent> event, bool wait) {
    cNativeApplicationBase* native = cNativeApplicationBase::getInstance();
    if (native == nullptr)
        throw cExceptionBase(cString("No native application exists to carry the call to the main thread."));
    return native->postEvent(std::move(event), wait);
}

void cThreadBoundaryCallEventProducer::dispatchEvent(const std::shared_ptr<cThreadBoundaryCallEvent>& event) {
    assert(isMainThread() && "boundary calls are dispatched by the main thread's message window");
    if (event->isAddressed()) {
        std::shared_ptr<cThreadBoundaryCallListener> listener;
        {
            std::lock_guard held(mListenersLock);
            // A listener that is alive but has been removed gets nothing.
            if (mRegistered.contains(event->addressee()))
                listener = event->addressee().lock();
        }
        if (listener)
            listener->handleEvent(event);
        return;
    }
    std::vector<std::pair<std::uint64_t, cListenerEntry>> listeners;
    {
        std::lock_guard held(mListenersLock);
        // A listener removed during this dispatch still gets the event if it is alive when its
        // turn comes.
        listeners.assign(mListeners.begin(), mListeners.end());
    }
    std::vector<std::uint64_t> gone;
    for (const auto& [key, entry] : listeners) {
        if (const auto listener = entry.lock())
            listener->handleEvent(event);
        else
            gone.push_back(key);
    }
    if (gone.empty())
        return;
    std::lock_guard held(mListenersLock);
    for (const std::uint64_t key : gone)
        forgetEntry(key);
}

}  // namespace zemCore
