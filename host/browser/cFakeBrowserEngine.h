#pragma once

#include "host/browser/cBrowserEngine.h"
#include "host/browser/detail/cFakeBrowserOwner.h"
#include "host/browser/sFakePage.h"

#include <condition_variable>
#include <chrono>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

namespace detail {
class cBrowserThread;
class cFakeBrowser;
}

struct sFakeReload {
    std::string url;
    bool ignoreCache = false;
    friend bool operator==(const sFakeReload&, const sFakeReload&) = default;
};

struct sFakeWindowMove {
    int browserId = 0;
    CefRect bounds;  // in the parent's client coordinates
    friend bool operator==(const sFakeWindowMove&, const sFakeWindowMove&) = default;
};

struct sFakeAuthChallenge {
    std::string scheme;
    std::string host;
    int port = 0;
    std::string realm;
    bool isProxy = false;
};

// What the server got: credentials, or none.
struct sFakeAuthAnswer {
    bool given = false;
    std::string username;
    std::string password;
};

struct sFakeDialogAnswer {
    // True: the client showed the dialog and answered; false: the library
    // answered (suppressed, or its own dialog, which the fake cancels).
    bool byClient = false;
    bool suppressed = false;
    bool success = false;
    std::string userInput;
};

struct sFakeMenuItem {
    int commandId = 0;  // -1: a separator
    std::string label;
    friend bool operator==(const sFakeMenuItem&, const sFakeMenuItem&) = default;
};

struct sFakeMenuResult {
    std::vector<sFakeMenuItem> items;  // as shown, after the client's changes
    // The chosen command was the client's to perform (it answered true).
    bool handledByClient = false;
};

// A page's call of window.cefQuery, as the page sees its answer.
class cFakePageQuery {
public:
    enum class State { Pending, NotSent, Succeeded, Failed };

    State state() const;
    int errorCode() const;
    std::string text() const;  // the response, or the failure's message
    int answers() const;       // how many answers reached the page
    // Waits until the state is no longer Pending; false when the guard passed.
    bool waitSettled(std::chrono::milliseconds guard) const;

    void settle(State state, int errorCode, std::string text);

private:
    mutable std::mutex mLock;
    mutable std::condition_variable mSettled;
    State mState = State::Pending;
    int mErrorCode = 0;
    std::string mText;
    int mAnswers = 0;
};

// The scripted back end of the browser layer, for tests: pages by address,
// history, and a driver that plays what a user, a page or a server does.
// Every callback runs on its browser thread in the library's order. The
// driver's calls work from any thread and answer with a future that is
// ready once the browser thread has done the step (and, for questions, once
// the client answered).
//
// A render process runs in this process on the browser thread: each browser
// "launches" one with a child command line (after the application's
// OnBeforeChildProcessLaunch) that goes to the renderer entry, which plays the
// program's process entry (CefExecuteProcess with that line).
class cFakeBrowserEngine : public cBrowserEngine,
                           public detail::cFakeBrowserOwner,
                           public std::enable_shared_from_this<cFakeBrowserEngine> {
public:
    using RendererEntry = std::function<int(const std::vector<std::string>& argv)>;

    cFakeBrowserEngine();
    ~cFakeBrowserEngine() override;

    // Scripting, before or while browsing; "about:credits" is scripted already.
    void addPage(const std::string& url, sFakePage page);
    void setRendererEntry(RendererEntry entry);

    // The driver.
    std::future<void> sync();
    // False when the browser is not open or no frame shows frameUrl.
    std::future<bool> followLink(int browserId, const std::string& frameUrl, const std::string& target);
    // True when the pop-up was cancelled (no window was opened).
    // userGesture: a click or key in the page asked for it.
    std::future<bool> requestPopup(int browserId, const std::string& target, WindowOpenDisposition disposition,
                                   bool userGesture);
    std::future<sFakeAuthAnswer> challengeAuthentication(int browserId, const sFakeAuthChallenge& challenge);
    // The page script of the frame showing frameUrl asks (the main frame's
    // when empty); the library names that frame's address as the origin.
    std::future<sFakeDialogAnswer> showScriptDialog(int browserId, JSDialogType type, const std::string& message,
                                                    const std::string& defaultText,
                                                    const std::string& frameUrl = std::string());
    std::future<sFakeMenuResult> showContextMenu(int browserId, int typeFlags, std::optional<int> chosenCommand);
    // The page script of the frame showing frameUrl calls window.cefQuery.
    std::shared_ptr<cFakePageQuery> query(int browserId, const std::string& frameUrl, const std::string& request);
    std::future<bool> endRenderProcess(int browserId, TerminationStatus status);
    std::future<bool> focus(int browserId);

    // Records, any thread.
    std::vector<int> openBrowsers() const;
    std::vector<std::string> browserCommandLine() const;
    // The settings of the last start, engine left out.
    CefSettings startSettings() const;
    std::vector<std::vector<std::string>> childCommandLines() const;
    std::vector<std::pair<std::string, std::string>> extensions() const;  // name, script
    int authCredentialClears() const;
    std::vector<sFakeReload> reloads() const;
    std::vector<sFakeWindowMove> windowMoves() const;
    std::vector<std::string> popupsOpened() const;  // pop-ups the library opened
    std::vector<std::string> frameCommands() const;  // "cut", "copy", "paste", "selectAll", "delete"

    // cBrowserEngine.
    // The fake keeps no cache and shows no text in a language: the locale
    // and cache folder play no part.
    bool start(const CefSettings& settings, CefRefPtr<CefApp> application,
               CefRefPtr<CefCommandLine> commandLine) override;
    void stop() override;
    bool postTask(std::function<void()> task) override;
    bool isBrowserThread() const override;
    void createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                       const CefBrowserSettings& settings) override;
    int runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) override;
    bool registerExtension(const CefString& name, const CefString& code) override;

    // detail::cFakeBrowserOwner: for the fake's browsers, on the browser thread.
    std::optional<sFakePage> page(const std::string& url) const override;
    CefRefPtr<CefRenderProcessHandler> launchRenderer(const CefRefPtr<detail::cFakeBrowser>& browser) override;
    CefRefPtr<CefRequestContext> requestContext() const override { return mRequestContext; }
    void forgetBrowser(int browserId) override;
    void recordReload(const std::string& url, bool ignoreCache) override;
    void recordWindowMove(int browserId, const CefRect& bounds) override;
    void recordFrameCommand(const std::string& command) override;
    // Of the engine's own pop-ups and request context.
    void recordPopup(const std::string& target);
    void recordAuthCredentialClear();

private:
    // Runs `step` on the browser thread with the open browser and the
    // promise it settles (now or through a callback); a browser that is not
    // open gets the fallback.
    template <typename Result, typename Step>
    std::future<Result> onBrowser(int browserId, Step step, Result fallback);
    CefRefPtr<detail::cFakeBrowser> findBrowser(int browserId) const;

    std::unique_ptr<detail::cBrowserThread> mThread;
    CefRefPtr<CefApp> mApplication;
    CefRefPtr<CefRequestContext> mRequestContext;

    mutable std::mutex mLock;  // guards everything below
    std::map<std::string, sFakePage> mPages;
    RendererEntry mRendererEntry;
    std::map<int, CefRefPtr<detail::cFakeBrowser>> mBrowsers;
    // While a render process runs its entry: the handler it hands over.
    bool mLaunching = false;
    CefRefPtr<CefRenderProcessHandler> mLaunchedHandler;
    std::vector<std::string> mBrowserCommandLine;
    CefSettings mStartSettings;
    std::vector<std::vector<std::string>> mChildCommandLines;
    std::vector<std::pair<std::string, std::string>> mExtensions;
    int mAuthCredentialClears = 0;
    std::vector<sFakeReload> mReloads;
    std::vector<sFakeWindowMove> mWindowMoves;
    std::vector<std::string> mPopupsOpened;
    std::vector<std::string> mFrameCommands;
};

}  // namespace host
