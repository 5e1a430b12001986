#include "host/browser/CefApp.h"

#include "host/browser/cBrowserEngine.h"

#include <memory>
#include <mutex>

namespace {

// The running library of the process: set by CefInitialize, cleared by
// CefShutdown. The engine is used outside the lock (its calls may run long);
// holding the shared pointer keeps it alive meanwhile.
struct sLibrary {
    std::mutex lock;
    std::shared_ptr<host::cBrowserEngine> engine;
};

sLibrary& library() {
    static sLibrary instance;
    return instance;
}

std::shared_ptr<host::cBrowserEngine> runningEngine() {
    auto& state = library();
    std::lock_guard held(state.lock);
    return state.engine;
}

}  // namespace

int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application, void* windowsSandboxInfo) {
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(args.argc, args.argv);
    if (!commandLine->HasSwitch("type"))
        return -1;
    if (application)
        application->OnBeforeCommandLineProcessing(commandLine->GetSwitchValue("type"), commandLine);
    if (const auto engine = runningEngine()) {
        const int exitCode = engine->runSubProcess(commandLine, application);
        if (exitCode >= 0)
            return exitCode;
    }
    // A sub-process that no engine of this process runs has nothing to do.
    return 0;
}

bool CefInitialize(const CefMainArgs& args, const CefSettings& settings, CefRefPtr<CefApp> application,
                   void* windowsSandboxInfo) {
    if (!settings.engine || !settings.multi_threaded_message_loop)
        return false;
    auto& state = library();
    {
        std::lock_guard held(state.lock);
        if (state.engine)
            return false;
        state.engine = settings.engine;
    }
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(args.argc, args.argv);
    if (application) {
        application->OnBeforeCommandLineProcessing(CefString(), commandLine);
        CefSchemeRegistrar registrar;
        application->OnRegisterCustomSchemes(&registrar);
    }
    if (!settings.engine->start(settings, application, commandLine)) {
        std::lock_guard held(state.lock);
        state.engine.reset();
        return false;
    }
    return true;
}

void CefShutdown() {
    // The engine stays the running one while it stops, so that the clients'
    // last callbacks still find their thread.
    auto& state = library();
    if (const auto engine = runningEngine())
        engine->stop();
    std::lock_guard held(state.lock);
    state.engine.reset();
}

bool CefRegisterExtension(const CefString& extensionName, const CefString& javascriptCode,
                          CefRefPtr<CefV8Handler> handler) {
    const auto engine = runningEngine();
    return engine && engine->registerExtension(extensionName, javascriptCode);
}

bool CefPostTask(CefThreadId threadId, CefRefPtr<CefTask> task) {
    if (!task)
        return false;
    return CefPostTask(threadId, [task] { task->Execute(); });
}

bool CefPostTask(CefThreadId threadId, std::function<void()> task) {
    const auto engine = runningEngine();
    return threadId == TID_UI && engine && task && engine->postTask(std::move(task));
}

bool CefCurrentlyOn(CefThreadId threadId) {
    const auto engine = runningEngine();
    return threadId == TID_UI && engine && engine->isBrowserThread();
}

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue> extraInfo,
                                   CefRefPtr<CefRequestContext> requestContext) {
    const auto engine = runningEngine();
    if (!engine || !client)
        return false;
    // The engine lives until its thread has run or dropped this task.
    return engine->postTask([engine = engine.get(), windowInfo, client, url, settings] {
        engine->createBrowser(windowInfo, client, url, settings);
    });
}
