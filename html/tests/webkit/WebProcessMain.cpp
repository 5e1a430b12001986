#include "host/browser/webkit/extension/webProcessMain.h"

#include "host/browser/CefApp.h"
#include "host/browser/CefMessageRouter.h"

namespace {

// The page's side of the bridge as far as the browser tests need it:
// zemAPI.createPromise(name, args) sends {"name", "args"} through the router
// and settles with the parsed answer, or fails with the error code.
constexpr const char* kBridgeScript =
    "var zemAPI = {createPromise: function(name, args) { return new Promise(function(resolve, reject) {"
    " window.cefQuery({request: JSON.stringify({name: name, args: args}),"
    " onSuccess: function(response) { resolve(JSON.parse(response)); },"
    " onFailure: function(code, message) { reject(code); }}); }); }};";

// The render process's application of the browser tests.
class cBridgeRendererApp final : public CefApp, public CefRenderProcessHandler {
public:
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

    void OnWebKitInitialized() override {
        mRouter = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
        CefRegisterExtension("v8/zemAPI", kBridgeScript, nullptr);
    }
    void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                          CefRefPtr<CefV8Context> context) override {
        mRouter->OnContextCreated(browser, frame, context);
    }
    void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context) override {
        mRouter->OnContextReleased(browser, frame, context);
    }
    bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefProcessId source,
                                  CefRefPtr<CefProcessMessage> message) override {
        return mRouter->OnProcessMessageReceived(browser, frame, source, message);
    }

private:
    CefRefPtr<CefMessageRouterRendererSide> mRouter;
    IMPLEMENT_REFCOUNTING(cBridgeRendererApp);
};

}  // namespace

int webProcessMain(int argc, char** argv) {
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(argc, argv);
    CefRefPtr<CefApp> application;
    if (commandLine->GetSwitchValue("type") == CefString("renderer"))
        application = new cBridgeRendererApp();
    return CefExecuteProcess(CefMainArgs(argc, argv), application, nullptr);
}
