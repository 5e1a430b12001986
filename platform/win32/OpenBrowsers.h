#pragma once

#include <memory>

namespace zemUI {

// What the shut-down asks of an embedded browser that is open: the browser
// side's client of one browser implements it.
class cBrowserHandler {
public:
    virtual ~cBrowserHandler() = default;
    // Starts closing the browser; forced: without asking the page.
    virtual void close(bool force) = 0;
};

// The embedded browsers that are open, one entry per browser, so that the
// program's quit can wait for them. A browser's client registers itself
// once its browser has been made and unregisters itself when the browser
// is about to close, on the browser's UI thread or the main thread; one
// lock guards the list, which no call runs under.
//
// The quit waits while any browser is open (quitPending); when the last one
// closes meanwhile, the quit follows 100 ms later on the main thread, with
// the code of the application's exit status.
void registerOpenBrowser(std::shared_ptr<cBrowserHandler> handler);
// Removes the entry of that handler (the same object).
void unregisterOpenBrowser(const std::shared_ptr<cBrowserHandler>& handler);
bool hasOpenBrowsers();

// Since the first browser was registered and until the last one closed
// without a quit waiting for it.
bool browsersOpen();
// The program's quit waits for the browsers to close.
bool isQuitPending();
void setQuitPending();

// Asks every open browser to close, not forced, and marks the quit as
// waiting for them; false, and nothing marked, when none is open. Main
// thread.
bool closeOpenBrowsers();

}  // namespace zemUI
