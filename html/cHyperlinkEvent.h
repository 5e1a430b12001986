#pragma once

#include "io/cURI.h"

#include <memory>

namespace zemUI {

// A listener's answer to an asked event: 0 no decision (the next listener
// is asked), any other value ends the asking; 1 the owner takes the link
// over and the browser does not navigate.
using HyperlinkEventAction = int;
// 0 a page failed to load, 1 a certificate was refused.
using HyperlinkErrorType = int;
// The answer type of the new-window question.
using HyperlinkNewWindowAction = int;

// The link element of an event: the address being followed.
class cHTMLAnchor {
public:
    explicit cHTMLAnchor(zemIO::cURI uri) : mUri(std::move(uri)) {}
    virtual ~cHTMLAnchor() = default;

    const zemIO::cURI& getURI() const { return mUri; }

private:
    zemIO::cURI mUri;
};

// What happened in an HTML pane's page. Types: 0 a link is activated (before
// a main-frame navigation, the present page's address, the target in the
// anchor; asked), 1 a main-frame load finished (told), 2 the present page
// is about to be left (asked), 3 a main-frame load started, with the
// address of the page that was left (told). The second address is never
// set: it is always empty.
class cHyperlinkEvent {
public:
    cHyperlinkEvent(int type, const zemIO::cURI& uri, std::shared_ptr<cHTMLAnchor> anchor)
        : mUri(uri), mType(type), mAnchor(std::move(anchor)) {}
    virtual ~cHyperlinkEvent() = default;

    int getType() const { return mType; }
    const zemIO::cURI& getURI() const { return mUri; }
    const zemIO::cURI& getSecondURI() const { return mSecondUri; }
    const std::shared_ptr<cHTMLAnchor>& getAnchor() const { return mAnchor; }

private:
    zemIO::cURI mUri;
    int mType;
    zemIO::cURI mSecondUri;
    std::shared_ptr<cHTMLAnchor> mAnchor;
};

}  // namespace zemUI
