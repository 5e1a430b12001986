#include "platform/win32/OpenBrowsers.h"

#include "platform/win32/ProcessState.h"

#include "system/cFutureAction.h"

#include "core/threads/cThreadBoundary.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace zemUI {
namespace {

// After the last browser closed, the runtime still finishes on its own
// thread: the quit gives it this long.
constexpr std::uint64_t kQuitDelayMs = 100;

struct sOpenBrowsers {
    std::mutex lock;
    std::vector<std::shared_ptr<cBrowserHandler>> handlers;
    std::atomic<bool> browsersOpen{false};
    std::atomic<bool> quitPending{false};
    // Carries the delayed quit from the browser's thread to the main thread.
    zemCore::cThreadBoundary mainThread;
};

sOpenBrowsers& openBrowsers() {
    // Never destroyed: a browser may still close while the process exits.
    static auto* made = new sOpenBrowsers;
    return *made;
}

}  // namespace

void registerOpenBrowser(std::shared_ptr<cBrowserHandler> handler) {
    auto& browsers = openBrowsers();
    std::lock_guard held(browsers.lock);
    browsers.handlers.push_back(std::move(handler));
    browsers.browsersOpen = true;
}

void unregisterOpenBrowser(const std::shared_ptr<cBrowserHandler>& handler) {
    auto& browsers = openBrowsers();
    {
        std::lock_guard held(browsers.lock);
        const auto found = std::find(browsers.handlers.begin(), browsers.handlers.end(), handler);
        if (found == browsers.handlers.end()) return;
        browsers.handlers.erase(found);
        if (!browsers.handlers.empty()) return;
        if (!browsers.quitPending) {
            browsers.browsersOpen = false;
            return;
        }
    }
    browsers.mainThread.post([] { zemUtilities::performAfter(kQuitDelayMs, [] { postQuitForExitStatus(); }); });
}

bool hasOpenBrowsers() {
    auto& browsers = openBrowsers();
    std::lock_guard held(browsers.lock);
    return !browsers.handlers.empty();
}

bool browsersOpen() {
    return openBrowsers().browsersOpen;
}

bool isQuitPending() {
    return openBrowsers().quitPending;
}

void setQuitPending() {
    openBrowsers().quitPending = true;
}

bool closeOpenBrowsers() {
    auto& browsers = openBrowsers();
    std::vector<std::shared_ptr<cBrowserHandler>> open;
    {
        std::lock_guard held(browsers.lock);
        if (browsers.handlers.empty()) return false;
        browsers.quitPending = true;
        open = browsers.handlers;
    }
    // Outside the lock: a browser that closes at once unregisters itself.
    for (const auto& handler : open) handler->close(false);
    return true;
}

}  // namespace zemUI
