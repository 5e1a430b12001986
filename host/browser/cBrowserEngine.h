#pragma once

#include "host/browser/CefApp.h"

#include <functional>

namespace host {

// The back end behind the browser layer: it runs the browser thread and
// does the browsing. CefInitialize starts the one its settings name and
// CefShutdown stops it; every call comes from the layer.
class cBrowserEngine {
public:
    cBrowserEngine() = default;
    cBrowserEngine(const cBrowserEngine&) = delete;
    cBrowserEngine& operator=(const cBrowserEngine&) = delete;
    virtual ~cBrowserEngine() = default;

    // Starts the browser thread. The settings (locale, cache folder), the
    // application (may be null) and the process's command line are those of
    // CefInitialize. False when the engine cannot run.
    virtual bool start(const CefSettings& settings, CefRefPtr<CefApp> application,
                       CefRefPtr<CefCommandLine> commandLine) = 0;
    // Closes what is still open and ends the browser thread; afterwards the
    // engine holds no object of the program and runs nothing.
    virtual void stop() = 0;

    // False once stopped (the task is dropped).
    virtual bool postTask(std::function<void()> task) = 0;
    virtual bool isBrowserThread() const = 0;

    // On the browser thread: makes a browser as CefBrowserHost::CreateBrowser asked.
    virtual void createBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                               const CefBrowserSettings& settings) = 0;

    // A sub-process of this engine run in this process (CefExecuteProcess
    // with a "type" switch); answers its exit code. -1 when no such process
    // is being run here.
    virtual int runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) = 0;
    // CefRegisterExtension from a render process of this engine; false
    // outside one.
    virtual bool registerExtension(const CefString& name, const CefString& code) = 0;
};

}  // namespace host
