#pragma once

#include "host/browser/CefClient.h"
#include "host/browser/webkit/cWebKitBrowserEngine.h"
#include "host/browser/webkit/detail/cWebKitFrame.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserMessage WebKitUserMessage;

namespace host::webkit {

// One browser: a WebKit view in a GTK popup window inside the X window of
// its child window. Browser thread, but for the reads and the posting calls
// of the library's interface.
class cWebKitBrowser final : public CefBrowser, public CefBrowserHost {
public:
    cWebKitBrowser(cWebKitBrowserEngine& engine, int identifier, CefRefPtr<CefClient> client);
    ~cWebKitBrowser() override;

    // CefBrowser.
    CefRefPtr<CefBrowserHost> GetHost() override { return this; }
    int GetIdentifier() override { return mIdentifier; }
    CefRefPtr<CefFrame> GetMainFrame() override { return mMainFrame; }
    bool CanGoBack() override;
    bool CanGoForward() override;
    void GoBack() override;
    void GoForward() override;
    void Reload() override;
    void ReloadIgnoreCache() override;
    void StopLoad() override;

    // CefBrowserHost.
    CefRefPtr<CefBrowser> GetBrowser() override { return this; }
    HWND GetWindowHandle() override;
    void CloseBrowser(bool forceClose) override;
    void SetFocus(bool focus) override;
    CefRefPtr<CefRequestContext> GetRequestContext() override { return mRequestContext; }

    // The engine's steps, on the browser thread.
    void create(const CefWindowInfo& windowInfo, const std::string& url);
    void close(bool force);
    // The child window went (whoever destroyed it): the browser ends.
    void windowDestroyed();
    // On the child window's thread as the window goes, before its X window
    // does: the view's window leaves it, so that the server does not
    // destroy it under GDK.
    void leaveWindow();
    void resize(int width, int height);
    void focusView();
    bool isClosed() const { return mClosed; }
    WebKitWebView* view() const { return mView; }
    // The view's address, as the program names it ("about:credits" for the
    // layer's own page). Any thread.
    std::string url() const;
    void load(const std::string& url);
    // A frame was asked to load an address (the load itself follows on the
    // browser thread). Any thread.
    void loadAsked() { ++mLoadsAsked; }
    void sendToPage(std::uint64_t pageFrameId, const CefRefPtr<CefProcessMessage>& message);

    // The view's signals.
    void titleChanged();
    void uriChanged();
    void loadingChanged();
    void loadChanged(int event);
    bool loadFailed(int event, const char* uri, const void* error);
    bool decidePolicy(void* decision, int type);
    bool tlsFailed(const char* uri);
    void webProcessTerminated(int reason);
    bool authenticate(void* request);
    bool scriptDialog(void* dialog);
    bool contextMenu(void* menu, void* hitTest);
    void closeRequested();
    bool messageFromPage(WebKitUserMessage* message);
    void focused();

private:
    void attach(HWND window, std::uintptr_t xWindow, const std::string& url);
    void popupAsked(const std::string& target, WindowOpenDisposition disposition, bool userGesture);
    void destroyView();

    cWebKitBrowserEngine& mEngine;
    const int mIdentifier;
    const CefRefPtr<CefRequestContext> mRequestContext;
    CefRefPtr<CefClient> mClient;
    CefRefPtr<cWebKitFrame> mMainFrame;
    GtkWidget* mPopup = nullptr;
    WebKitWebView* mView = nullptr;
    bool mAttached = false;
    bool mClosing = false;
    bool mClosed = false;
    // The main frame's load failed: its end is no OnLoadEnd.
    bool mLoadFailed = false;
    // How many loads the frames were asked for.
    std::atomic<unsigned> mLoadsAsked{0};
    // The X window of the popup once it is inside the child's; 0 before.
    std::atomic<std::uintptr_t> mPopupWindow{0};

    mutable std::mutex mLock;  // guards the four below, read from any thread
    HWND mWindow = nullptr;
    std::string mUrl;
    bool mCanGoBack = false;
    bool mCanGoForward = false;

    IMPLEMENT_REFCOUNTING(cWebKitBrowser);
};

}  // namespace host::webkit
