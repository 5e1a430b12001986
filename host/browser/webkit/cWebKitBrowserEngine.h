#pragma once

#include "host/browser/cBrowserEngine.h"
#include "host/window/handles.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;

namespace host {

namespace webkit {
class cWebKitBrowser;
struct sEngineState;
}

// The browser layer's back end on WebKitGTK. Its browser thread (the
// library's TID_UI, the process's one GTK thread, which outlives the
// engine: WebKit keeps to the first thread that used it) initialises GTK on
// X11, makes and calls every GTK and WebKit object and runs the GTK main
// loop while the engine runs; tasks reach it as idle sources
// of the default main context. Each browser is a WebKit view in a GTK popup
// window put inside the X window that the display gives the browser's own
// child window (a native child, made on the thread that started the
// engine, whose loop must run). Pages reach the program's render process
// application through the web-process module in `extensionFolder`.
//
// Made by the program (or a test) and handed to CefInitialize in the
// settings; the thread that calls CefInitialize is the one whose windows
// hold the browsers, and calls CefShutdown.
class cWebKitBrowserEngine final : public cBrowserEngine, public std::enable_shared_from_this<cWebKitBrowserEngine> {
public:
    explicit cWebKitBrowserEngine(std::string extensionFolder);
    ~cWebKitBrowserEngine() override;

    // cBrowserEngine. False from start when GTK cannot open the display.
    bool start(const CefSettings& settings, CefRefPtr<CefApp> application,
               CefRefPtr<CefCommandLine> commandLine) override;
    void stop() override;
    bool postTask(std::function<void()> task) override;
    bool isBrowserThread() const override;
    void createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                       const CefBrowserSettings& settings) override;
    // WebKit starts its own helper processes: none of them runs this
    // program's entry, so there is no sub-process to run here.
    int runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) override { return -1; }
    // Only a web process registers scripts (through its module).
    bool registerExtension(const CefString& name, const CefString& code) override { return false; }


    // For the engine's browsers.
    // Runs the work on the thread that started the engine, from its loop.
    void runOnWindowThread(std::function<void()> work);
    webkit::sEngineState& state() { return *mState; }
    void forgetBrowser(int browserId);
    CefRefPtr<webkit::cWebKitBrowser> findBrowser(int browserId) const;

private:
    void run(const CefSettings& settings, std::function<void(bool)> started);
    void initializeWebProcess(WebKitWebContext* context);
    void drainTasks();
    void drainWindowTasks();

    const std::string mExtensionFolder;
    std::unique_ptr<webkit::sEngineState> mState;
    // Set while the engine runs on the GTK thread: ready once its run ended.
    std::future<void> mFinished;
    HWND mWindowThreadHelper = nullptr;

    mutable std::mutex mLock;  // guards everything below
    bool mRunning = false;
    std::deque<std::function<void()>> mTasks;
    std::deque<std::function<void()>> mWindowTasks;
    std::condition_variable mWindowTasksChanged;
    std::map<int, CefRefPtr<webkit::cWebKitBrowser>> mBrowsers;
};

}  // namespace host
