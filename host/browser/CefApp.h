#pragma once

#include "host/browser/CefClient.h"
#include "host/browser/CefCommandLine.h"

#include <functional>

// The library's process-wide calls and the application objects it asks of
// every process, under the library's names.

// Nothing is registered through these here; they are passed as the library
// passes them.
class CefSchemeRegistrar {};
class CefPreferenceRegistrar {};
class CefResourceBundleHandler : public virtual CefBaseRefCounted {};
class CefRequestContextHandler : public virtual CefBaseRefCounted {};
// A native handler of a script extension; the layer calls none.
class CefV8Handler : public virtual CefBaseRefCounted {};

enum cef_preferences_type_t {
    CEF_PREFERENCES_TYPE_GLOBAL = 0,
    CEF_PREFERENCES_TYPE_REQUEST_CONTEXT = 1,
};

// The browser process's questions; called on the browser thread unless said.
class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnRegisterCustomPreferences(cef_preferences_type_t type, CefPreferenceRegistrar* registrar) {}
    virtual void OnContextInitialized() {}
    // The command line of a child process about to start.
    virtual void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) {}
    // Another start of the program found this one running; true when handled.
    virtual bool OnAlreadyRunningAppRelaunch(CefRefPtr<CefCommandLine> commandLine,
                                             const CefString& currentDirectory) {
        return false;
    }
    // Only for a message loop run by the program; this layer runs its own.
    virtual void OnScheduleMessagePumpWork(std::int64_t delayMs) {}
    virtual CefRefPtr<CefClient> GetDefaultClient() { return nullptr; }
    virtual CefRefPtr<CefRequestContextHandler> GetDefaultRequestContextHandler() { return nullptr; }
};

// A render process's events: its script engine, the script contexts of its
// frames and the messages from the browser process.
class CefRenderProcessHandler : public virtual CefBaseRefCounted {
public:
    virtual void OnWebKitInitialized() {}
    virtual void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefV8Context> context) {}
    virtual void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefV8Context> context) {}
    virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId sourceProcess, CefRefPtr<CefProcessMessage> message) {
        return false;
    }
};

class CefApp : public virtual CefBaseRefCounted {
public:
    // `processType` is empty in the browser process.
    virtual void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) {
    }
    virtual void OnRegisterCustomSchemes(CefSchemeRegistrar* registrar) {}
    virtual CefRefPtr<CefResourceBundleHandler> GetResourceBundleHandler() { return nullptr; }
    virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
    virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

class CefTask : public virtual CefBaseRefCounted {
public:
    virtual void Execute() = 0;
};

// Runs a sub-process of the library: a command line with the "type" switch
// (the library starts such processes) runs that process with `application`
// and answers its exit code, 0 or more; the browser process answers -1 and
// goes on to CefInitialize.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windowsSandboxInfo);

// Starts the library in the browser process: the process's command line
// (after the application's OnBeforeCommandLineProcessing) and the settings'
// back end with its browser thread. False when it cannot start: no back end,
// a single-threaded message loop asked for, or started already.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windowsSandboxInfo);

// Ends the library: the browsers still open are closed (their clients hear
// OnBeforeClose), the browser thread ends and the layer keeps no reference
// to any object. Nothing runs on the browser thread afterwards.
void CefShutdown();

// Registers a script that every script context of the render process runs
// before the page's own scripts; from OnWebKitInitialized. False outside a
// render process.
bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler);

// Queues a task for the thread; tasks run one at a time in the order posted.
// False when the library is not running (the task is dropped).
bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task);
bool CefPostTask(CefThreadId threadId, std::function<void()> task);
bool CefCurrentlyOn(CefThreadId threadId);
