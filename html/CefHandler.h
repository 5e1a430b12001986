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
