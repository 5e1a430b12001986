#pragma once

#include "host/browser/CefClient.h"

#include <string>
#include <utility>
#include <vector>

typedef struct _WebKitAuthenticationRequest WebKitAuthenticationRequest;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitHitTestResult WebKitHitTestResult;

namespace host::webkit {

// The small objects a browser hands its client with a callback, over what
// WebKit gave the signal. Browser thread, but for the answers, which come
// from any thread.

// A navigation's request: its address.
CefRefPtr<CefRequest> makeRequest(std::string url);
// The answer to a certificate error: the layer refuses every one, whatever
// the client answers, so the answer changes nothing.
CefRefPtr<CefCallback> makeRefusedCertificate();
// Keeps the sign-in request until answered: with the credentials for the
// session, or with none (also when dropped unanswered), so that the
// server's refusal is what loads.
CefRefPtr<CefAuthCallback> makeAuthCallback(WebKitAuthenticationRequest* request);
// Keeps the page's alert, confirm or prompt until answered (dropped
// unanswered: as cancelled), then closes it on the browser thread.
CefRefPtr<CefJSDialogCallback> makeDialogCallback(WebKitScriptDialog* dialog);
// What was clicked, as the CM_TYPEFLAG values.
CefRefPtr<CefContextMenuParams> makeMenuParams(WebKitHitTestResult* hit);

// The items the client adds to WebKit's own menu, appended after it.
class cMenuModel final : public CefMenuModel {
public:
    explicit cMenuModel(std::size_t existing) : mExisting(existing) {}
    std::size_t GetCount() override { return mExisting + items.size(); }
    bool AddSeparator() override {
        items.emplace_back(-1, std::string());
        return true;
    }
    bool AddItem(int commandId, const CefString& label) override {
        items.emplace_back(commandId, label.ToString());
        return true;
    }

    std::vector<std::pair<int, std::string>> items;  // command id (-1: a separator), label

private:
    const std::size_t mExisting;
    IMPLEMENT_REFCOUNTING(cMenuModel);
};

}  // namespace host::webkit
