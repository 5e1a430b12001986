#pragma once

#include "host/browser/CefApp.h"

namespace zemUI {

// The browser process's application object: it puts "enable-system-flash"
// on the browser process's command line and on every child's, and answers
// the library's process-wide questions. Counted; any library thread.
class cHTMLPaneCEFApp final : public CefApp, public CefBrowserProcessHandler {
public:
    // CefApp.
    void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) override;
    void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) override {}
    CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() override { return nullptr; }
    CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
    CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return nullptr; }

    // CefBrowserProcessHandler.
    void OnRegisterCustomPreferences(cef_preferences_type_t type, CefPreferenceRegistrar* registrar) override {}
    void OnContextInitialized() override {}
    void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) override;
    // The program's own single-instance hand-over happens before the
    // library starts: a relaunch reaching the library counts as handled.
    bool OnAlreadyRunningAppRelaunch(CefRefPtr<CefCommandLine> commandLine,
                                     const CefString& currentDirectory) override {
        return true;
    }
    void OnScheduleMessagePumpWork(std::int64_t delayMs) override {}
    CefRefPtr<CefClient> GetDefaultClient() override { return nullptr; }
    CefRefPtr<CefRequestContextHandler> GetDefaultRequestContextHandler() override { return nullptr; }

private:
    IMPLEMENT_REFCOUNTING(cHTMLPaneCEFApp);
};

}  // namespace zemUI
