#pragma once

#include "host/browser/CefApp.h"
#include "host/browser/CefMessageRouter.h"

#include <string>
#include <vector>

// The application objects a program gives the browser layer, as tests of the
// layer and of the panes above it play them.
namespace browserTesting {

// The render process's application as a program makes one: the page side
// of the router and an extension script.
class cTestRendererApp final : public CefApp, public CefRenderProcessHandler {
public:
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

    void OnWebKitInitialized() override {
        mRouter = CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
        CefRegisterExtension("v8/test", "var test = {};", nullptr);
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
    IMPLEMENT_REFCOUNTING(cTestRendererApp);
};

// The browser process's application: one switch on every command line.
class cTestBrowserApp final : public CefApp, public CefBrowserProcessHandler {
public:
    void OnBeforeCommandLineProcessing(const CefString&, CefRefPtr<CefCommandLine> commandLine) override {
        commandLine->AppendSwitch("test-switch");
    }
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
    void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) override {
        commandLine->AppendSwitch("test-switch");
    }

private:
    IMPLEMENT_REFCOUNTING(cTestBrowserApp);
};

// Plays the program's entry for a render process it "launches".
inline int runRendererEntry(const std::vector<std::string>& argv) {
    std::vector<std::string> copy = argv;
    std::vector<char*> arguments;
    for (auto& argument : copy)
        arguments.push_back(argument.data());
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(argv);
    CefRefPtr<CefApp> application;
    if (commandLine->GetSwitchValue("type") == CefString("renderer"))
        application = new cTestRendererApp();
    return CefExecuteProcess(CefMainArgs(static_cast<int>(arguments.size()), arguments.data()), application, nullptr);
}

}  // namespace browserTesting
