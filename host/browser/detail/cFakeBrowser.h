#pragma once

#include "host/browser/CefApp.h"
#include "host/browser/detail/cFakeBrowserOwner.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace host::detail {

class cFakeBrowser;

// A frame of a fake browser. Its address is read from any thread; the rest
// runs on the browser thread.
class cFakeFrame final : public CefFrame {
public:
    cFakeFrame(cFakeBrowser* browser, bool isMain);

    bool IsMain() override { return mIsMain; }
    CefString GetIdentifier() override { return mIdentifier; }
    CefString GetURL() override;
    CefRefPtr<CefBrowser> GetBrowser() override;
    void LoadURL(const CefString& url) override;
    void GetSource(CefRefPtr<CefStringVisitor> visitor) override;
    void Cut() override { command("cut"); }
    void Copy() override { command("copy"); }
    void Paste() override { command("paste"); }
    void SelectAll() override { command("selectAll"); }
    void Delete() override { command("delete"); }
    void SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) override;

    std::string url() const;
    void setUrl(const std::string& url);
    // The browser closed: the frame answers nothing from now on. Browser
    // thread.
    void detach();
    // A newer navigation of the frame makes the steps of older ones stale.
    int generation = 0;
    // The frame's script context while a render process shows it.
    CefRefPtr<CefV8Context> context;

private:
    void command(const char* name);
    // Runs the work on the browser thread while the frame's browser is open.
    void onBrowser(std::function<void(cFakeBrowser& browser, const CefRefPtr<cFakeFrame>& frame)> work);

    const bool mIsMain;
    const CefString mIdentifier;
    mutable std::mutex mLock;
    // Null once detached. The browser is alive while it is set: the engine
    // keeps it until its close, which detaches its frames first.
    cFakeBrowser* mBrowser;
    std::string mUrl;

    IMPLEMENT_REFCOUNTING(cFakeFrame);
};

// One browser of the fake engine: its window, its frames, its history and
// its render process. Browser thread, but for the reads and the posting
// calls of the library's interface.
class cFakeBrowser final : public CefBrowser, public CefBrowserHost {
public:
    cFakeBrowser(cFakeBrowserOwner& owner, int identifier, CefRefPtr<CefClient> client);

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
    void SetFocus(bool focus) override {}
    CefRefPtr<CefRequestContext> GetRequestContext() override { return mRequestContext; }

    // The engine's steps, on the browser thread.
    void create(const CefWindowInfo& windowInfo, const std::string& url);
    void navigate(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool userGesture);
    void close(bool force);
    // The window went (whoever destroyed it): the browser ends.
    void windowDestroyed();
    bool isClosed() const { return mClosed; }
    CefRefPtr<CefClient> client() const { return mClient; }
    CefRefPtr<cFakeFrame> frameShowing(const std::string& url) const;
    void renderProcessEnded(TerminationStatus status);
    // Delivers a process message to the other side, later, unless the
    // browser has closed by then.
    void deliver(const CefRefPtr<cFakeFrame>& frame, CefProcessId target, CefRefPtr<CefProcessMessage> message);
    cFakeBrowserOwner& owner() { return mOwner; }

private:
    enum class Kind { Load, Back, Forward, Reload, ReloadIgnoringCache };
    using Step = std::function<void()>;

    void goInHistory(int offset);
    void reload(bool ignoreCache);
    void startMainLoad(const std::string& url, Kind kind, bool userGesture);
    void startSubLoad(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool userGesture);
    // Runs the steps one per task while the frame's navigation is current.
    void runSteps(CefRefPtr<cFakeFrame> frame, int generation, std::deque<Step> steps);
    void commitMain(const std::string& url, Kind kind);
    void finishFrameLoad(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool isMain);
    void loadingState(bool isLoading);
    void createContext(const CefRefPtr<cFakeFrame>& frame);
    void releaseContext(const CefRefPtr<cFakeFrame>& frame);
    void ensureRenderer();

    // Used on the browser thread only, where the owner is alive.
    cFakeBrowserOwner& mOwner;
    const int mIdentifier;
    const CefRefPtr<CefRequestContext> mRequestContext;
    CefRefPtr<CefClient> mClient;
    CefRefPtr<cFakeFrame> mMainFrame;
    std::vector<CefRefPtr<cFakeFrame>> mSubFrames;
    CefRefPtr<CefRenderProcessHandler> mRenderer;
    bool mRendererRunning = false;
    bool mClosing = false;
    bool mClosed = false;
    // The main frame's load in progress, for a stop or a newer load to abort.
    bool mLoading = false;
    std::string mLoadingUrl;

    mutable std::mutex mLock;  // guards the two below, read from any thread
    HWND mWindow = nullptr;
    std::vector<std::string> mHistory;
    int mHistoryIndex = -1;

    IMPLEMENT_REFCOUNTING(cFakeBrowser);
};

}  // namespace host::detail
