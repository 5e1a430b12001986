#pragma once

#include "html/cHyperlinkEventProducer.h"
#include "html/cNavigationHandler.h"

#include "ui/cComponent.h"
#include "ui/cJavascriptInterface.h"

#include "io/cURI.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cNativeHTMLPane;

// A component that shows one HTML page (lessons, agreements, news) in an
// embedded browser: what its owner sets before and while the page shows
// (the address, the navigation handler, a few settings), the page events
// and the table of functions the page may call. Its peer hosts the browser.
// Held by a std::shared_ptr; main thread only.
class cHTMLPane : public cComponent, public cHyperlinkEventProducer, public cJavascriptInterface {
public:
    explicit cHTMLPane(bool peerFlag);
    ~cHTMLPane() override;

    zemCore::EventBase<std::shared_ptr<cNavigationHandler>, std::shared_ptr<cNavigationHandler>>
        navigationHandlerChanged;  // new, old
    zemCore::EventBase<bool> pageLoadedChanged;
    // A page asks for a new window: a listener that opens the address itself
    // clears the flag; otherwise the desktop opens it.
    zemCore::EventBase<const zemIO::cURI&, bool&> newWindowRequested;
    zemCore::EventBase<const zemCore::cString&> titleChanged;

    // Throws std::bad_weak_ptr when the pane is not held by a std::shared_ptr.
    std::shared_ptr<cNativeComponent> createPeer() override;
    // Makes the peer when missing, hands it the peer flag, takes its
    // navigation handler when none is set and loads the stored address.
    void ensurePeer() override;

    std::shared_ptr<cNavigationHandler> getNavigationHandler() const { return mNavigationHandler; }
    // Fires navigationHandlerChanged only for another object.
    void setNavigationHandler(std::shared_ptr<cNavigationHandler> handler);

    // Without a peer only stored, for the peer to load once made.
    void loadURL(const zemIO::cURI& uri);
    // The peer's current address; the stored one while there is no peer.
    zemIO::cURI getURL() const;
    // Through the peer's own navigation handler, keeping the cache; nothing
    // without a peer.
    void reload();

    // Null when there is no peer or it is of another kind.
    std::shared_ptr<cNativeHTMLPane> getPeer() const;

    bool getPeerFlag() const { return mPeerFlag; }
    float getScaleFactor() const { return mScaleFactor; }
    void setScaleFactor(float scaleFactor) { mScaleFactor = scaleFactor; }
    bool isVerboseNavigation() const { return mVerboseNavigation; }
    void setVerboseNavigation(bool verbose) { mVerboseNavigation = verbose; }
    // Bits of browser data to clear; 2 and 4 clear the HTTP authentication
    // credentials before the first load.
    int getUserDataClearingFlags() const { return mUserDataClearingFlags; }
    void setUserDataClearingFlags(int flags) { mUserDataClearingFlags = flags; }

private:
    const bool mPeerFlag;
    zemIO::cURI mUrl;
    std::shared_ptr<cNavigationHandler> mNavigationHandler;
    float mScaleFactor = 1.0f;
    bool mVerboseNavigation = false;
    int mUserDataClearingFlags = 0;
};

}  // namespace zemUI
