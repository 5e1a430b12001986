#include "html/CefHandler.h"

#include "html/cHTMLPane.h"
#include "html/cNativeHTMLPane.h"
#include "html/cPopupGate.h"

#include "platform/win32/OpenBrowsers.h"

#include "ui/cContainer.h"
#include "ui/cFocusOwnerHolder.h"

#include "core/cApplication.h"

#include "host/browser/CefApp.h"
#include "host/process/process.h"

#include <atomic>

namespace zemUI {

namespace {

zemIO::cURI parsed(const CefString& text) {
    return zemIO::cURI(zemCore::cString(text.ToString()), true);
}

// The list of open browsers holds shared pointers; each entry keeps its
// browser client counted as the library's objects are.
class cOpenBrowserEntry final : public cBrowserHandler {
public:
    explicit cOpenBrowserEntry(CefRefPtr<CefHandler> handler) : mHandler(std::move(handler)) {}
    void close(bool force) override { mHandler->closeBrowser(force); }

private:
    const CefRefPtr<CefHandler> mHandler;
};

// Only web and mail links go to the desktop's opener; any other scheme
// (a file, a program's own link) could start something on this machine.
bool mayOpenExternally(const zemIO::cURI& uri) {
    const zemCore::cString scheme = uri.getScheme();
    for (const char* allowed : {"http", "https", "mailto"})
        if (scheme.compareIgnoreCase(zemCore::cString(allowed)) == 0)
            return true;
    return false;
}

// Receives the main frame's source once a load has finished: only then is
// the page announced as loaded.
class cSourceVisitor final : public CefStringVisitor {
public:
    cSourceVisitor(std::weak_ptr<cNativeHTMLPane> pane, zemIO::cURI uri) : mPane(std::move(pane)), mUri(std::move(uri)) {}

    void Visit(const CefString&) override {
        const auto pane = mPane.lock();
        if (!pane)
            return;
        pane->setURL(mUri);
        pane->fireLinkEvent(1, mUri, nullptr);
    }

private:
    const std::weak_ptr<cNativeHTMLPane> mPane;
    const zemIO::cURI mUri;
    IMPLEMENT_REFCOUNTING(cSourceVisitor);
};

}  // namespace

CefHandler::CefHandler(const std::shared_ptr<cNativeHTMLPane>& pane) : mPane(pane) {}

CefHandler::~CefHandler() = default;

CefRefPtr<CefBrowser> CefHandler::getBrowser() const {
    std::lock_guard held(mLock);
    return mBrowser;
}

void CefHandler::closeBrowser(bool force) {
    if (!CefCurrentlyOn(TID_UI)) {
        CefPostTask(TID_UI, [self = CefRefPtr<CefHandler>(this), force] { self->closeBrowser(force); });
        return;
    }
    CefRefPtr<CefBrowser> browser;
    {
        std::lock_guard held(mLock);
        browser = mBrowser;
        // A browser asked for but not made yet closes as soon as it exists.
        if (!browser)
            mPendingClose = force ? PendingClose::Forced : PendingClose::Normal;
    }
    if (browser) {
        browser->StopLoad();
        browser->GetHost()->CloseBrowser(force);
    }
}

CefRefPtr<CefMessageRouterBrowserSide> CefHandler::getRouter() const {
    std::lock_guard held(mLock);
    return mRouter;
}

bool CefHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) {
    const auto router = getRouter();
    return router && router->OnProcessMessageReceived(browser, frame, sourceProcess, message);
}

void CefHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
    mBoundary.post([pane = mPane, title = zemCore::cString(title.ToString())] {
        const auto nativePane = pane.lock();
        if (const auto htmlPane = nativePane ? nativePane->getHTMLPane() : nullptr)
            htmlPane->titleChanged.fire(title);
    });
}

bool CefHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int popupId,
                               const CefString& targetUrl, const CefString& targetFrameName,
                               WindowOpenDisposition targetDisposition, bool userGesture,
                               const CefPopupFeatures& popupFeatures, CefWindowInfo& windowInfo,
                               CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                               CefRefPtr<CefDictionaryValue>& extraInfo, bool* noJavascriptAccess) {
    mBoundary.send([pane = mPane, target = targetUrl.ToString(), userGesture] {
        const auto nativePane = pane.lock();
        const auto htmlPane = nativePane ? nativePane->getHTMLPane() : nullptr;
        if (!htmlPane)
            return;
        const zemIO::cURI uri(zemCore::cString(target), true);
        bool openExternally = true;
        htmlPane->newWindowRequested.fire(uri, openExternally);
        if (!openExternally)
            return;
        if (!mayOpenExternally(uri)) {
            if (auto* application = zemCore::cApplication::instance())
                application->log(1, zemCore::cString("A page's new window was not opened: " + target));
            return;
        }
        if (!cPopupGate::shared().tryOpen(userGesture)) {
            if (auto* application = zemCore::cApplication::instance())
                application->log(1, zemCore::cString("A page's new window was not opened: " + target +
                                                     (userGesture ? " (another opened less than a second before)"
                                                                  : " (no click or key in the page asked for it)")));
            return;
        }
        // An argument list for the opener, never a shell command line. The
        // opener runs on its own; an opener that cannot start is logged.
        if (!host::openDocument(target, std::string()))
            if (auto* application = zemCore::cApplication::instance())
                application->log(1, zemCore::cString("The desktop could not open a page's new window: " + target));
    });
    // The library never opens a window of its own for a page.
    return true;
}

void CefHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
    const auto pane = mPane.lock();
    PendingClose pendingClose = PendingClose::None;
    {
        std::lock_guard held(mLock);
        pendingClose = std::exchange(mPendingClose, PendingClose::None);
        if (!mRouter) {
            mRouter = CefMessageRouterBrowserSide::Create(CefMessageRouterConfig());
            mMessageHandler = std::make_unique<cCEFMessageHandler>(mPane);
            mRouter->AddHandler(mMessageHandler.get(), false);
        }
        mBrowser = browser;
        // The list's lock is taken inside this handler's.
        auto entry = std::make_shared<cOpenBrowserEntry>(CefRefPtr<CefHandler>(this));
        mOpenEntry = entry;
        registerOpenBrowser(std::move(entry));
    }
    if (pendingClose != PendingClose::None) {
        closeBrowser(pendingClose == PendingClose::Forced);
        return;
    }
    // Outside the lock: the resize waits for the main thread, which may be
    // asking this handler for its browser.
    if (pane) {
        pane->resizeBrowser();
        // An empty address has nothing to load.
        if (const zemIO::cURI uri = pane->getURL(); !uri.isEmpty())
            pane->loadURL(uri);
    }
}

bool CefHandler::DoClose(CefRefPtr<CefBrowser> browser) {
    // The last browser of a pending quit posts the quit, 100 ms later, on
    // the list's own boundary, so it comes even when the pane is gone.
    std::lock_guard held(mLock);
    if (const auto entry = mOpenEntry.lock())
        unregisterOpenBrowser(entry);
    return false;
}

void CefHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
    std::lock_guard held(mLock);
    // A browser that ended without DoClose leaves the list here.
    if (const auto entry = mOpenEntry.lock())
        unregisterOpenBrowser(entry);
    if (mRouter) {
        mRouter->RemoveHandler(mMessageHandler.get());
        mRouter->OnBeforeClose(browser);
    }
    mMessageHandler.reset();
    mRouter = nullptr;
    mBrowser = nullptr;
}

void CefHandler::OnLoadingStateChange(CefRefPtr<CefBrowser> browser, bool isLoading, bool canGoBack,
                                      bool canGoForward) {
    mBoundary.post([pane = mPane, canGoBack, canGoForward] {
        const auto nativePane = pane.lock();
        const auto htmlPane = nativePane ? nativePane->getHTMLPane() : nullptr;
        const auto navigation = htmlPane ? htmlPane->getNavigationHandler() : nullptr;
        if (!navigation)
            return;
        navigation->setCanGoBack(canGoBack);
        navigation->setCanGoForward(canGoForward);
    });
}

void CefHandler::OnLoadStart(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                             TransitionType transitionType) {
    if (!frame->IsMain() || mNavigationURL.isEmpty())
        return;
    if (const auto pane = mPane.lock())
        pane->fireLinkEvent(3, mNavigationURL, nullptr);
}

void CefHandler::OnLoadEnd(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int httpStatusCode) {
    if (!frame->IsMain() || mPane.expired())
        return;
    const auto mainFrame = browser->GetMainFrame();
    mainFrame->GetSource(new cSourceVisitor(mPane, parsed(frame->GetURL())));
}

void CefHandler::OnLoadError(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, ErrorCode errorCode,
                             const CefString& errorText, const CefString& failedUrl) {
    // An aborted load (a newer navigation, a stop) is no failure.
    if (errorCode == ERR_ABORTED)
        return;
    const auto pane = mPane.lock();
    if (!pane)
        return;
    const zemIO::cURI replacement = pane->fireLoadError(parsed(failedUrl), 0);
    if (!replacement.isEmpty())
        frame->LoadURL(CefString(replacement.toString().toStdString()));
}

bool CefHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefRequest> request, bool userGesture, bool isRedirect) {
    if (const auto router = getRouter())
        router->OnBeforeBrowse(browser, frame);
    const auto pane = mPane.lock();
    if (!frame->IsMain() || !pane)
        return false;
    const zemCore::cString target(request->GetURL().ToString());
    // Script links run in the page and raise no events.
    if (target.startsWithIgnoreCase(zemCore::cString("javascript:")))
        return false;
    const zemIO::cURI current = parsed(frame->GetURL());
    if (pane->fireLinkAction(0, current, std::make_shared<cHTMLAnchor>(zemIO::cURI(target, true))) == 1)
        return true;
    mNavigationURL = current;
    return pane->fireLinkAction(2, mNavigationURL, nullptr) == 1;
}

bool CefHandler::OnCertificateError(CefRefPtr<CefBrowser> browser, ErrorCode certError, const CefString& requestUrl,
                                    CefRefPtr<CefSSLInfo> sslInfo, CefRefPtr<CefCallback> callback) {
    // Refused, whatever the listeners answer: a certificate is never overridden.
    if (const auto pane = mPane.lock())
        pane->fireLoadError(parsed(requestUrl), 1);
    return false;
}

void CefHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status, int errorCode,
                                           const CefString& errorString) {
    if (const auto router = getRouter())
        router->OnRenderProcessTerminated(browser);
}

void CefHandler::OnGotFocus(CefRefPtr<CefBrowser> browser) {
    browser->GetHost()->SetFocus(true);
    mBoundary.post([pane = mPane] {
        const auto nativePane = pane.lock();
        const auto htmlPane = nativePane ? nativePane->getHTMLPane() : nullptr;
        if (!htmlPane)
            return;
        if (auto holder = std::dynamic_pointer_cast<cFocusOwnerHolder>(htmlPane->getTopLevelContainer()))
            holder->setFocusOwner(htmlPane);
    });
}

}  // namespace zemUI
