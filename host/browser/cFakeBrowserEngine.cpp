/*
 * Plays a browser for tests: it keeps scripted pages, turns driver calls into tasks on the browser
 * thread and records what the program's handlers and browsers do. Most driver calls go through
 * onBrowser, which looks the browser up and hands the step a promise to settle, directly or
 * through a callback given to the client. Launching a renderer is a round trip: launchRenderer
 * runs the entry, runSubProcess leaves the render process handler in mLaunchedHandler, and
 * launchRenderer collects it. The non-recursive mLock guards the shared state, and it is released
 * before a handler or the entry is called, since these may call back into the engine. Outside
 * start and stop no task can be posted, so driver calls answer with their fallback at once.
 */
#include "host/browser/cFakeBrowserEngine.h"

#include "host/browser/detail/cBrowserThread.h"
#include "host/browser/detail/cFakeBrowser.h"

#include <atomic>

namespace host {

namespace {

// The session's storage: only its credentials are kept here.
class cFakeRequestContext final : public CefRequestContext {
public:
    explicit cFakeRequestContext(cFakeBrowserEngine& engine) : mEngine(engine) {}

    // The task captures self as well as this, so the context lives until the task has run even if
    // the caller drops its pointer at once.
    void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) override {
        // Recorded on the browser thread, where the engine is alive.
        CefPostTask(TID_UI, [this, self = CefRefPtr<cFakeRequestContext>(this), callback] {
            // Counted before the callback runs, so a test that waits for OnComplete already finds
            // the new number in authCredentialClears.
            mEngine.recordAuthCredentialClear();
            if (callback)
                callback->OnComplete();
        });
    }

private:
    // A plain reference: the engine owns this context through mRequestContext, and an owning
    // pointer back would form a cycle.
    cFakeBrowserEngine& mEngine;
    IMPLEMENT_REFCOUNTING(cFakeRequestContext);
};

// Carries the client's answer to a login challenge into the driver's future. The client may keep
// it and answer later, from whatever thread it likes; the future stays pending while the callback
// is held unanswered.
class cFakeAuthCallback final : public CefAuthCallback {
public:
    explicit cFakeAuthCallback(std::shared_ptr<std::promise<sFakeAuthAnswer>> answer) : mAnswer(std::move(answer)) {}
    void Continue(const CefString& username, const CefString& password) override {
        settle(sFakeAuthAnswer{true, username.ToString(), password.ToString()});
    }
    // A default answer has given false and empty strings, which tells a cancelled login apart from
    // one continued with an empty name.
    void Cancel() override { settle(sFakeAuthAnswer{}); }

    void settle(const sFakeAuthAnswer& answer) {
        // Only the first answer counts: exchange returns the old value, so a Continue followed by
        // Cancel sets the promise once. A second set_value would throw std::future_error.
        if (!mAnswered.exchange(true))
            mAnswer->set_value(answer);
    }

private:
    std::atomic<bool> mAnswered{false};
    std::shared_ptr<std::promise<sFakeAuthAnswer>> mAnswer;
    IMPLEMENT_REFCOUNTING(cFakeAuthCallback);
};

// The same one-answer scheme for script dialogs. Continue marks the answer as the client's, while
// showScriptDialog calls settle itself when the client declines.
class cFakeDialogCallback final : public CefJSDialogCallback {
public:
    explicit cFakeDialogCallback(std::shared_ptr<std::promise<sFakeDialogAnswer>> answer) : mAnswer(std::move(answer)) {}
    void Continue(bool success, const CefString& userInput) override {
        // The fields are byClient, suppressed, success, userInput. A prompt confirmed with "abc"
        // gives {true, false, true, "abc"}; a dismissed one differs only in success and text.
        settle(sFakeDialogAnswer{true, false, success, userInput.ToString()});
    }
    void settle(const sFakeDialogAnswer& answer) {
        if (!mAnswered.exchange(true))
            mAnswer->set_value(answer);
    }

private:
    std::atomic<bool> mAnswered{false};
    std::shared_ptr<std::promise<sFakeDialogAnswer>> mAnswer;
    IMPLEMENT_REFCOUNTING(cFakeDialogCallback);
};

class cFakeMenuParams final : public CefContextMenuParams {
public:
    explicit cFakeMenuParams(int typeFlags) : mTypeFlags(typeFlags) {}
    int GetTypeFlags() override { return mTypeFlags; }

private:
    const int mTypeFlags;
    IMPLEMENT_REFCOUNTING(cFakeMenuParams);
};

// The menu the client may edit in OnBeforeContextMenu. The items stay public so that
// showContextMenu can fill them first and read them back afterwards.
class cFakeMenuModel final : public CefMenuModel {
public:
    std::size_t GetCount() override { return items.size(); }
    bool AddSeparator() override {
        // The command id -1 marks a separator; performMenuCommand has no case for it, so choosing
        // it does nothing.
        items.push_back(sFakeMenuItem{-1, ""});
        return true;
    }
    bool AddItem(int commandId, const CefString& label) override {
        items.push_back(sFakeMenuItem{commandId, label.ToString()});
        return true;
    }

    std::vector<sFakeMenuItem> items;

private:
    IMPLEMENT_REFCOUNTING(cFakeMenuModel);
};

// The library's own menu for what was clicked.
std::vector<sFakeMenuItem> defaultMenu(int typeFlags) {
    std::vector<sFakeMenuItem> items;
    // The tests run from the most specific target to the least, and the first match wins. Flags
    // for both an editable field and a selection give the five editing items, not the single Copy;
    // flags matching none of the tests give an empty menu.
    if ((typeFlags & CM_TYPEFLAG_EDITABLE) != 0)
        return {{MENU_ID_CUT, "Cut"}, {MENU_ID_COPY, "Copy"}, {MENU_ID_PASTE, "Paste"}, {MENU_ID_DELETE, "Delete"},
                {MENU_ID_SELECT_ALL, "Select All"}};
    if ((typeFlags & CM_TYPEFLAG_SELECTION) != 0)
        return {{MENU_ID_COPY, "Copy"}};
    if ((typeFlags & (CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME)) != 0)
        return {{MENU_ID_BACK, "Back"}, {MENU_ID_FORWARD, "Forward"}, {MENU_ID_RELOAD, "Reload"}};
    return items;
}

// What the library does with its own commands.
void performMenuCommand(detail::cFakeBrowser& browser, int commandId) {
    const auto frame = browser.GetMainFrame();
    switch (commandId) {
        case MENU_ID_BACK: browser.GoBack(); break;
        case MENU_ID_FORWARD: browser.GoForward(); break;
        case MENU_ID_RELOAD: browser.Reload(); break;
        case MENU_ID_RELOAD_NOCACHE: browser.ReloadIgnoreCache(); break;
        case MENU_ID_STOPLOAD: browser.StopLoad(); break;
        case MENU_ID_CUT: frame->Cut(); break;
        case MENU_ID_COPY: frame->Copy(); break;
        case MENU_ID_PASTE: frame->Paste(); break;
        case MENU_ID_DELETE: frame->Delete(); break;
        case MENU_ID_SELECT_ALL: frame->SelectAll(); break;
        // Ids the client added itself end here when it did not handle them, and nothing happens.
        default: break;
    }
}

}  // namespace

cFakePageQuery::State cFakePageQuery::state() const {
    std::lock_guard held(mLock);
    return mState;
}

int cFakePageQuery::errorCode() const {
    std::lock_guard held(mLock);
    return mErrorCode;
}

std::string cFakePageQuery::text() const {
    std::lock_guard held(mLock);
    return mText;
}

int cFakePageQuery::answers() const {
    std::lock_guard held(mLock);
    return mAnswers;
}

// The predicate is checked before waiting, so a query settled earlier returns at once, and a
// spurious wake-up does not end the wait.
bool cFakePageQuery::waitSettled(std::chrono::milliseconds guard) const {
    std::unique_lock held(mLock);
    return mSettled.wait_for(held, guard, [&] { return mState != State::Pending; });
}

// Takes every answer, not just the first: a later one overwrites state, code and text, and the
// count shows that it came. Two responses to one query leave answers() at 2 with the second text.
// NotSent is not an answer from the program and leaves the count alone.
void cFakePageQuery::settle(State state, int errorCode, std::string text) {
    std::lock_guard held(mLock);
    if (state != State::NotSent)
        ++mAnswers;
    mState = state;
    mErrorCode = errorCode;
    mText = std::move(text);
    mSettled.notify_all();
}

cFakeBrowserEngine::cFakeBrowserEngine() {
    addPage("about:credits", sFakePage{"Credits", {}, 200, ERR_NONE, ERR_NONE,
                                       "<html><body><h1>Scripted test browser</h1><p>The test engine of the browser "
                                       "layer; no licence terms of its own.</p></body></html>"});
}

// Defined here, where cBrowserThread is a complete type, because the header only declares it and
// unique_ptr needs the full type to delete it.
cFakeBrowserEngine::~cFakeBrowserEngine() {
    if (mThread)
        stop();
}

// A second page for the same address replaces the first. Browsers get copies through page(), so
// the change shows from the next lookup on.
void cFakeBrowserEngine::addPage(const std::string& url, sFakePage page) {
    std::lock_guard held(mLock);
    mPages[url] = std::move(page);
}

void cFakeBrowserEngine::setRendererEntry(RendererEntry entry) {
    std::lock_guard held(mLock);
    mRendererEntry = std::move(entry);
}

bool cFakeBrowserEngine::start(const CefSettings& settings, CefRefPtr<CefApp> application,
                               CefRefPtr<CefCommandLine> commandLine) {
    // Refuses a second start while running. After stop the engine can start again, and the
    // scripted pages and earlier records are still there.
    if (mThread)
        return false;
    // Set before the thread exists, so its tasks find both pointers in place although mLock does
    // not cover them.
    mApplication = application;
    mRequestContext = new cFakeRequestContext(*this);
    {
        std::lock_guard held(mLock);
        mBrowserCommandLine = commandLine->GetArgv();
        mStartSettings = settings;
        // The engine's own pointer would keep it alive from within.
        mStartSettings.engine.reset();
    }
    mThread = std::make_unique<detail::cBrowserThread>("Browser UI");
    const auto handler = application ? application->GetBrowserProcessHandler() : nullptr;
    if (handler) {
        // Preferences are registered on the calling thread before the task is posted, so they are
        // in place when OnContextInitialized runs on the browser thread.
        CefPreferenceRegistrar registrar;
        handler->OnRegisterCustomPreferences(CEF_PREFERENCES_TYPE_GLOBAL, &registrar);
        mThread->post([handler] { handler->OnContextInitialized(); });
    }
    return true;
}

void cFakeBrowserEngine::stop() {
    if (!mThread)
        return;
    mThread->stop([this] {
        // Declared outside the lock scopes so that these references go last, after mLock is
        // released; clearing mBrowsers then does not destroy a copied browser under the lock.
        std::map<int, CefRefPtr<detail::cFakeBrowser>> open;
        {
            std::lock_guard held(mLock);
            open = mBrowsers;
        }
        // Closes from the copy with mLock free: a browser that reports back through forgetBrowser
        // takes the lock and erases its map entry, which would deadlock or upset a loop over
        // mBrowsers itself.
        for (const auto& [identifier, browser] : open)
            browser->close(true);
        std::lock_guard held(mLock);
        mBrowsers.clear();
        mLaunchedHandler.reset();
    });
    mThread.reset();
    // Released only after the thread object is gone, because launchRenderer reads mApplication on
    // the browser thread without a lock.
    mApplication.reset();
    mRequestContext.reset();
}

bool cFakeBrowserEngine::postTask(std::function<void()> task) {
    return mThread && mThread->post(std::move(task));
}

bool cFakeBrowserEngine::isBrowserThread() const {
    return mThread && mThread->isCurrent();
}

void cFakeBrowserEngine::createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                                       const CefString& url, const CefBrowserSettings& settings) {
    // Shared by every engine in the process, so identifiers start at 1 and are not reused when a
    // test starts another engine.
    static std::atomic<int> lastIdentifier{0};
    CefRefPtr<detail::cFakeBrowser> browser(new detail::cFakeBrowser(*this, ++lastIdentifier, client));
    {
        // Entered in the map before create runs, so that anything create sets off can already find
        // or forget the browser by its identifier.
        std::lock_guard held(mLock);
        mBrowsers[browser->GetIdentifier()] = browser;
    }
    browser->create(windowInfo, url.ToString());
}

CefRefPtr<CefRenderProcessHandler> cFakeBrowserEngine::launchRenderer(const CefRefPtr<detail::cFakeBrowser>& browser) {
    auto commandLine = CefCommandLine::CreateCommandLine();
    std::vector<std::string> argv;
    RendererEntry entry;
    {
        std::lock_guard held(mLock);
        // Only the program name is taken over from the browser's line: {"app", "--x"} gives
        // {"app", "--type=renderer"}. An empty browser line gives an empty name, which keeps the
        // switch out of first place.
        argv = {mBrowserCommandLine.empty() ? std::string() : mBrowserCommandLine.front(), "--type=renderer"};
        entry = mRendererEntry;
    }
    commandLine->InitFromArgv(argv);
    if (const auto handler = mApplication ? mApplication->GetBrowserProcessHandler() : nullptr)
        handler->OnBeforeChildProcessLaunch(commandLine);
    // Read back after the handler ran, so the record and the entry both see the switches it added.
    argv = commandLine->GetArgv();
    {
        std::lock_guard held(mLock);
        mChildCommandLines.push_back(argv);
        // Opens the window in which runSubProcess and registerExtension accept calls. The old
        // handler is cleared first, so an entry that never gets as far as runSubProcess yields
        // null and not the previous launch's handler.
        mLaunching = true;
        mLaunchedHandler.reset();
    }
    // Runs without mLock, since the entry comes back through runSubProcess and registerExtension,
    // which both lock it. Its exit code is not used.
    if (entry)
        entry(argv);
    std::lock_guard held(mLock);
    mLaunching = false;
    return std::move(mLaunchedHandler);
}

int cFakeBrowserEngine::runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) {
    {
        std::lock_guard held(mLock);
        // Accepts only a call made from within launchRenderer's entry, on the browser thread; at
        // other times this process is not playing a sub-process.
        if (!mLaunching || !isBrowserThread())
            return -1;
    }
    // Other process types count as run and ended well, but hand over no handler.
    if (commandLine->GetSwitchValue("type") != CefString("renderer"))
        return 0;
    const auto handler = application ? application->GetRenderProcessHandler() : nullptr;
    // Called with the lock released and mLaunching still set, because this is where a program
    // registers its extensions, and registerExtension needs both.
    if (handler)
        handler->OnWebKitInitialized();
    std::lock_guard held(mLock);
    mLaunchedHandler = handler;
    return 0;
}

bool cFakeBrowserEngine::registerExtension(const CefString& name, const CefString& code) {
    std::lock_guard held(mLock);
    if (!mLaunching || !isBrowserThread())
        return false;
    // Appended without a check for duplicates: a script registered by two renderer launches is
    // listed twice.
    mExtensions.emplace_back(name.ToString(), code.ToString());
    return true;
}

std::optional<sFakePage> cFakeBrowserEngine::page(const std::string& url) const {
    std::lock_guard held(mLock);
    const auto found = mPages.find(url);
    if (found == mPages.end())
        return std::nullopt;
    return found->second;
}

void cFakeBrowserEngine::forgetBrowser(int browserId) {
    // Declared before the lock, so it is destroyed after it: if this was the last reference, the
    // browser's destructor runs with mLock free. An unknown identifier is ignored.
    CefRefPtr<detail::cFakeBrowser> browser;
    std::lock_guard held(mLock);
    if (const auto found = mBrowsers.find(browserId); found != mBrowsers.end()) {
        browser = std::move(found->second);
        mBrowsers.erase(found);
    }
}

CefRefPtr<detail::cFakeBrowser> cFakeBrowserEngine::findBrowser(int browserId) const {
    std::lock_guard held(mLock);
    const auto found = mBrowsers.find(browserId);
    return found != mBrowsers.end() ? found->second : nullptr;
}

template <typename Result, typename Step>
std::future<Result> cFakeBrowserEngine::onBrowser(int browserId, Step step, Result fallback) {
    // Shared because std::function needs a copyable task and a promise can only be moved; a
    // callback can also keep it after the step has returned.
    auto promise = std::make_shared<std::promise<Result>>();
    auto future = promise->get_future();
    const bool posted = postTask([this, browserId, step = std::move(step), promise, fallback]() mutable {
        const auto browser = findBrowser(browserId);
        // Looked up when the task runs, not when the driver called, so a browser closed in between
        // gets the fallback.
        if (!browser || browser->isClosed())
            promise->set_value(fallback);
        else
            step(*browser, promise);
    });
    if (!posted)
        promise->set_value(fallback);
    return future;
}

std::future<void> cFakeBrowserEngine::sync() {
    auto promise = std::make_shared<std::promise<void>>();
    auto future = promise->get_future();
    // Settled here when the task is refused, so a caller waiting on a stopped engine does not
    // hang.
    if (!postTask([promise] { promise->set_value(); }))
        promise->set_value();
    return future;
}

std::future<bool> cFakeBrowserEngine::followLink(int browserId, const std::string& frameUrl,
                                                 const std::string& target) {
    return onBrowser<bool>(
        browserId,
        [frameUrl, target](detail::cFakeBrowser& browser, const auto& promise) {
            const auto frame = browser.frameShowing(frameUrl);
            if (frame)
                browser.navigate(frame, target, true);
            promise->set_value(frame != nullptr);
        },
        false);
}

std::future<bool> cFakeBrowserEngine::requestPopup(int browserId, const std::string& target,
                                                   WindowOpenDisposition disposition, bool userGesture) {
    return onBrowser<bool>(
        browserId,
        [this, target, disposition, userGesture](detail::cFakeBrowser& browser, const auto& promise) {
            // Without a life span handler nobody can object, and the pop-up counts as opened.
            // Opening only records the target: no browser is created, and the client's changes to
            // the window, client or settings are dropped.
            bool cancelled = false;
            if (const auto handler = browser.client()->GetLifeSpanHandler()) {
                CefWindowInfo windowInfo;
                CefRefPtr<CefClient> client = browser.client();
                CefBrowserSettings settings;
                CefRefPtr<CefDictionaryValue> extraInfo;
                bool noJavascriptAccess = false;
                cancelled = handler->OnBeforePopup(&browser, browser.GetMainFrame(), 0, target, CefString(),
                                                   disposition, userGesture, CefPopupFeatures{}, windowInfo, client,
                                                   settings, extraInfo, &noJavascriptAccess);
            }
            if (!cancelled)
                recordPopup(target);
            promise->set_value(cancelled);
        },
        true);
}

std::future<sFakeAuthAnswer> cFakeBrowserEngine::challengeAuthentication(int browserId,
                                                                         const sFakeAuthChallenge& challenge) {
    return onBrowser<sFakeAuthAnswer>(
        browserId,
        [challenge](detail::cFakeBrowser& browser, const auto& promise) {
            CefRefPtr<cFakeAuthCallback> callback(new cFakeAuthCallback(promise));
            const auto handler = browser.client()->GetRequestHandler();
            if (!handler || !handler->GetAuthCredentials(&browser, browser.GetMainFrame()->GetURL(), challenge.isProxy,
                                                         challenge.host, challenge.port, challenge.realm,
                                                         challenge.scheme, callback))
                callback->Cancel();
        },
        sFakeAuthAnswer{});
}

std::future<sFakeDialogAnswer> cFakeBrowserEngine::showScriptDialog(int browserId, JSDialogType type,
                                                                    const std::string& message,
                                                                    const std::string& defaultText,
                                                                    const std::string& frameUrl) {
    return onBrowser<sFakeDialogAnswer>(
        browserId,
        [type, message, defaultText, frameUrl](detail::cFakeBrowser& browser, const auto& promise) {
            CefRefPtr<cFakeDialogCallback> callback(new cFakeDialogCallback(promise));
            bool suppress = false;
            const auto handler = browser.client()->GetJSDialogHandler();
            const auto asking = frameUrl.empty() ? nullptr : browser.frameShowing(frameUrl);
            // An empty frameUrl, or one that no frame shows, falls back to the main frame's
            // address.
            const CefString origin = asking ? asking->GetURL() : browser.GetMainFrame()->GetURL();
            if (!handler || !handler->OnJSDialog(&browser, origin, type, message,
                                                 defaultText, callback, suppress))
                // The library's own dialog is cancelled here: no user answers it.
                callback->settle(sFakeDialogAnswer{false, suppress, false, ""});
        },
        sFakeDialogAnswer{});
}

std::future<sFakeMenuResult> cFakeBrowserEngine::showContextMenu(int browserId, int typeFlags,
                                                                 std::optional<int> chosenCommand) {
    return onBrowser<sFakeMenuResult>(
        browserId,
        [typeFlags, chosenCommand](detail::cFakeBrowser& browser, const auto& promise) {
            CefRefPtr<cFakeMenuModel> model(new cFakeMenuModel());
            model->items = defaultMenu(typeFlags);
            CefRefPtr<CefContextMenuParams> params(new cFakeMenuParams(typeFlags));
            const auto handler = browser.client()->GetContextMenuHandler();
            if (handler)
                handler->OnBeforeContextMenu(&browser, browser.GetMainFrame(), params, model);
            // The items are copied before the command is performed, and handledByClient stays
            // false when none was chosen. The command is not checked against the items, so a test
            // can choose one the client removed.
            sFakeMenuResult result{model->items, false};
            if (chosenCommand) {
                result.handledByClient = handler && handler->OnContextMenuCommand(&browser, browser.GetMainFrame(),
                                                                                  params, *chosenCommand,
                                                                                  EVENTFLAG_NONE);
                if (!result.handledByClient)
                    performMenuCommand(browser, *chosenCommand);
            }
            promise->set_value(result);
        },
        sFakeMenuResult{});
}

std::shared_ptr<cFakePageQuery> cFakeBrowserEngine::query(int browserId, const std::string& frameUrl,
                                                          const std::string& request) {
    // The query object is shared by the caller, the task and both answer callbacks, so a late
    // answer still has somewhere to go. It does not use onBrowser because a promise could not take
    // a second answer.
    auto query = std::make_shared<cFakePageQuery>();
    const bool posted = postTask([this, query, browserId, frameUrl, request] {
        const auto browser = findBrowser(browserId);
        const auto frame = browser && !browser->isClosed() ? browser->frameShowing(frameUrl) : nullptr;
        // The page script calls the query function only where it exists.
        const auto function = frame && frame->context ? frame->context->GetQueryFunction("cefQuery")
                                                      : CefV8Context::QueryFunction();
        if (!function) {
            query->settle(cFakePageQuery::State::NotSent, 0, "");
            return;
        }
        function(CefV8Context::sQuery{
            request, false,
            [query](const CefString& response) {
                query->settle(cFakePageQuery::State::Succeeded, 0, response.ToString());
            },
            [query](int code, const CefString& message) {
                query->settle(cFakePageQuery::State::Failed, code, message.ToString());
            }});
    });
    if (!posted)
        query->settle(cFakePageQuery::State::NotSent, 0, "");
    return query;
}

std::future<bool> cFakeBrowserEngine::endRenderProcess(int browserId, TerminationStatus status) {
    return onBrowser<bool>(
        browserId,
        [status](detail::cFakeBrowser& browser, const auto& promise) {
            browser.renderProcessEnded(status);
            promise->set_value(true);
        },
        false);
}

std::future<bool> cFakeBrowserEngine::focus(int browserId) {
    return onBrowser<bool>(
        browserId,
        [](detail::cFakeBrowser& browser, const auto& promise) {
            if (const auto handler = browser.client()->GetFocusHandler())
                handler->OnGotFocus(&browser);
            // True means the browser was open, whether or not its client has a focus handler.
            promise->set_value(true);
        },
        false);
}

std::vector<int> cFakeBrowserEngine::openBrowsers() const {
    std::lock_guard held(mLock);
    std::vector<int> identifiers;
    // The map is ordered by identifier, and identifiers only grow, so the oldest open browser
    // comes first.
    for (const auto& [identifier, browser] : mBrowsers)
        identifiers.push_back(identifier);
    return identifiers;
}

std::vector<std::string> cFakeBrowserEngine::browserCommandLine() const {
    std::lock_guard held(mLock);
    return mBrowserCommandLine;
}

CefSettings cFakeBrowserEngine::startSettings() const {
    std::lock_guard held(mLock);
    return mStartSettings;
}

// One line per renderer launch, in launch order.
std::vector<std::vector<std::string>> cFakeBrowserEngine::childCommandLines() const {
    std::lock_guard held(mLock);
    return mChildCommandLines;
}

std::vector<std::pair<std::string, std::string>> cFakeBrowserEngine::extensions() const {
    std::lock_guard held(mLock);
    return mExtensions;
}

int cFakeBrowserEngine::authCredentialClears() const {
    std::lock_guard held(mLock);
    return mAuthCredentialClears;
}

std::vector<sFakeReload> cFakeBrowserEngine::reloads() const {
    std::lock_guard held(mLock);
    return mReloads;
}

std::vector<sFakeWindowMove> cFakeBrowserEngine::windowMoves() const {
    std::lock_guard held(mLock);
    return mWindowMoves;
}

std::vector<std::string> cFakeBrowserEngine::popupsOpened() const {
    std::lock_guard held(mLock);
    return mPopupsOpened;
}

std::vector<std::string> cFakeBrowserEngine::frameCommands() const {
    std::lock_guard held(mLock);
    return mFrameCommands;
}

void cFakeBrowserEngine::recordReload(const std::string& url, bool ignoreCache) {
    std::lock_guard held(mLock);
    mReloads.push_back(sFakeReload{url, ignoreCache});
}

void cFakeBrowserEngine::recordWindowMove(int browserId, const CefRect& bounds) {
    std::lock_guard held(mLock);
    mWindowMoves.push_back(sFakeWindowMove{browserId, bounds});
}

void cFakeBrowserEngine::recordPopup(const std::string& target) {
    std::lock_guard held(mLock);
    mPopupsOpened.push_back(target);
}

void cFakeBrowserEngine::recordFrameCommand(const std::string& command) {
    std::lock_guard held(mLock);
    mFrameCommands.push_back(command);
}

void cFakeBrowserEngine::recordAuthCredentialClear() {
    std::lock_guard held(mLock);
    ++mAuthCredentialClears;
}

}  // namespace host
