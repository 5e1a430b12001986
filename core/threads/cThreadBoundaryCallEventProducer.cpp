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
    mListeners.push_back(listener);
    mRegistered.insert(listener);
}

void cThreadBoundaryCallEventProducer::removeListener(const std::shared_ptr<cThreadBoundaryCallListener>& listener) {
    std::lock_guard held(mListenersLock);
    std::erase_if(mListeners, [&](const cListenerEntry& entry) {
        // Compared by owner: an entry of a destroyed listener can no longer be
        // locked, yet still names the same object.
        const bool same = !entry.owner_before(listener) && !listener.owner_before(entry);
        if (!same && !entry.expired())
            return false;
        // Every entry of that listener goes in this pass.
        if (const auto found = mRegistered.find(entry); found != mRegistered.end())
            mRegistered.erase(found);
        return true;
    });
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
            if (mRegistered.contains(event->addressee()))
                listener = event->addressee().lock();
        }
        if (listener)
            listener->handleEvent(event);
        return;
    }
    std::vector<cListenerEntry> listeners;
    {
        std::lock_guard held(mListenersLock);
        listeners = mListeners;
    }
    for (const auto& entry : listeners)
        if (const auto listener = entry.lock())
            listener->handleEvent(event);
}

}  // namespace zemCore
