#pragma once

#include "host/browser/CefBrowser.h"

#include <vector>

// The browser client and its handler interfaces, under the library's names.
// Every callback runs on the browser thread. An operation a client does not
// override keeps the library's default: nothing done, nothing taken over.

class CefContextMenuParams : public virtual CefBaseRefCounted {
public:
    // A combination of the CM_TYPEFLAG values: what was clicked.
    virtual int GetTypeFlags() = 0;
};

// The entries of a context menu, which a handler may extend before it shows.
class CefMenuModel : public virtual CefBaseRefCounted {
public:
    virtual std::size_t GetCount() = 0;
    virtual bool AddSeparator() = 0;
    virtual bool AddItem(int commandId, const CefString& label) = 0;
};

class CefAuthCallback : public virtual CefBaseRefCounted {
public:
    virtual void Continue(const CefString& username, const CefString& password) = 0;
    virtual void Cancel() = 0;
};

class CefJSDialogCallback : public virtual CefBaseRefCounted {
public:
    virtual void Continue(bool success, const CefString& userInput) = 0;
};

class CefContextMenuHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                     CefRefPtr<CefContextMenuParams> params, CefRefPtr<CefMenuModel> model) {}
    // True when the handler performed the command; otherwise the library does.
    virtual bool OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                      CefRefPtr<CefContextMenuParams> params, int commandId, EventFlags eventFlags) {
        return false;
    }
};

class CefDisplayHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {}
};

class CefLifeSpanHandler : public virtual CefBaseRefCounted {
public:
    // True cancels the pop-up window.
    virtual bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int popupId,
                               const CefString& targetUrl, const CefString& targetFrameName,
                               WindowOpenDisposition targetDisposition, bool userGesture,
                               const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                               CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                               CefRefPtr<CefDictionaryValue>& extraInfo, bool* noJavascriptAccess) {
        return false;
    }
    virtual void OnAfterCreated(CefRefPtr<CefBrowser> browser) {}
    // False lets the library close the browser's window itself; true means
    // the client destroys it (the browser then ends with its window).
    virtual bool DoClose(CefRefPtr<CefBrowser> browser) { return false; }
    // The last callback of a browser: nothing reaches the client after it.
    virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) {}
};

class CefLoadHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                                      bool canGoForward) {}
    virtual void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             TransitionType transitionType) {}
    virtual void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {}
    virtual void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                             const CefString& errorText, const CefString& failedUrl) {}
};

class CefRequestHandler : public virtual CefBaseRefCounted {
public:
    // True cancels the navigation.
    virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefRequest> request, bool userGesture, bool isRedirect) {
        return false;
    }
    // True when the callback will be answered (now or later); false gives
    // the server no credentials.
    virtual bool GetAuthCredentials(CefRefPtr<CefBrowser> browser, const CefString& originUrl, bool isProxy,
                                    const CefString& host, int port, const CefString& realm,
                                    const CefString& scheme, CefRefPtr<CefAuthCallback> callback) {
        return false;
    }
    // True when the callback decides; false refuses the request.
    virtual bool OnCertificateError(CefRefPtr<CefBrowser> browser, ErrorCode certError,
                                    const CefString& requestUrl, CefRefPtr<CefSSLInfo> sslInfo,
                                    CefRefPtr<CefCallback> callback) {
        return false;
    }
    virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status, int errorCode,
                                           const CefString& errorString) {}
};

class CefFocusHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnGotFocus(CefRefPtr<CefBrowser> browser) {}
};

class CefJSDialogHandler : public virtual CefBaseRefCounted {
public:
    // True when the client shows the dialog and answers the callback; false
    // with suppressMessage set answers the page at once (as cancelled),
    // false without it leaves the dialog to the library.
    virtual bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& originUrl, JSDialogType dialogType,
                            const CefString& messageText, const CefString& defaultPromptText,
                            CefRefPtr<CefJSDialogCallback> callback, bool& suppressMessage) {
        return false;
    }
};

class CefClient : public virtual CefBaseRefCounted {
public:
    virtual CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() { return nullptr; }
    virtual CefRefPtr<CefDisplayHandler> GetDisplayHandler() { return nullptr; }
    virtual CefRefPtr<CefFocusHandler> GetFocusHandler() { return nullptr; }
    virtual CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() { return nullptr; }
    virtual CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() { return nullptr; }
    virtual CefRefPtr<CefLoadHandler> GetLoadHandler() { return nullptr; }
    virtual CefRefPtr<CefRequestHandler> GetRequestHandler() { return nullptr; }
    // A message from a render process; true when it was handled.
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) {
        return false;
    }
};
