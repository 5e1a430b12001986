/*
 * Plays a browser behind the CEF interfaces: scripted pages from the owner stand in for the
 * network, and the client gets the callbacks of a load, a history move or a close. A navigation
 * asks the client first, then becomes a list of steps that runSteps posts one task at a time, so a
 * stop, a newer load or the close can cut in between two of them. A frame's generation number
 * tells which steps are still current, and mClosed ends the rest. Calls that may come from other
 * threads are posted to TID_UI, while the window handle, the history and a frame's address are
 * read under locks. A close goes through the end of the window, which tells the client, detaches
 * the frames and has the owner forget the browser.
 */
#include "host/browser/detail/cFakeBrowser.h"

#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <atomic>
#include <cctype>
#include <string_view>
#include <utility>

namespace host::detail {

namespace {

constexpr char16_t kWindowClass[] = u"LumivorBrowserWindow";

// A script link runs in its page: nothing loads.
bool isScriptLink(const std::string& url) {
    // Kept in lower case, as the address is lowered while it is compared: "JavaScript:void(0)"
    // matches. An address shorter than these 11 characters, such as "javascript", is turned away
    // before the loop could read past its end.
    constexpr std::string_view scheme = "javascript:";
    if (url.size() < scheme.size())
        return false;
    // The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
    for (std::size_t index = 0; index < scheme.size(); ++index)
        if (std::tolower(static_cast<unsigned char>(url[index])) != scheme[index])
            return false;
    return true;
}

// The numbers run on across the frames of all browsers in the process, starting with "frame-1".
CefString nextFrameIdentifier() {
    static std::atomic<int> last{0};
    return CefString("frame-" + std::to_string(++last));
}

class cFakeRequest final : public CefRequest {
public:
    explicit cFakeRequest(std::string url) : mUrl(std::move(url)) {}
    CefString GetURL() override { return mUrl; }

private:
    const CefString mUrl;
    IMPLEMENT_REFCOUNTING(cFakeRequest);
};

// A certificate decision: the rest of the load, or its failure, on the
// browser thread; the first answer counts.
class cFakeCertificateCallback final : public CefCallback {
public:
    cFakeCertificateCallback(std::function<void()> proceed, std::function<void()> refuse)
        : mProceed(std::move(proceed)), mRefuse(std::move(refuse)) {}
    void Continue() override { answer(true); }
    void Cancel() override { answer(false); }

private:
    void answer(bool proceed) {
        // exchange returns the old value, so of two racing answers exactly one sees false and goes
        // on. That one may move from the functions without a lock.
        if (mAnswered.exchange(true))
            return;
        CefPostTask(TID_UI, proceed ? std::move(mProceed) : std::move(mRefuse));
    }

    std::atomic<bool> mAnswered{false};
    std::function<void()> mProceed;
    std::function<void()> mRefuse;
    IMPLEMENT_REFCOUNTING(cFakeCertificateCallback);
};

}  // namespace

// The frame holds a plain pointer to its browser. The browser already holds its frames by
// reference, and a counted pointer back would form a cycle.
cFakeFrame::cFakeFrame(cFakeBrowser* browser, bool isMain)
    : mIsMain(isMain), mIdentifier(nextFrameIdentifier()), mBrowser(browser) {}

CefString cFakeFrame::GetURL() {
    return CefString(url());
}

// Null after detach. The reference is taken under the lock, so detach cannot slip in between
// reading the pointer and counting it.
CefRefPtr<CefBrowser> cFakeFrame::GetBrowser() {
    std::lock_guard held(mLock);
    return CefRefPtr<CefBrowser>(mBrowser);
}

std::string cFakeFrame::url() const {
    std::lock_guard held(mLock);
    return mUrl;
}

void cFakeFrame::setUrl(const std::string& url) {
    std::lock_guard held(mLock);
    mUrl = url;
}

void cFakeFrame::detach() {
    std::lock_guard held(mLock);
    mBrowser = nullptr;
}

// The lock covers only the copy of the pointer: work may call url(), which takes the same lock and
// would deadlock. The bare pointer stays good during work because closing and detaching happen on
// this same thread. If the browser has closed by then, the work is dropped without notice.
void cFakeFrame::onBrowser(std::function<void(cFakeBrowser&, const CefRefPtr<cFakeFrame>&)> work) {
    CefPostTask(TID_UI, [frame = CefRefPtr<cFakeFrame>(this), work = std::move(work)] {
        cFakeBrowser* browser = nullptr;
        {
            std::lock_guard held(frame->mLock);
            browser = frame->mBrowser;
        }
        if (browser != nullptr && !browser->isClosed())
            work(*browser, frame);
    });
}

void cFakeFrame::LoadURL(const CefString& url) {
    onBrowser([url = url.ToString()](cFakeBrowser& browser, const CefRefPtr<cFakeFrame>& frame) {
        browser.navigate(frame, url, false);
    });
}

// The source is looked up by the address the frame shows when the task runs, not when the call was
// made. An address without a page gives an empty string; after the close the visitor is not called
// at all.
void cFakeFrame::GetSource(CefRefPtr<CefStringVisitor> visitor) {
    onBrowser([visitor](cFakeBrowser& browser, const CefRefPtr<cFakeFrame>& frame) {
        const auto page = browser.owner().page(frame->url());
        visitor->Visit(CefString(page ? page->source : std::string()));
    });
}

// Only the pointer travels to the browser thread, so name must outlive the task, as the string
// literals in the header do.
void cFakeFrame::command(const char* name) {
    onBrowser([name](cFakeBrowser& browser, const CefRefPtr<cFakeFrame>&) { browser.owner().recordFrameCommand(name); });
}

void cFakeFrame::SendProcessMessage(CefProcessId target, CefRefPtr<CefProcessMessage> message) {
    onBrowser([target, message](cFakeBrowser& browser, const CefRefPtr<cFakeFrame>& frame) {
        browser.deliver(frame, target, message);
    });
}

// The request context is fetched once here, so that its getter needs no call to the owner, which
// belongs to the browser thread.
cFakeBrowser::cFakeBrowser(cFakeBrowserOwner& owner, int identifier, CefRefPtr<CefClient> client)
    : mOwner(owner),
      mIdentifier(identifier),
      mRequestContext(owner.requestContext()),
      mClient(std::move(client)),
      mMainFrame(new cFakeFrame(this, true)) {}

bool cFakeBrowser::CanGoBack() {
    std::lock_guard held(mLock);
    return mHistoryIndex > 0;
}

// With two entries and index 0 this is 1 < 2, so true. Before the first commit it is 0 < 0, so
// false; the cast keeps the comparison signed.
bool cFakeBrowser::CanGoForward() {
    std::lock_guard held(mLock);
    return mHistoryIndex + 1 < static_cast<int>(mHistory.size());
}

// The task holds a reference, so the browser lives until it has run even if the caller lets go at
// once.
void cFakeBrowser::GoBack() {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this)] { self->goInHistory(-1); });
}

void cFakeBrowser::GoForward() {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this)] { self->goInHistory(1); });
}

void cFakeBrowser::Reload() {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this)] { self->reload(false); });
}

void cFakeBrowser::ReloadIgnoreCache() {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this)] { self->reload(true); });
}

void cFakeBrowser::StopLoad() {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this)] {
        if (self->mClosed || !self->mLoading)
            return;
        // Raising the generation makes the posted steps of the load stale; runSteps then drops
        // them. The history is untouched, so a load stopped before its commit leaves no entry.
        ++self->mMainFrame->generation;
        self->mLoading = false;
        if (const auto handler = self->mClient->GetLoadHandler())
            handler->OnLoadError(self, self->mMainFrame, ERR_ABORTED, "", self->mLoadingUrl);
        self->loadingState(false);
    });
}

HWND cFakeBrowser::GetWindowHandle() {
    std::lock_guard held(mLock);
    return mWindow;
}

void cFakeBrowser::CloseBrowser(bool forceClose) {
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this), forceClose] { self->close(forceClose); });
}

// Makes the window, then the render process, then tells the client, and only then starts the first
// load, so OnAfterCreated comes before the callbacks of that load.
void cFakeBrowser::create(const CefWindowInfo& windowInfo, const std::string& url) {
    static const bool registered = registerClass(kWindowClass, [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The browser is found in the window's user data; it outlives its
        // window (the window's end is what closes it).
        auto* browser = reinterpret_cast<cFakeBrowser*>(getWindowLongPtr(hwnd, GWLP_USERDATA));
        // Messages sent while the window is being created find no browser yet and get only the
        // default handling.
        if (browser != nullptr && message == WM_WINDOWPOSCHANGED) {
            const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
            browser->mOwner.recordWindowMove(browser->mIdentifier,
                                              CefRect{position->x, position->y, position->cx, position->cy});
        }
        if (browser != nullptr && message == WM_DESTROY) {
            // Cleared first, so that later messages of the dying window no longer reach a browser
            // that may be gone after windowDestroyed.
            setWindowLongPtr(hwnd, GWLP_USERDATA, 0);
            browser->windowDestroyed();
        }
        return defWindowProc(hwnd, message, wParam, lParam);
    });
    (void)registered;
    const HWND window =
        createWindowEx(windowInfo.ex_style, kWindowClass, windowInfo.window_name.ToString16(),
                       windowInfo.style | WS_CHILD, windowInfo.bounds.x, windowInfo.bounds.y, windowInfo.bounds.width,
                       windowInfo.bounds.height, windowInfo.parent_window, 0, nullptr);
    // Without a window the browser still works, with a null handle; close then ends it directly.
    if (window != nullptr) {
        setWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        std::lock_guard held(mLock);
        mWindow = window;
    }
    ensureRenderer();
    if (const auto handler = mClient->GetLifeSpanHandler())
        handler->OnAfterCreated(this);
    // The client may have ended the browser inside OnAfterCreated, and mClient is empty after
    // that.
    if (!url.empty() && !mClosed)
        navigate(mMainFrame, url, false);
}

// The flag is separate from mRenderer because the owner may return no handler: the process then
// still counts as running and is not launched again for each load.
void cFakeBrowser::ensureRenderer() {
    if (mRendererRunning)
        return;
    mRendererRunning = true;
    mRenderer = mOwner.launchRenderer(this);
}

// Contexts are dropped without OnContextReleased, unlike in releaseContext. The next main load
// starts a new process through ensureRenderer; a load in an embedded frame does not.
void cFakeBrowser::renderProcessEnded(TerminationStatus status) {
    if (!mRendererRunning)
        return;
    // The process is gone: its contexts end without a word to anyone.
    mRendererRunning = false;
    mRenderer.reset();
    mMainFrame->context.reset();
    for (const auto& frame : mSubFrames)
        frame->context.reset();
    if (const auto handler = mClient->GetRequestHandler())
        handler->OnRenderProcessTerminated(this, status, -1, "");
}

// Calls the receiving side directly; the delay comes from SendProcessMessage, which posts before
// it gets here. The third argument names the sender, so it is the opposite of target. With no
// renderer, a message to that side is dropped.
void cFakeBrowser::deliver(const CefRefPtr<cFakeFrame>& frame, CefProcessId target,
                           CefRefPtr<CefProcessMessage> message) {
    if (target == PID_BROWSER)
        mClient->OnProcessMessageReceived(this, frame, PID_RENDERER, message);
    else if (mRenderer)
        mRenderer->OnProcessMessageReceived(this, frame, PID_BROWSER, message);
}

// The main frame wins when an embedded frame shows the same address; among embedded frames the
// earliest made wins.
CefRefPtr<cFakeFrame> cFakeBrowser::frameShowing(const std::string& url) const {
    if (mMainFrame->url() == url)
        return mMainFrame;
    for (const auto& frame : mSubFrames)
        if (frame->url() == url)
            return frame;
    return nullptr;
}

void cFakeBrowser::navigate(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool userGesture) {
    if (frame->IsMain())
        startMainLoad(url, Kind::Load, userGesture);
    else
        startSubLoad(frame, url, userGesture);
}

// Only picks the target; the index moves in commitMain. With entries A and B and index 1, back
// gives 0 and loads A, while forward gives 2 and does nothing. A refused move leaves the index as
// it was, and two moves back before a commit aim at the same entry.
void cFakeBrowser::goInHistory(int offset) {
    std::string target;
    {
        // Released before startMainLoad, which takes this lock again through loadingState.
        std::lock_guard held(mLock);
        const int index = mHistoryIndex + offset;
        if (index < 0 || index >= static_cast<int>(mHistory.size()))
            return;
        target = mHistory[index];
    }
    startMainLoad(target, offset < 0 ? Kind::Back : Kind::Forward, false);
}

void cFakeBrowser::reload(bool ignoreCache) {
    const std::string current = mMainFrame->url();
    if (current.empty())
        return;
    startMainLoad(current, ignoreCache ? Kind::ReloadIgnoringCache : Kind::Reload, false);
}

// The client's refusal and script links come before any change of state, so a load already running
// goes on undisturbed. Past them, the older load is reported as aborted while mLoadingUrl still
// names it, and the new one takes over.
void cFakeBrowser::startMainLoad(const std::string& url, Kind kind, bool userGesture) {
    if (mClosed)
        return;
    const auto requestHandler = mClient->GetRequestHandler();
    if (requestHandler &&
        requestHandler->OnBeforeBrowse(this, mMainFrame, new cFakeRequest(url), userGesture, false))
        return;
    if (isScriptLink(url))
        return;
    const auto loadHandler = mClient->GetLoadHandler();
    if (mLoading && loadHandler)
        loadHandler->OnLoadError(this, mMainFrame, ERR_ABORTED, "", mLoadingUrl);
    // From here the steps of the older load are stale. The number is captured by the new steps and
    // compared before they run.
    const int generation = ++mMainFrame->generation;
    mLoading = true;
    mLoadingUrl = url;
    if (kind == Kind::Reload || kind == Kind::ReloadIgnoringCache)
        mOwner.recordReload(url, kind == Kind::ReloadIgnoringCache);
    ensureRenderer();
    loadingState(true);

    const auto page = mOwner.page(url);
    std::deque<Step> steps;
    if (page && page->certificateError != ERR_NONE) {
        // The rest of the load waits for the certificate decision.
        const ErrorCode certificateError = page->certificateError;
        // This is the only step of such a load. Nothing is committed while the decision is open,
        // so the frame keeps its old address and the history its old entries.
        steps.emplace_back([this, url, kind, generation, certificateError] {
            const auto self = CefRefPtr<cFakeBrowser>(this);
            // Both outcomes hold a reference and check the generation themselves, since the client
            // may answer long after this step, when runSteps no longer guards them.
            auto fail = [self, url, generation, certificateError] {
                if (self->mClosed || self->mMainFrame->generation != generation)
                    return;
                self->mLoading = false;
                if (const auto handler = self->mClient->GetLoadHandler())
                    handler->OnLoadError(self, self->mMainFrame, certificateError, "certificate refused", url);
                self->loadingState(false);
            };
            auto proceed = [self, url, kind, generation] {
                if (self->mClosed || self->mMainFrame->generation != generation)
                    return;
                self->commitMain(url, kind);
                self->finishFrameLoad(self->mMainFrame, url, true);
            };
            const auto requestHandler = mClient->GetRequestHandler();
            CefRefPtr<CefCallback> callback(new cFakeCertificateCallback(proceed, fail));
            // When the handler returns false the load is refused. If it has already answered by
            // then, this Cancel has no effect.
            if (!requestHandler ||
                !requestHandler->OnCertificateError(this, certificateError, url, nullptr, callback))
                callback->Cancel();
        });
    } else {
        // Two steps rather than one, so that a stop can land between the start and the end of the
        // load.
        steps.emplace_back([this, url, kind] { commitMain(url, kind); });
        steps.emplace_back([this, url] { finishFrameLoad(mMainFrame, url, true); });
    }
    runSteps(mMainFrame, generation, std::move(steps));
}

// Makes the address current, before it is known whether the load succeeds: an address without a
// page gets a history entry and OnLoadStart too.
void cFakeBrowser::commitMain(const std::string& url, Kind kind) {
    {
        std::lock_guard held(mLock);
        if (kind == Kind::Load) {
            // A new load cuts off the forward entries. With A, B, C and index 0, loading D leaves
            // A, D and index 1. The first load has index -1, so it resizes to 0 and ends at index
            // 0.
            mHistory.resize(mHistoryIndex + 1);
            mHistory.push_back(url);
            ++mHistoryIndex;
        } else if (kind == Kind::Back) {
            --mHistoryIndex;
        } else if (kind == Kind::Forward) {
            ++mHistoryIndex;
        }
    }
    for (const auto& frame : mSubFrames) {
        releaseContext(frame);
        frame->detach();
    }
    mSubFrames.clear();
    // The order counts: the old context is released while the frame still shows the old address,
    // and the new one is made under the new address.
    releaseContext(mMainFrame);
    mMainFrame->setUrl(url);
    createContext(mMainFrame);
    std::uint32_t transition = TT_EXPLICIT;
    if (kind == Kind::Back || kind == Kind::Forward)
        transition |= TT_FORWARD_BACK_FLAG;
    else if (kind != Kind::Load)
        transition = TT_RELOAD;
    if (const auto handler = mClient->GetLoadHandler())
        handler->OnLoadStart(this, mMainFrame, static_cast<TransitionType>(transition));
}

// Reports the end of one frame's load. For the main frame it also queues the embedded frames and
// the final change of the loading state.
void cFakeBrowser::finishFrameLoad(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool isMain) {
    const auto page = mOwner.page(url);
    const auto loadHandler = mClient->GetLoadHandler();
    // The HTTP status does not decide this: a page with status 404 and ERR_NONE ends with
    // OnLoadEnd.
    const bool failed = !page || page->errorCode != ERR_NONE;
    if (failed) {
        if (loadHandler)
            loadHandler->OnLoadError(this, frame, page ? page->errorCode : ERR_NAME_NOT_RESOLVED, "load failed", url);
    } else if (loadHandler) {
        loadHandler->OnLoadEnd(this, frame, page->httpStatus);
    }
    // A callback above may have closed the browser, which leaves mClient empty.
    if (!isMain || mClosed)
        return;
    if (!failed) {
        if (const auto handler = mClient->GetDisplayHandler())
            handler->OnTitleChange(this, page->title.empty() ? url : page->title);
    }
    // The embedded frames load one after the other, then the load ends.
    const int generation = mMainFrame->generation;
    std::deque<Step> steps;
    if (!failed)
        for (const std::string& subUrl : page->subFrames)
            steps.emplace_back([this, subUrl] {
                CefRefPtr<cFakeFrame> frame(new cFakeFrame(this, false));
                mSubFrames.push_back(frame);
                // Posts the end of this frame's load before runSteps posts the next step, so one
                // embedded frame finishes before the next is made.
                startSubLoad(frame, subUrl, false);
            });
    // Queued after a failure as well, so the client hears that loading has stopped either way.
    steps.emplace_back([this] {
        mLoading = false;
        loadingState(false);
    });
    runSteps(mMainFrame, generation, std::move(steps));
}

// Commits at once and leaves only the end as a step. Neither the history nor the loading state
// changes for an embedded frame.
void cFakeBrowser::startSubLoad(const CefRefPtr<cFakeFrame>& frame, const std::string& url, bool userGesture) {
    if (mClosed)
        return;
    const auto requestHandler = mClient->GetRequestHandler();
    if (requestHandler && requestHandler->OnBeforeBrowse(this, frame, new cFakeRequest(url), userGesture, false))
        return;
    if (isScriptLink(url))
        return;
    const int generation = ++frame->generation;
    releaseContext(frame);
    frame->setUrl(url);
    createContext(frame);
    if (const auto handler = mClient->GetLoadHandler())
        handler->OnLoadStart(this, frame, userGesture ? TT_LINK : TT_EXPLICIT);
    std::deque<Step> steps;
    steps.emplace_back([this, frame, url] { finishFrameLoad(frame, url, false); });
    runSteps(frame, generation, std::move(steps));
}

// The steps capture a bare this; the reference in the posted task is what keeps the browser alive
// for them.
void cFakeBrowser::runSteps(CefRefPtr<cFakeFrame> frame, int generation, std::deque<Step> steps) {
    if (steps.empty())
        return;
    CefPostTask(TID_UI, [self = CefRefPtr<cFakeBrowser>(this), frame, generation, steps = std::move(steps)]() mutable {
        if (self->mClosed || frame->generation != generation)
            return;
        Step step = std::move(steps.front());
        steps.pop_front();
        step();
        // If the step raised the generation or closed the browser, the rest is posted all the same
        // and dropped by the check above.
        self->runSteps(frame, generation, std::move(steps));
    });
}

// Must be called without mLock, which CanGoBack and CanGoForward take. At the start of a load the
// two flags still describe the history before the commit.
void cFakeBrowser::loadingState(bool isLoading) {
    if (const auto handler = mClient->GetLoadHandler())
        handler->OnLoadingStateChange(this, isLoading, CanGoBack(), CanGoForward());
}

void cFakeBrowser::createContext(const CefRefPtr<cFakeFrame>& frame) {
    if (!mRenderer)
        return;
    frame->context = CefV8Context::Create(this, frame);
    mRenderer->OnContextCreated(this, frame, frame->context);
}

void cFakeBrowser::releaseContext(const CefRefPtr<cFakeFrame>& frame) {
    if (!frame->context)
        return;
    // Taken out of the frame before the callback, so a second release from inside it finds nothing
    // to do.
    const auto context = std::move(frame->context);
    frame->context.reset();
    if (mRenderer)
        mRenderer->OnContextReleased(this, frame, context);
}

void cFakeBrowser::close(bool force) {
    if (mClosing || mClosed)
        return;
    // Stays set when DoClose answers true, so further close calls do not ask the client again.
    mClosing = true;
    const auto handler = mClient->GetLifeSpanHandler();
    // Forced or not, the client hears of it (only a page's unload handlers,
    // which the fake has none of, are skipped by force). DoClose answering
    // true: the client destroys the window itself.
    if (handler && handler->DoClose(this))
        return;
    const HWND window = GetWindowHandle();
    // A successful destroyWindow has already run windowDestroyed through WM_DESTROY. The direct
    // call covers a missing window or a failed destroy.
    if (window == nullptr || !destroyWindow(window))
        windowDestroyed();
}

void cFakeBrowser::windowDestroyed() {
    if (mClosed)
        return;
    // The engine's reference goes last; the browser stays until this returns.
    const CefRefPtr<cFakeBrowser> self(this);
    {
        std::lock_guard held(mLock);
        mWindow = nullptr;
    }
    // Contexts go while the renderer is still there to hear of it, and before mClosed is set.
    releaseContext(mMainFrame);
    for (const auto& frame : mSubFrames)
        releaseContext(frame);
    // From here on every step, message and late call finds the browser closed.
    mClosed = true;
    // Moving the client out breaks the cycle with a client that holds its browser; the local keeps
    // it alive through OnBeforeClose.
    const auto client = std::move(mClient);
    if (const auto handler = client->GetLifeSpanHandler())
        handler->OnBeforeClose(this);
    // After OnBeforeClose, so that in that callback the frames can still name their browser.
    mMainFrame->detach();
    for (const auto& frame : mSubFrames)
        frame->detach();
    mSubFrames.clear();
    mRenderer.reset();
    mOwner.forgetBrowser(mIdentifier);
}

}  // namespace host::detail
