#pragma once

#include "host/browser/CefClient.h"

namespace zemUI {

// One pending HTTP sign-in question of a page: what the library asked and
// the callback that takes the answer. It has one owner at a time and is
// never copied; it gets exactly one answer: answer or cancel, else its
// destruction cancels it (a task carrying it that the library drops
// unrun, a step that fails). Any thread, one at a time.
struct sAuthenticationRequest {
    sAuthenticationRequest(CefRefPtr<CefBrowser> browserIn, bool isProxyIn, const CefString& hostIn, int portIn,
                           const CefString& realmIn, const CefString& schemeIn,
                           CefRefPtr<CefAuthCallback> callbackIn)
        : browser(std::move(browserIn)), isProxy(isProxyIn), host(hostIn), port(portIn), realm(realmIn),
          scheme(schemeIn), callback(std::move(callbackIn)) {}
    ~sAuthenticationRequest() { cancel(); }
    sAuthenticationRequest(const sAuthenticationRequest&) = delete;
    sAuthenticationRequest& operator=(const sAuthenticationRequest&) = delete;

    // Only the first answer reaches the callback.
    void answer(const CefString& username, const CefString& password) {
        if (const auto taken = takeCallback())
            taken->Continue(username, password);
    }
    void cancel() {
        if (const auto taken = takeCallback())
            taken->Cancel();
    }

    CefRefPtr<CefBrowser> browser;
    bool isProxy = false;
    CefString host;
    int port = 0;
    CefString realm;
    CefString scheme;
    CefRefPtr<CefAuthCallback> callback;

private:
    CefRefPtr<CefAuthCallback> takeCallback() {
        CefRefPtr<CefAuthCallback> taken;
        taken.swap(callback);
        return taken;
    }
};

}  // namespace zemUI
