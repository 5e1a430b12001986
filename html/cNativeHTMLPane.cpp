/*
 * Hosts one embedded browser in a child window and ties its life to the pane's displayable state.
 * onDisplayableWillChange makes the client and requests the browser, or gives the client up and
 * closes it. The navigation and editing operations take the client under mLock, release the lock
 * and then act on its browser, if there is one. mUrl bridges the time before the browser exists:
 * loadURL leaves the address there and the creation picks it up.
 */
#include "html/cNativeHTMLPane.h"

#include "html/CefHandler.h"
#include "html/cHTMLPane.h"

#include "ui/dialogs/cTextDialog.h"

#include "core/threads/MainThread.h"

#include "host/browser/CefClient.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

namespace zemUI {

namespace {

// Bits of cHTMLPane's clearing flags that clear the HTTP authentication
// credentials: the pane's own bit, and the one the lesson view sets for it.
constexpr int kClearHttpAuthentication = 2 | 4;

// The address as the browser takes it: every part, composed.
CefString browserText(const zemIO::cURI& uri) {
    return CefString(uri.toString().toStdString());
}

}  // namespace

cNativeHTMLPane::cNativeHTMLPane(std::shared_ptr<cHTMLPane> pane)
    : cWIN32Component(pane), cNativeHyperlinkEventProducer(pane), mPane(pane) {
    if (!pane)
        return;
    pane->setPreferredSize({pane->getPreferredSize().width, 100});
    mPaneEvents.joining(pane, this)(pane->displayableWillChange, &cNativeHTMLPane::onDisplayableWillChange);
}

cNativeHTMLPane::~cNativeHTMLPane() {
    // The handlers are bound to this object, so they are cut off before its members go.
    mPaneEvents.disconnectAll();
}

cWIN32Component::sWindowClass cNativeHTMLPane::getWindowClass() const {
    return {u"ZEM_cHTMLPaneCEF"};
}

unsigned cNativeHTMLPane::getWindowStyle() const {
    return host::WS_CHILD | host::WS_CLIPSIBLINGS;
}

std::shared_ptr<cHTMLPane> cNativeHTMLPane::getHTMLPane() const {
    return mPane.lock();
}

CefRefPtr<CefHandler> cNativeHTMLPane::handler() const {
    // The caller gets a counted reference, so it can go on using the client after the lock is
    // released, even if the pane gives the client up meanwhile.
    std::lock_guard held(mLock);
    return mHandler;
}

host::HWND cNativeHTMLPane::getBrowserWindow() const {
    const auto client = handler();
    const auto browser = client ? client->getBrowser() : nullptr;
    return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
}

void cNativeHTMLPane::keepPrompt(std::shared_ptr<cTextDialog> prompt) {
    // Closed prompts are dropped only when a new one arrives, so the last ones stay held until
    // then or until this object goes.
    std::erase_if(mPrompts, [](const std::shared_ptr<cTextDialog>& held) { return !held->isDisplayable(); });
    mPrompts.push_back(std::move(prompt));
}

void cNativeHTMLPane::onDisplayableWillChange(bool& becomingDisplayable) {
    if (becomingDisplayable) {
        const host::HWND window = ensureWindow();
        if (window == nullptr)
            return;
        // shared_from_this needs an owning shared_ptr to exist already, so this step could not be
        // done in the constructor.
        CefRefPtr<CefHandler> client(new CefHandler(shared_from_this()));
        zemIO::cURI initial;
        {
            // The client is stored before the browser is requested, so handler() already finds it
            // when the first browser callbacks come.
            std::lock_guard held(mLock);
            mHandler = client;
            initial = mUrl;
            if (const auto pane = mPane.lock())
                mClearingFlags = pane->getUserDataClearingFlags();
        }
        host::RECT client_area;
        if (!host::getClientRect(window, client_area))
            client_area = host::RECT{};
        CefWindowInfo info;
        info.style = host::WS_CHILD | host::WS_VISIBLE | host::WS_CLIPSIBLINGS | host::WS_CLIPCHILDREN |
                     host::WS_TABSTOP;
        info.parent_window = window;
        // Inside the pane's own window: its client area, not the pane's place
        // in its parent.
        info.bounds = CefRect{0, 0, client_area.right - client_area.left, client_area.bottom - client_area.top};
        info.runtime_style = CEF_RUNTIME_STYLE_ALLOY;
        // The result is not needed: without OnAfterCreated the pane simply
        // has no browser and its browser operations do nothing.
        CefBrowserHost::CreateBrowser(info, client, initial.isEmpty() ? CefString() : browserText(initial),
                                      CefBrowserSettings(), nullptr, nullptr);
        return;
    }
    // The client is taken out under the lock but closed after it is released: std::mutex is not
    // recursive, so a call back into handler() or getURL() on this thread during the closing would
    // deadlock. From here on the other operations find no client.
    CefRefPtr<CefHandler> closing;
    {
        std::lock_guard held(mLock);
        closing = std::move(mHandler);
        mHandler = nullptr;
    }
    if (closing)
        closing->closeBrowser(false);
}

bool cNativeHTMLPane::loadURL(const zemIO::cURI& uri) {
    CefRefPtr<CefHandler> client;
    bool clearCredentials = false;
    {
        std::lock_guard held(mLock);
        client = mHandler;
        // Only this path writes mUrl. Once a browser exists the address goes straight to it, and
        // getURL keeps giving the earlier one until setURL is called.
        if (!client || !client->getBrowser()) {
            mUrl = uri;
            return false;
        }
        // The pane is read on the main thread only; the load that follows the
        // browser's creation, on the browser thread, uses the flags taken
        // when the browser was requested.
        if (zemCore::isMainThread())
            if (const auto pane = mPane.lock())
                mClearingFlags = pane->getUserDataClearingFlags();
        // The credentials are cleared at most once in this object's life, and the flag is set
        // under the lock so that two threads cannot both do it. Either bit is enough: clearing
        // flags of 5 give 5 & 6 = 4 and clear, flags of 1 give 0 and do not.
        if (!mCredentialsCleared && (mClearingFlags & kClearHttpAuthentication) != 0) {
            mCredentialsCleared = true;
            clearCredentials = true;
        }
    }
    const auto browser = client->getBrowser();
    if (!browser)
        return false;
    // This comes before LoadURL, so that the clearing is requested ahead of the load it is meant
    // for.
    if (clearCredentials)
        if (const auto context = browser->GetHost()->GetRequestContext())
            context->ClearHttpAuthCredentials(client.get());
    browser->GetMainFrame()->LoadURL(browserText(uri));
    return true;
}

zemIO::cURI cNativeHTMLPane::getURL() const {
    std::lock_guard held(mLock);
    return mUrl;
}

void cNativeHTMLPane::setURL(const zemIO::cURI& uri) {
    std::lock_guard held(mLock);
    mUrl = uri;
}

void cNativeHTMLPane::resizeBrowser() {
    if (!zemCore::isMainThread()) {
        const auto self = shared_from_this();
        zemCore::cThreadBoundary boundary;
        // The work holds a shared reference, which keeps this object alive until the main thread
        // has run it.
        boundary.send([self] { self->fitBrowserWindow(); });
        return;
    }
    fitBrowserWindow();
}

void cNativeHTMLPane::fitBrowserWindow() {
    const host::HWND window = getNativeWindow();
    const host::HWND browserWindow = getBrowserWindow();
    host::RECT client;
    if (window == nullptr || browserWindow == nullptr || !host::getClientRect(window, client))
        return;
    // A client rectangle starts at (0, 0), so a client area of 800 by 600 puts the browser at (0,
    // 0) with that size. SWP_NOZORDER makes the null window before it count for nothing, and the
    // stacking order stays.
    auto batch = host::beginDeferWindowPos(1);
    batch = host::deferWindowPos(batch, browserWindow, nullptr, client.left, client.top, client.right - client.left,
                                 client.bottom - client.top, host::SWP_NOZORDER);
    host::endDeferWindowPos(batch);
}

bool cNativeHTMLPane::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                    host::LRESULT& result) {
    switch (message) {
        case host::WM_SIZE:
            // A minimized window has no useful client area, so the browser keeps its last size.
            if (wParam != host::SIZE_MINIMIZED)
                resizeBrowser();
            result = 0;
            return true;
        case host::WM_ERASEBKGND:
            // The browser covers the whole client area.
            if (getBrowserWindow() != nullptr) {
                // The value 1 tells Windows that the background is dealt with, so none is painted
                // under the browser. Without a browser the message goes on to the base class.
                result = 1;
                return true;
            }
            break;
        default:
            break;
    }
    return cWIN32Component::handleMessage(message, wParam, lParam, result);
}

void cNativeHTMLPane::onEffectiveVisibleChanged(bool visible) {
    cWIN32Component::onEffectiveVisibleChanged(visible);
    if (visible)
        repaintNow();
}

void cNativeHTMLPane::goBack() {
    if (const auto client = handler())
        if (const auto browser = client->getBrowser())
            browser->GoBack();
}

void cNativeHTMLPane::goForward() {
    if (const auto client = handler())
        if (const auto browser = client->getBrowser())
            browser->GoForward();
}

void cNativeHTMLPane::reload(bool ignoreCache) {
    const auto client = handler();
    const auto browser = client ? client->getBrowser() : nullptr;
    if (!browser)
        return;
    if (ignoreCache)
        browser->ReloadIgnoreCache();
    else
        browser->Reload();
}

void cNativeHTMLPane::setPageLoaded(bool loaded) {
    if (loaded == isPageLoaded())
        return;
    // The value is stored before the event fires, so a listener that asks isPageLoaded gets the
    // new one.
    cNativeHyperlinkEventProducer::setPageLoaded(loaded);
    if (const auto pane = mPane.lock())
        pane->pageLoadedChanged.fire(loaded);
}

namespace {

// The command is a pointer to a CefFrame method, which lets the editing operations share one check
// for a missing client or browser.
void onMainFrame(const CefRefPtr<CefHandler>& client, void (CefFrame::*command)()) {
    const auto browser = client ? client->getBrowser() : nullptr;
    if (browser)
        (browser->GetMainFrame().get()->*command)();
}

}  // namespace

void cNativeHTMLPane::cut() {
    onMainFrame(handler(), &CefFrame::Cut);
}

void cNativeHTMLPane::copy() {
    onMainFrame(handler(), &CefFrame::Copy);
}

void cNativeHTMLPane::paste() {
    onMainFrame(handler(), &CefFrame::Paste);
}

void cNativeHTMLPane::selectAll() {
    onMainFrame(handler(), &CefFrame::SelectAll);
}

void cNativeHTMLPane::deleteSelection() {
    onMainFrame(handler(), &CefFrame::Delete);
}

}  // namespace zemUI
