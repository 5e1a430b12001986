#pragma once

#include "platform/win32/cBrowserApplicationMaker.h"

#include "host/browser/CefApp.h"

#include <memory>

namespace zemUI {

// One of the browser library's application objects as the process entry
// holds it: the entry's reference, released with this object.
class cHTMLBrowserApplication final : public cBrowserApplication {
public:
    explicit cHTMLBrowserApplication(CefRefPtr<CefApp> application) : mApplication(std::move(application)) {}

    const CefRefPtr<CefApp>& getApplication() const { return mApplication; }

private:
    const CefRefPtr<CefApp> mApplication;
};

// The HTML panes' application objects for the process entry: the browser
// process gets a cHTMLPaneCEFApp, a render process a cHTMLPaneCEFRendererApp.
class cHTMLBrowserApplicationMaker final : public cBrowserApplicationMaker {
public:
    std::shared_ptr<cBrowserApplication> makeBrowserProcessApplication() override;
    std::shared_ptr<cBrowserApplication> makeRenderProcessApplication() override;
};

}  // namespace zemUI
