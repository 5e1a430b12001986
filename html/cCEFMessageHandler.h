#pragma once

#include "host/browser/CefMessageRouter.h"

#include <memory>

namespace zemUI {

class cNativeHTMLPane;

// The browser side of the bridge for one browser: a page's query names a
// function of the pane's table with its arguments ({"name", "args"} as
// JSON). On the browser thread the query is read and the calling frame's
// own address taken (the frame's, not the main document's); the query is
// then taken and handed to the main thread, where the table decides and the
// function runs, so the table and the functions are only ever touched
// there and the browser thread never waits for it.
//
// Answers: the result's compact JSON text ("null" for a null result), or
// Failure(0, error text) when the function set one, and Failure(0, a text
// naming the function and what it threw) when it threw, which the log tells
// too: the program goes on. A query the table does
// not admit, from a pane that is gone, or that is no JSON, gets the router's
// own answer to a query nobody takes: Failure(-1, "The query has been
// canceled"). Made and used on the browser thread by the browser client.
class cCEFMessageHandler final : public CefMessageRouterBrowserSide::Handler {
public:
    explicit cCEFMessageHandler(std::weak_ptr<cNativeHTMLPane> pane) : mPane(std::move(pane)) {}

    bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, std::int64_t queryId,
                 const CefString& request, bool persistent,
                 CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) override;
    // Binary requests are no bridge call.
    bool OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, std::int64_t queryId,
                 CefRefPtr<const CefBinaryBuffer> request, bool persistent,
                 CefRefPtr<CefMessageRouterBrowserSide::Callback> callback) override {
        return false;
    }

private:
    std::weak_ptr<cNativeHTMLPane> mPane;
};

}  // namespace zemUI
