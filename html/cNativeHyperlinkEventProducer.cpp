/*
 * Carries page events from the calling thread to the main thread and, for questions, brings the
 * answer back. Each method does its work in a lambda that captures its locals by reference, which
 * is valid only because onMainThread returns after the work has run. The component is locked
 * inside that lambda, so it stays alive while its listeners are called.
 */
#include "html/cNativeHyperlinkEventProducer.h"

#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"

#include <functional>

namespace zemUI {

namespace {

// Runs the work on the main thread, waiting for it from elsewhere through a
// boundary of its own, which goes (with its listener) once the call is over.
void onMainThread(const std::function<void()>& work) {
    if (zemCore::isMainThread()) {
        work();
        return;
    }
    zemCore::cThreadBoundary boundary;
    boundary.send(work);
}

}  // namespace

HyperlinkEventAction cNativeHyperlinkEventProducer::fireLinkAction(int type, const zemIO::cURI& uri,
                                                                   std::shared_ptr<cHTMLAnchor> anchor) {
    HyperlinkEventAction action = 0;
    onMainThread([&] {
        const auto producer = mProducer.lock();
        if (!producer)
            return;
        const cHyperlinkEvent event(type, uri, anchor);
        // With link events disabled the action stays 0, and a type 2 event still goes on to clear
        // the loaded state.
        if (producer->areLinkEventsEnabled())
            producer->linkActionEvent.fireWhile([&] { return action == 0; }, event, action);
        // Only 1 keeps the present page: an action of 2 also ends the asking, yet a type 2 event
        // then still marks the page as not loaded.
        if (action == 1)
            return;
        if (type == 2)
            setPageLoaded(false);
    });
    return action;
}

void cNativeHyperlinkEventProducer::fireLinkEvent(int type, const zemIO::cURI& uri,
                                                  std::shared_ptr<cHTMLAnchor> anchor) {
    onMainThread([&] {
        const auto producer = mProducer.lock();
        if (!producer)
            return;
        if (type == 1)
            setPageLoaded(true);
        const cHyperlinkEvent event(type, uri, anchor);
        producer->allLinkEvent.fire(event);
        if (producer->areLinkEventsEnabled())
            producer->linkEvent.fire(event);
    });
}

zemIO::cURI cNativeHyperlinkEventProducer::fireLoadError(const zemIO::cURI& failed, HyperlinkErrorType errorType) {
    zemIO::cURI replacement;
    onMainThread([&] {
        if (const auto producer = mProducer.lock())
            replacement = producer->fireLoadError(failed, errorType);
    });
    return replacement;
}

}  // namespace zemUI
