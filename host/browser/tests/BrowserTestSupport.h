/*
 * Lets a test run the browser library on a fake engine and check the callbacks it makes.
 * cScopedBrowserLibrary starts the library and shuts it down, and its settle waits until the
 * browser thread has worked off a load. cRecordingClient turns callbacks into text rows under a
 * lock, since they arrive on the browser thread while the test reads from its own. The usual order
 * is library, client, openBrowser, then a look at the rows after each settle.
 */
#pragma once

#include "host/browser/CefApp.h"
#include "host/browser/CefMessageRouter.h"
#include "host/browser/cFakeBrowserEngine.h"
#include "host/testing/MessagePump.h"
#include "host/window/headless/cHeadlessDisplay.h"
#include "host/window/windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace browserTesting {

using namespace std::chrono_literals;

// Only a guard against hanging.
inline constexpr std::chrono::seconds kGuard{20};

// The browser thread's answer; at the guard the test ends there.
template <typename T>
T await(std::future<T>& future) {
    // A deferred future never becomes ready by waiting, so it ends here too. An exception stored
    // in the future comes out of get() instead.
    if (future.wait_for(kGuard) != std::future_status::ready)
        throw hostTesting::cWaitTimedOut("the browser thread's answer");
    return future.get();
}

template <typename T>
T await(std::future<T>&& future) {
    // The named parameter is an lvalue, so this picks the overload above and does not call itself.
    // It lets a returned future be awaited directly.
    return await(future);
}

// The library started on a fake engine for one test, with a parent window
// of the test thread on the headless display; shut down at the end.
class cScopedBrowserLibrary {
public:
    // argv is taken by value because CefMainArgs wants writable char pointers; they point into
    // these strings, which live until the constructor ends.
    explicit cScopedBrowserLibrary(CefRefPtr<CefApp> application = nullptr,
                                   std::vector<std::string> argv = {"lumivor", "--lang=en"})
        : engine(std::make_shared<host::cFakeBrowserEngine>()) {
        static const bool registered =
            host::registerClass(u"BrowserTestParent", [](host::HWND hwnd, host::UINT message, host::WPARAM wParam,
                                                         host::LPARAM lParam) {
                return host::defWindowProc(hwnd, message, wParam, lParam);
            });
        (void)registered;
        parent = host::createWindowEx(0, u"BrowserTestParent", u"", host::WS_POPUP | host::WS_VISIBLE, 0, 0, 400, 300,
                                      nullptr, 0, nullptr);
        std::vector<char*> arguments;
        for (auto& argument : argv)
            arguments.push_back(argument.data());
        CefSettings settings;
        settings.engine = engine;
        // A failed start does not throw; the test reads it from started.
        started = CefInitialize(CefMainArgs(static_cast<int>(arguments.size()), arguments.data()), settings,
                                application, nullptr);
    }
    ~cScopedBrowserLibrary() {
        // The library goes down while the parent window of its browsers still exists.
        CefShutdown();
        host::destroyWindow(parent);
    }
    // A copy would shut the library down a second time.
    cScopedBrowserLibrary(const cScopedBrowserLibrary&) = delete;
    cScopedBrowserLibrary& operator=(const cScopedBrowserLibrary&) = delete;

    // Waits until the browser thread has run everything posted so far, and
    // what that posted in turn, a few rounds deep (each step of a load is a
    // task of its own).
    void settle(int rounds = 16) {
        // One round reaches the tasks queued so far; a task posted by one of those may need the
        // next. A page with two embedded frames takes a chain of five: commit, finish, one for
        // each frame, and the end. That fits well within 16 rounds.
        for (int round = 0; round < rounds; ++round)
            await(engine->sync());
    }

    CefWindowInfo windowInfo(CefRect bounds = {0, 0, 200, 100}) const {
        CefWindowInfo info;
        info.parent_window = parent;
        info.bounds = bounds;
        info.style = host::WS_CHILD | host::WS_VISIBLE;
        info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
        return info;
    }

    // Declared first, so it is built before the engine and the parent window and destroyed after
    // the engine.
    host::cHeadlessDisplay display;
    std::shared_ptr<host::cFakeBrowserEngine> engine;
    host::HWND parent = nullptr;
    bool started = false;
};

// A client that records every callback as a row, in the order they came.
class cRecordingClient : public CefClient,
                         public CefDisplayHandler,
                         public CefLifeSpanHandler,
                         public CefLoadHandler,
                         public CefRequestHandler {
public:
    // One object serves all four handler roles, so their rows share one list and keep their order
    // across the roles.
    CefRefPtr<CefDisplayHandler> GetDisplayHandler() override { return this; }
    CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
    CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
    CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }

    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId source,
                                  CefRefPtr<CefProcessMessage> message) override {
        return router && router->OnProcessMessageReceived(browser, frame, source, message);
    }

    void OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) override {
        record("title " + title.ToString());
    }
    void OnAfterCreated(CefRefPtr<CefBrowser> browser) override {
        {
            // The block ends before record, which takes the same lock. The browser is stored
            // first, so a test that sees the "created" row also finds it.
            std::lock_guard held(mLock);
            mBrowser = browser;
        }
        record("created");
    }
    bool DoClose(CefRefPtr<CefBrowser> browser) override {
        record("doClose");
        // False leaves it to the browser to destroy its window, and OnBeforeClose follows.
        return false;
    }
    void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
        if (router)
            router->OnBeforeClose(browser);
        record("beforeClose");
        std::lock_guard held(mLock);
        // Lets go of the browser, which would otherwise live as long as this client.
        mBrowser = nullptr;
    }
    void OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                              bool canGoForward) override {
        // Three digits: loading, back, forward. A first load gives "loading 100" and then "loading
        // 000"; a second one ends with "loading 010", as there is now an entry to go back to.
        record("loading " + std::to_string(isLoading) + std::to_string(canGoBack) + std::to_string(canGoForward));
    }
    void OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, TransitionType) override {
        record("start " + describe(frame));
    }
    void OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) override {
        record("end " + describe(frame) + " " + std::to_string(httpStatusCode));
    }
    void OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode, const CefString&,
                     const CefString& failedUrl) override {
        // Uses the failed address, not the frame's: a load aborted or refused before its commit
        // leaves the frame showing the earlier page.
        record("error " + (frame->IsMain() ? std::string("main ") : std::string("sub ")) + failedUrl.ToString() + " " +
               std::to_string(errorCode));
    }
    bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                        bool, bool) override {
        // The router hears of the navigation even when it is refused below.
        if (router)
            router->OnBeforeBrowse(browser, frame);
        const std::string target = request->GetURL().ToString();
        record("browse " + (frame->IsMain() ? std::string("main ") : std::string("sub ")) + target);
        std::lock_guard held(mLock);
        return mRefused.count(target) != 0;
    }
    void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus, int,
                                   const CefString&) override {
        if (router)
            router->OnRenderProcessTerminated(browser);
        record("terminated");
    }

    void refuse(const std::string& url) {
        std::lock_guard held(mLock);
        // Compared as exact text and kept, so each later attempt at the same address is refused
        // too.
        mRefused.insert(url);
    }
    std::vector<std::string> rows() const {
        std::lock_guard held(mLock);
        // A copy, so the test can go through it while new rows arrive.
        return mRows;
    }
    void clearRows() {
        std::lock_guard held(mLock);
        // Settle first, or rows of steps still under way will land in the emptied list.
        mRows.clear();
    }
    CefRefPtr<CefBrowser> browser() const {
        std::lock_guard held(mLock);
        return mBrowser;
    }

    // Set before the browser is made; used on the browser thread.
    CefRefPtr<CefMessageRouterBrowserSide> router;

protected:
    void record(std::string row) {
        // Not recursive: a caller must not hold the lock here.
        std::lock_guard held(mLock);
        mRows.push_back(std::move(row));
    }

private:
    static std::string describe(const CefRefPtr<CefFrame>& frame) {
        return (frame->IsMain() ? "main " : "sub ") + frame->GetURL().ToString();
    }

    // Guards the three members below; router is outside it and must be set beforehand.
    mutable std::mutex mLock;
    std::vector<std::string> mRows;
    std::set<std::string> mRefused;
    CefRefPtr<CefBrowser> mBrowser;

    IMPLEMENT_REFCOUNTING(cRecordingClient);
};

// Makes a browser and waits until its first load has ended.
inline CefRefPtr<CefBrowser> openBrowser(cScopedBrowserLibrary& library, const CefRefPtr<cRecordingClient>& client,
                                         const std::string& url) {
    // A failure is noted but does not end the test here, and the result may then be null. The
    // client remembers one browser, so opening a second with the same client replaces the first.
    EXPECT_TRUE(CefBrowserHost::CreateBrowser(library.windowInfo(), client, url, CefBrowserSettings(), nullptr,
                                              nullptr));
    library.settle();
    return client->browser();
}

}  // namespace browserTesting
