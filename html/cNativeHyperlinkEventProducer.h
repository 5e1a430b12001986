#pragma once

#include "html/cHyperlinkEventProducer.h"

#include <memory>

namespace zemUI {

// The peer's half of the page events: the browser client calls it from the
// browser's thread, and each call crosses to the main thread, fires the
// component's events there and brings the listeners' answer back (the
// caller waits). It also keeps whether a page is loaded: set by a finished
// load before the listeners hear of it, cleared by a page-leaving event
// that no listener took over. A component that is gone answers nothing
// (action 0, an empty address). A base of the HTML pane's peer.
class cNativeHyperlinkEventProducer {
public:
    explicit cNativeHyperlinkEventProducer(std::weak_ptr<cHyperlinkEventProducer> producer)
        : mProducer(std::move(producer)) {}
    cNativeHyperlinkEventProducer(const cNativeHyperlinkEventProducer&) = delete;
    cNativeHyperlinkEventProducer& operator=(const cNativeHyperlinkEventProducer&) = delete;
    virtual ~cNativeHyperlinkEventProducer() = default;

    // Main thread.
    virtual void setPageLoaded(bool loaded) { mPageLoaded = loaded; }
    bool isPageLoaded() const { return mPageLoaded; }

    // Any thread.
    HyperlinkEventAction fireLinkAction(int type, const zemIO::cURI& uri, std::shared_ptr<cHTMLAnchor> anchor);
    void fireLinkEvent(int type, const zemIO::cURI& uri, std::shared_ptr<cHTMLAnchor> anchor);
    zemIO::cURI fireLoadError(const zemIO::cURI& failed, HyperlinkErrorType errorType);

private:
    std::weak_ptr<cHyperlinkEventProducer> mProducer;
    bool mPageLoaded = false;
};

}  // namespace zemUI
