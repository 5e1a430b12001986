#pragma once

#include "host/browser/CefApp.h"
#include "host/browser/CefMessageRouter.h"

namespace zemUI {

// A render process's application object: the page side of the bridge. At
// the script engine's start it makes the page side of the message router
// and registers the extension "v8/zemAPI", which gives every script context
// zemAPI.createPromise(name, args) before the page's own scripts: the query
// window.cefQuery carries JSON.stringify({name, args}) ("args" absent for
// undefined) and the promise settles with JSON.parse of the answer, or is
// rejected with the failure's code. The contexts and the process messages go
// to the router.
//
// Only the browser layer's headers: web-process modules compile this file
// too. Counted; the renderer thread, as the library calls it.
class cHTMLPaneCEFRendererApp final : public CefApp, public CefRenderProcessHandler {
public:
    ~cHTMLPaneCEFRendererApp() override;

    // CefApp.
    void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) override {
    }
    void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) override {}
    CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() override { return nullptr; }
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return nullptr; }
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

    // CefRenderProcessHandler. A router made before is replaced.
    void OnWebKitInitialized() override;
    void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefV8Context> context) override;
    void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context) override;
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) override;

private:
    // Null until the script engine starts.
    CefRefPtr<CefMessageRouterRendererSide> mRouter;

    IMPLEMENT_REFCOUNTING(cHTMLPaneCEFRendererApp);
};

}  // namespace zemUI
