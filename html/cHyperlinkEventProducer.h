#pragma once

#include "html/cHyperlinkEvent.h"

#include "core/EventBase.h"

namespace zemUI {

// The page events an HTML pane's owner listens to, fired on the main thread
// by the pane's peer (cNativeHyperlinkEventProducer). While link events are
// disabled only allLinkEvent fires: asked events answer 0 and load errors
// an empty address. A base of the HTML pane; main thread only.
class cHyperlinkEventProducer {
public:
    cHyperlinkEventProducer() = default;
    cHyperlinkEventProducer(const cHyperlinkEventProducer&) = delete;
    cHyperlinkEventProducer& operator=(const cHyperlinkEventProducer&) = delete;
    virtual ~cHyperlinkEventProducer() = default;

    // Asked events (types 0 and 2): listeners in turn until one sets an action.
    zemCore::EventBase<const cHyperlinkEvent&, HyperlinkEventAction&> linkActionEvent;
    // Told events (types 1 and 3), while link events are enabled.
    zemCore::EventBase<const cHyperlinkEvent&> linkEvent;
    // Load and certificate errors; a listener may set a replacement address.
    zemCore::EventBase<const zemIO::cURI&, HyperlinkErrorType, zemIO::cURI&> loadErrorEvent;
    // New-window questions; the embedded browser's pane asks through the
    // pane's newWindowRequested instead.
    zemCore::EventBase<const zemIO::cURI&, HyperlinkNewWindowAction&> newWindowEvent;
    // Told events, always.
    zemCore::EventBase<const cHyperlinkEvent&> allLinkEvent;

    bool areLinkEventsEnabled() const { return mLinkEventsEnabled; }
    void setLinkEventsEnabled(bool enabled) { mLinkEventsEnabled = enabled; }

    // The replacement the first listener that gives one names; empty when
    // none does or link events are disabled.
    zemIO::cURI fireLoadError(const zemIO::cURI& failed, HyperlinkErrorType errorType);

private:
    bool mLinkEventsEnabled = true;
};

}  // namespace zemUI
