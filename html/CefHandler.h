#pragma once

#include "html/CefHandlerBase.h"
#include "html/cCEFMessageHandler.h"

#include "io/cURI.h"

#include "core/threads/cThreadBoundary.h"

#include "host/browser/CefClient.h"
#include "host/browser/CefMessageRouter.h"

#include <memory>
#include <mutex>

namespace zemUI {

class cBrowserHandler;
class cNativeHTMLPane;
struct sAuthenticationRequest;

// The browser client of one HTML pane's browser: decides which navigations
// go ahead, sends pop-ups to the desktop, carries titles, navigation state,
// load events, load errors and focus to the pane on the main thread, feeds
// the bridge (its router and message handler), and keeps the browser in the
// list of open browsers that the program's quit waits for.
//
// Counted: the library, the pane, the list of open browsers and posted
// tasks hold it. It refers to the pane only weakly; a callback for a pane
// that is gone does nothing pane-related. Callbacks run on the browser
// thread; closeBrowser on any. The lock serialises the browser's creation
// and end (router, message handler, browser) and is taken before the list's.
//
// What it puts in front of the user (CefHandlerPrompts.cpp): "Refresh" in
// the page's context menu, the sign-in dialog of an HTTP challenge and the
// program's own alert, confirm and prompt. Each runs on the main thread
// while the browser thread waits, but the prompt, which answers later.
class CefHandler final : public zemCore::CefHandlerBase,
                         public CefClient,
                         public CefContextMenuHandler,
                         public CefDisplayHandler,
                         public CefLifeSpanHandler,
                         public CefLoadHandler,
                         public CefRequestHandler,
                         public CefFocusHandler,
                         public CefCompletionCallback,
                         public CefJSDialogHandler {
public:
    // The context menu's "Refresh" (string 746): reloads ignoring the cache.
    static constexpr int kRefreshCommand = 26500;

    explicit CefHandler(const std::shared_ptr<cNativeHTMLPane>& pane);
    ~CefHandler() override;

    // Stops the load and closes the browser; on the browser thread, posted
    // there from elsewhere.
    void closeBrowser(bool force);
    // Null until OnAfterCreated and again after OnBeforeClose. Any thread.
    CefRefPtr<CefBrowser> getBrowser() const;

    // CefClient.
    CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    CefRefPtr<CefFocusHandler> GetFocusHandler() override { return this; }
    CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) override;

    // CefContextMenuHandler: page and frame menus get a separator (when
    // they hold items) and "Refresh"; other menus stay as they are.
    void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) override;
    bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                              CefRefPtr<CefContextMenuParams> params, int commandId, EventFlags eventFlags) override;

    // CefDisplayHandler.
    void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override;

    // CefLifeSpanHandler.
    bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int popupId,
                       const CefString& targetUrl, const CefString& targetFrameName,
                       WindowOpenDisposition targetDisposition, bool userGesture,
                       const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo, CefRefPtr<CefClient>& client,
                       CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue>& extraInfo,
                       bool* noJavascriptAccess) override;
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
    bool DoClose(CefRefPtr<CefBrowser> browser) override;
    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

    // CefLoadHandler.
    void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                              bool canGoForward) override;
    void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                     TransitionType transitionType) override;
    void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override;
    void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                     const CefString& errorText, const CefString& failedUrl) override;

    // CefRequestHandler.
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                        bool userGesture, bool isRedirect) override;
    bool OnCertificateError(CefRefPtr<CefBrowser> browser, ErrorCode certError, const CefString& requestUrl,
                            CefRefPtr<CefSSLInfo> sslInfo, CefRefPtr<CefCallback> callback) override;
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status, int errorCode,
                                   const CefString& errorString) override;
    // Only the schemes "basic", "digest" and "negotiate" (as written) are
    // asked; the question goes to showAuthenticationDialog on the browser
    // thread, at once or in a task posted there. False for any other scheme.
    bool GetAuthCredentials(CefRefPtr<CefBrowser> browser, const CefString& originUrl, bool isProxy,
                            const CefString& host, int port, const CefString& realm, const CefString& scheme,
                            CefRefPtr<CefAuthCallback> callback) override;

    // The dialog step of a sign-in question, on the browser thread: the
    // installed cAuthenticationDialogRunner asks the user on the main thread
    // over the pane's window (strings 940 and 941 with the host for
    // "<SITE>"; its left edge 200 logical pixels left of the pane's centre,
    // its top at the pane's); OK gives the two texts, anything else (no pane,
    // no runner, Cancel) cancels. The request is gone afterwards.
    void showAuthenticationDialog(std::unique_ptr<sAuthenticationRequest> request);

    // CefJSDialogHandler: with the pane in a top-level container, alert (a
    // warning with OK) and confirm (OK and Cancel) as option panes titled
    // with the asking frame's host (the main frame's when the origin has
    // none), prompt as a text dialog answering through its completion;
    // other types, or no container: suppressed, false.
    bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& originUrl, JSDialogType dialogType,
                    const CefString& messageText, const CefString& defaultPromptText,
                    CefRefPtr<CefJSDialogCallback> callback, bool& suppressMessage) override;

    // CefFocusHandler.
    void OnGotFocus(CefRefPtr<CefBrowser> browser) override;

    // CefCompletionCallback: the credentials' clearing needs no follow-up.
    void OnComplete() override {}

private:
    // The router as it is now, taken under the lock; null outside the
    // browser's life. The caller uses it outside the lock.
    CefRefPtr<CefMessageRouterBrowserSide> getRouter() const;

    std::weak_ptr<cNativeHTMLPane> mPane;
    // The page being left by the main frame's latest navigation that went
    // ahead. Browser thread.
    zemIO::cURI mNavigationURL;
    zemCore::cThreadBoundary mBoundary;
    mutable std::mutex mLock;  // guards the five below
    // A close asked for before the browser existed.
    enum class PendingClose { None, Normal, Forced };
    PendingClose mPendingClose = PendingClose::None;
    CefRefPtr<CefMessageRouterBrowserSide> mRouter;
    std::unique_ptr<cCEFMessageHandler> mMessageHandler;
    CefRefPtr<CefBrowser> mBrowser;
    // This handler's entry in the list of open browsers, which owns it.
    std::weak_ptr<cBrowserHandler> mOpenEntry;

    IMPLEMENT_REFCOUNTING(CefHandler);
};

}  // namespace zemUI
