#pragma once

#include "html/cNativeHyperlinkEventProducer.h"
#include "html/cNavigationHandler.h"

#include "platform/win32/cWIN32Component.h"

#include "ui/menus/cClipboard.h"

#include "io/cURI.h"

#include "core/threads/cThreadBoundary.h"

#include "host/browser/CefBase.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zemUI {

class CefHandler;
class cHTMLPane;
class cTextDialog;

// The peer of an HTML pane: a window of the class "ZEM_cHTMLPaneCEF" that
// hosts one embedded browser, made when the pane is about to become
// displayable and closed when it stops being displayable. It loads
// addresses into the browser (or keeps the address until the browser
// exists), keeps the browser's window fitted to its client area, and passes
// back, forward, reload and the editing commands on. Every browser callback
// reaches the pane's browser client (CefHandler), which holds the pane
// weakly.
//
// Main thread, but for loadURL, which the browser client also calls from the
// browser thread once the browser exists, resizeBrowser (any thread) and the
// hyperlink producer's operations; the lock guards the address, the client
// and the credentials' state between them. Owned by its pane.
class cNativeHTMLPane : public cWIN32Component,
                        public cNavigationHandler,
                        public cNativeHyperlinkEventProducer,
                        public cClipboard,
                        public std::enable_shared_from_this<cNativeHTMLPane> {
public:
    explicit cNativeHTMLPane(std::shared_ptr<cHTMLPane> pane);
    ~cNativeHTMLPane() override;

    // Loads now, or keeps the address when there is no browser yet (it is
    // the browser's first address and loaded once more when it exists);
    // true when the browser was asked to load.
    bool loadURL(const zemIO::cURI& uri);
    zemIO::cURI getURL() const;
    // The address of the last main-frame document that finished loading.
    void setURL(const zemIO::cURI& uri);
    // Fits the browser's window to the pane's client area; from another
    // thread the call waits for the main thread.
    void resizeBrowser();
    // Null when the pane is gone.
    std::shared_ptr<cHTMLPane> getHTMLPane() const;
    // The browser's own window while there is one.
    host::HWND getBrowserWindow() const;
    zemCore::cThreadBoundary& getBoundary() { return mBoundary; }
    void setPeerFlag(bool peerFlag) { mPeerFlag = peerFlag; }
    // Holds a page's prompt while it is up (nothing else keeps a dialog shown
    // without waiting) and lets go of those that have closed. Main thread.
    void keepPrompt(std::shared_ptr<cTextDialog> prompt);

    // cNavigationHandler: nothing without a browser.
    void goBack() override;
    void goForward() override;
    void reload(bool ignoreCache) override;

    // cNativeHyperlinkEventProducer: fires pageLoadedChanged on a change.
    void setPageLoaded(bool loaded) override;

    // cClipboard: the browser's main frame does them; nothing without one.
    void cut() override;
    void copy() override;
    void paste() override;
    void selectAll() override;
    void deleteSelection() override;

protected:
    sWindowClass getWindowClass() const override;
    unsigned getWindowStyle() const override;
    bool handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) override;
    // Shown again, the pane paints at once rather than at the next paint.
    void onEffectiveVisibleChanged(bool visible) override;

private:
    // The browser is requested (true) or closed (false).
    void onDisplayableWillChange(bool& becomingDisplayable);
    CefRefPtr<CefHandler> handler() const;
    void fitBrowserWindow();

    std::weak_ptr<cHTMLPane> mPane;
    zemCore::cConnectionSet mPaneEvents;
    zemCore::cThreadBoundary mBoundary;
    bool mPeerFlag = true;
    std::vector<std::shared_ptr<cTextDialog>> mPrompts;
    mutable std::mutex mLock;  // guards the four below
    zemIO::cURI mUrl;
    CefRefPtr<CefHandler> mHandler;
    // The pane's clearing flags as last read on the main thread.
    int mClearingFlags = 0;
    bool mCredentialsCleared = false;
};

}  // namespace zemUI
