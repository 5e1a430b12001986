#include "host/browser/webkit/cWebKitBrowserEngine.h"

#include "host/browser/webkit/detail/boundedWaits.h"
#include "host/browser/webkit/detail/cGtkThread.h"
#include "host/browser/webkit/detail/cWebKitBrowser.h"
#include "host/browser/webkit/detail/sEngineState.h"

#include "host/process/threads.h"
#include "host/system/eventlog.h"
#include "host/window/messages.h"
#include "host/window/windows.h"
#include "host/window/nativeDisplay.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>

namespace host {

namespace {

constexpr std::string_view kLogSource = "Lumivor";
constexpr char16_t kHelperClass[] = u"LumivorWebKitWindowTasks";
constexpr UINT kWindowTasksWaiting = WM_APP + 0x2A2;
// How long the browser thread serves what GTK still has once its loop has
// ended, and how long the engine's stop waits for that thread to end.
constexpr std::chrono::seconds kDrainTime(2);
constexpr std::chrono::seconds kThreadEndTime(10);

// WebKit keeps the credentials of a session in its network process and has
// no call that forgets them: they end with the session, which ends with
// the browser layer. The completion says so in the event log.
class cWebKitRequestContext final : public CefRequestContext {
public:
    void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) override {
        CefPostTask(TID_UI, [callback] {
            writeEventLog(kLogSource, 0,
                          "The embedded browser keeps the sign-ins of this session until the program ends.");
            if (callback)
                callback->OnComplete();
        });
    }

private:
    IMPLEMENT_REFCOUNTING(cWebKitRequestContext);
};

// The layer's own pages: "credits", the licence of the browser engine.
void serveOwnPage(WebKitURISchemeRequest* request, gpointer) {
    const std::string path = webkit_uri_scheme_request_get_path(request);
    if (path != "credits") {
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such page");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    const std::string page =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Credits</title></head><body>"
        "<h1>Credits</h1><p>Web pages are shown by WebKitGTK " +
        std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
        std::to_string(webkit_get_micro_version()) +
        " (https://webkitgtk.org), licensed under the GNU Lesser General Public License, version 2.1 or later, "
        "with parts under BSD licences.</p></body></html>";
    GInputStream* stream = g_memory_input_stream_new_from_data(g_strdup(page.c_str()),
                                                               static_cast<gssize>(page.size()), g_free);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(page.size()), "text/html");
    g_object_unref(stream);
}

// Without a GPU (Xvfb, CI) WebKit's compositing would run on the software
// renderer: slower to first paint, and several times the processor.
bool hasGpu() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0)
            return true;
    return false;
}

}  // namespace

cWebKitBrowserEngine::cWebKitBrowserEngine(std::string extensionFolder)
    : mExtensionFolder(std::move(extensionFolder)), mState(std::make_unique<webkit::sEngineState>()) {}

cWebKitBrowserEngine::~cWebKitBrowserEngine() {
    stop();
}

bool cWebKitBrowserEngine::start(const CefSettings& settings, CefRefPtr<CefApp> application,
                                 CefRefPtr<CefCommandLine> commandLine) {
    if (mFinished.valid())
        return false;
    mState->application = application;
    mState->commandLine = commandLine->GetArgv();
    mState->requestContext = new cWebKitRequestContext();

    // The browsers' child windows are made by this thread's loop.
    static const bool registered = registerClass(kHelperClass, &defWindowProc);
    (void)registered;
    mWindowThreadHelper = createWindowEx(0, kHelperClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0, nullptr);
    if (mWindowThreadHelper == nullptr)
        return false;
    const WNDPROC previous = getWindowProc(mWindowThreadHelper);
    setWindowProc(mWindowThreadHelper, [this, previous](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kWindowTasksWaiting) {
            drainWindowTasks();
            return LRESULT{0};
        }
        return callWindowProc(previous, hwnd, message, wParam, lParam);
    });

    std::promise<bool> started;
    auto result = started.get_future();
    {
        std::lock_guard held(mLock);
        mRunning = true;
    }
    auto finished = std::make_shared<std::promise<void>>();
    mFinished = finished->get_future();
    webkit::cGtkThread::instance().run([this, settings, finished, &started] {
        run(settings, [&started](bool ok) { started.set_value(ok); });
        finished->set_value();
    });
    if (result.get())
        return true;
    mFinished.get();
    {
        std::lock_guard held(mLock);
        mRunning = false;
    }
    destroyWindow(mWindowThreadHelper);
    mWindowThreadHelper = nullptr;
    return false;
}

void cWebKitBrowserEngine::run(const CefSettings& settings, std::function<void(bool)> started) {
    setCurrentThreadName("Browser UI");
    auto& state = *mState;
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) {
        writeEventLog(kLogSource, 2, "The embedded browser cannot open the X display ($DISPLAY).");
        started(false);
        return;
    }
    // GDK put its Xlib error handler in place of the display's, and would
    // end the process on an error of a connection it does not know.
    toolkitErrorHandlerInstalled();
    const std::string cache = settings.cache_path.ToString();
    state.dataManager = cache.empty()
                            ? webkit_website_data_manager_new_ephemeral()
                            : webkit_website_data_manager_new("base-cache-directory", cache.c_str(),
                                                              "base-data-directory", cache.c_str(), nullptr);
    webkit_website_data_manager_set_persistent_credential_storage_enabled(state.dataManager, FALSE);
    state.context =
        WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", state.dataManager, nullptr));
    if (const std::string locale = settings.locale.ToString(); !locale.empty()) {
        const gchar* languages[] = {locale.c_str(), nullptr};
        webkit_web_context_set_preferred_languages(state.context, languages);
    }
    webkit_web_context_register_uri_scheme(state.context, webkit::kOwnScheme, serveOwnPage, nullptr, nullptr);
    if (webkit_web_context_get_sandbox_enabled(state.context))
        webkit_web_context_add_path_to_sandbox(state.context, mExtensionFolder.c_str(), TRUE);
    g_signal_connect(state.context, "initialize-web-extensions",
                     G_CALLBACK(+[](WebKitWebContext* context, gpointer data) {
                         static_cast<cWebKitBrowserEngine*>(data)->initializeWebProcess(context);
                     }),
                     this);
    state.settings = webkit_settings_new();
    // The layer never opens a window for a page. A script's window.open
    // that no click or key in the page asked for is refused by WebKit
    // already; the others reach the client's OnBeforePopup with their user
    // gesture, and the client decides where they go.
    webkit_settings_set_javascript_can_open_windows_automatically(state.settings, FALSE);
    if (!hasGpu())
        webkit_settings_set_hardware_acceleration_policy(state.settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    state.loop = g_main_loop_new(nullptr, FALSE);
    if (const auto handler = state.application ? state.application->GetBrowserProcessHandler() : nullptr) {
        CefPreferenceRegistrar registrar;
        handler->OnRegisterCustomPreferences(CEF_PREFERENCES_TYPE_GLOBAL, &registrar);
        postTask([handler] { handler->OnContextInitialized(); });
    }
    started(true);
    g_main_loop_run(state.loop);

    // Nothing of the program is kept past here.
    g_main_loop_unref(state.loop);
    state.loop = nullptr;
    g_object_unref(state.settings);
    state.settings = nullptr;
    g_object_unref(state.context);
    state.context = nullptr;
    g_object_unref(state.dataManager);
    state.dataManager = nullptr;
    if (!webkit::drainMainContext(nullptr, std::chrono::steady_clock::now() + kDrainTime))
        writeEventLog(kLogSource, 1, "The embedded browser left work that kept coming back; it was not waited for.");
}

void cWebKitBrowserEngine::initializeWebProcess(WebKitWebContext* context) {
    // Each web process gets the render process's command line, as a
    // launched child would.
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(std::vector<std::string>{
        mState->commandLine.empty() ? std::string() : mState->commandLine.front(), "--type=renderer"});
    if (const auto handler = mState->application ? mState->application->GetBrowserProcessHandler() : nullptr)
        handler->OnBeforeChildProcessLaunch(commandLine);
    const auto argv = commandLine->GetArgv();
    std::vector<const gchar*> strings;
    for (const auto& argument : argv)
        strings.push_back(argument.c_str());
    webkit_web_context_set_web_extensions_directory(context, mExtensionFolder.c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(
        context, g_variant_new_strv(strings.data(), static_cast<gssize>(strings.size())));
}

void cWebKitBrowserEngine::stop() {
    if (!mFinished.valid())
        return;
    // The browsers close first; their windows go on this thread, whose loop
    // is run meanwhile, since the browser thread may be waiting for it.
    std::promise<void> asked;
    auto closing = asked.get_future();
    postTask([this, &asked] {
        std::vector<CefRefPtr<webkit::cWebKitBrowser>> open;
        {
            std::lock_guard held(mLock);
            for (const auto& [id, browser] : mBrowsers)
                open.push_back(browser);
        }
        for (const auto& browser : open)
            browser->close(true);
        asked.set_value();
    });
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    auto pumpUntil = [&](const std::function<bool()>& done) {
        MSG message;
        while (!done() && std::chrono::steady_clock::now() < guard) {
            while (peekMessage(message, PM_REMOVE))
                dispatchMessage(message);
            drainWindowTasks();
            std::unique_lock held(mLock);
            mWindowTasksChanged.wait_for(held, std::chrono::milliseconds(5),
                                         [&] { return !mWindowTasks.empty(); });
        }
    };
    pumpUntil([&] { return closing.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    // A client that destroys its windows itself (DoClose answered true) has
    // had its chance: what is left goes now.
    std::vector<CefRefPtr<webkit::cWebKitBrowser>> left;
    {
        std::lock_guard held(mLock);
        for (const auto& [id, browser] : mBrowsers)
            left.push_back(browser);
    }
    for (const auto& browser : left)
        if (const HWND window = browser->GetWindowHandle())
            destroyWindow(window);
    postTask([this] {
        std::vector<CefRefPtr<webkit::cWebKitBrowser>> open;
        {
            std::lock_guard held(mLock);
            for (const auto& [id, browser] : mBrowsers)
                open.push_back(browser);
        }
        for (const auto& browser : open)
            browser->windowDestroyed();
        g_main_loop_quit(mState->loop);
    });
    {
        std::lock_guard held(mLock);
        mRunning = false;
    }
    pumpUntil([&] {
        std::lock_guard held(mLock);
        return mBrowsers.empty() && mTasks.empty();
    });
    // The browser thread may still be in a callback that sends to this
    // thread (a page's source on its way to a link event) and waits for the
    // answer: this thread goes on answering until that one has ended.
    const bool ended = webkit::waitAnswering(mFinished, std::chrono::steady_clock::now() + kThreadEndTime, [this] {
        MSG message;
        while (peekMessage(message, PM_REMOVE))
            dispatchMessage(message);
        drainWindowTasks();
    });
    if (!ended) {
        // The thread still uses the engine, which must not go from under it;
        // waiting longer would keep the program from ending at all.
        writeEventLog(kLogSource, 2, "The embedded browser did not stop within 10 s; the program ends without it.");
        _exit(1);
    }
    mFinished.get();
    {
        std::lock_guard held(mLock);
        mTasks.clear();
        mWindowTasks.clear();
    }
    destroyWindow(mWindowThreadHelper);
    mWindowThreadHelper = nullptr;
    mState->application.reset();
    mState->requestContext.reset();
}

bool cWebKitBrowserEngine::postTask(std::function<void()> task) {
    {
        std::lock_guard held(mLock);
        if (!mRunning && !(isBrowserThread() && mState->loop != nullptr))
            return false;
        mTasks.push_back(std::move(task));
        if (mTasks.size() > 1)
            return true;  // the idle source for the first one is on its way
    }
    // An idle source of the default context runs from the GTK loop, never
    // inline before it starts.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        +[](gpointer data) -> gboolean {
            static_cast<cWebKitBrowserEngine*>(data)->drainTasks();
            return G_SOURCE_REMOVE;
        },
        this, nullptr);
    return true;
}

void cWebKitBrowserEngine::drainTasks() {
    // One at a time, each taken under the lock, so that a task may post more.
    while (true) {
        std::function<void()> task;
        {
            std::lock_guard held(mLock);
            if (mTasks.empty())
                return;
            task = std::move(mTasks.front());
            mTasks.pop_front();
        }
        task();
    }
}

bool cWebKitBrowserEngine::isBrowserThread() const {
    return mFinished.valid() && webkit::cGtkThread::instance().isCurrent();
}

void cWebKitBrowserEngine::createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                         const CefString& url, const CefBrowserSettings& settings) {
    static std::atomic<int> lastIdentifier{0};
    CefRefPtr<webkit::cWebKitBrowser> browser(new webkit::cWebKitBrowser(*this, ++lastIdentifier, client));
    {
        std::lock_guard held(mLock);
        mBrowsers[browser->GetIdentifier()] = browser;
    }
    browser->create(windowInfo, url.ToString());
}

void cWebKitBrowserEngine::runOnWindowThread(std::function<void()> work) {
    {
        std::lock_guard held(mLock);
        mWindowTasks.push_back(std::move(work));
        mWindowTasksChanged.notify_all();
        if (mWindowTasks.size() > 1)
            return;
    }
    postMessage(mWindowThreadHelper, kWindowTasksWaiting, 0, 0);
}

void cWebKitBrowserEngine::drainWindowTasks() {
    while (true) {
        std::function<void()> work;
        {
            std::lock_guard held(mLock);
            if (mWindowTasks.empty())
                return;
            work = std::move(mWindowTasks.front());
            mWindowTasks.pop_front();
        }
        work();
    }
}

void cWebKitBrowserEngine::forgetBrowser(int browserId) {
    CefRefPtr<webkit::cWebKitBrowser> browser;
    std::lock_guard held(mLock);
    if (const auto found = mBrowsers.find(browserId); found != mBrowsers.end()) {
        browser = std::move(found->second);
        mBrowsers.erase(found);
    }
}

CefRefPtr<webkit::cWebKitBrowser> cWebKitBrowserEngine::findBrowser(int browserId) const {
    std::lock_guard held(mLock);
    const auto found = mBrowsers.find(browserId);
    return found != mBrowsers.end() ? found->second : nullptr;
}

}  // namespace host
