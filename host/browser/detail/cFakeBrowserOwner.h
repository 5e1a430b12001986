#pragma once

#include "host/browser/CefApp.h"
#include "host/browser/sFakePage.h"

#include <optional>
#include <string>

namespace host::detail {

class cFakeBrowser;

// What a fake browser asks of the engine that made it: the scripted pages,
// its render process, the session, and the records the engine's driver
// reads. Called on the browser thread, where the owner outlives its
// browsers.
class cFakeBrowserOwner {
public:
    virtual std::optional<sFakePage> page(const std::string& url) const = 0;
    virtual CefRefPtr<CefRenderProcessHandler> launchRenderer(const CefRefPtr<cFakeBrowser>& browser) = 0;
    virtual CefRefPtr<CefRequestContext> requestContext() const = 0;
    // The browser closed: the owner lets it go.
    virtual void forgetBrowser(int browserId) = 0;
    virtual void recordReload(const std::string& url, bool ignoreCache) = 0;
    virtual void recordWindowMove(int browserId, const CefRect& bounds) = 0;
    virtual void recordFrameCommand(const std::string& command) = 0;

protected:
    ~cFakeBrowserOwner() = default;
};

}  // namespace host::detail
