/*
 * Stores the address and navigation handler for a pane whose peer may not exist yet, and passes
 * loads and reloads to the peer once there is one.
 */
#include "html/cHTMLPane.h"

#include "html/cNativeHTMLPane.h"

namespace zemUI {

cHTMLPane::cHTMLPane(bool peerFlag) : cComponent(false), mPeerFlag(peerFlag) {}

cHTMLPane::~cHTMLPane() = default;

std::shared_ptr<cNativeComponent> cHTMLPane::createPeer() {
    return std::make_shared<cNativeHTMLPane>(std::static_pointer_cast<cHTMLPane>(shared_from_this()));
}

void cHTMLPane::ensurePeer() {
    cComponent::ensurePeer();
    const auto peer = getPeer();
    if (!peer)
        return;
    peer->setPeerFlag(mPeerFlag);
    // The handler is settled before the address is loaded, so the first load already finds one; a
    // handler set earlier by the owner is kept.
    if (!mNavigationHandler)
        setNavigationHandler(std::static_pointer_cast<cNavigationHandler>(peer));
    if (!mUrl.isEmpty())
        peer->loadURL(mUrl);
}

void cHTMLPane::setNavigationHandler(std::shared_ptr<cNavigationHandler> handler) {
    if (handler == mNavigationHandler)
        return;
    // The new handler is in place before the event fires, so listeners that call
    // getNavigationHandler already see it.
    auto previous = std::exchange(mNavigationHandler, handler);
    navigationHandlerChanged.fire(std::move(handler), std::move(previous));
}

void cHTMLPane::loadURL(const zemIO::cURI& uri) {
    // With a peer, mUrl is left unchanged and getURL asks the peer instead.
    if (const auto peer = getPeer())
        peer->loadURL(uri);
    else
        mUrl = uri;
}

zemIO::cURI cHTMLPane::getURL() const {
    const auto peer = getPeer();
    return peer ? peer->getURL() : mUrl;
}

void cHTMLPane::reload() {
    if (const auto peer = getPeer())
        peer->reload(false);
}

std::shared_ptr<cNativeHTMLPane> cHTMLPane::getPeer() const {
    return std::dynamic_pointer_cast<cNativeHTMLPane>(cComponent::getPeer());
}

}  // namespace zemUI
