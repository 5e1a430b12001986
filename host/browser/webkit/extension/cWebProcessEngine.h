#pragma once

#include "host/browser/cBrowserEngine.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

typedef struct _WebKitWebExtension WebKitWebExtension;
typedef struct _WebKitWebPage WebKitWebPage;
typedef struct _WebKitFrame WebKitFrame;
typedef struct _WebKitScriptWorld WebKitScriptWorld;
typedef struct _WebKitUserMessage WebKitUserMessage;

namespace host::webkit {

class cPageBrowser;

// The browser layer inside a WebKit web process: the render process's side
// of the program. It runs the program's render process application (through
// CefExecuteProcess, as the program's own entry would), keeps the scripts
// registered by its OnWebKitInitialized, and for every page and frame plays
// the library's browser, frames and script contexts: the query functions
// of the router are the page's native window.cefQuery and cefQueryCancel,
// and process messages travel as WebKit user messages. Everything runs on
// the web process's main thread; made once by the extension's entry and
// kept for the life of the process.
class cWebProcessEngine final : public cBrowserEngine, public std::enable_shared_from_this<cWebProcessEngine> {
public:
    explicit cWebProcessEngine(WebKitWebExtension* extension);
    ~cWebProcessEngine() override;

    // Connects to the extension's pages and the default script world.
    void attach();

    // cBrowserEngine. The web process has no browser thread of the layer:
    // tasks run on its main loop, and no browser is made here.
    bool start(const CefSettings& settings, CefRefPtr<CefApp> application,
               CefRefPtr<CefCommandLine> commandLine) override;
    void stop() override {}
    bool postTask(std::function<void()> task) override;
    bool isBrowserThread() const override;
    void createBrowser(const CefWindowInfo&, CefRefPtr<CefClient>, const CefString&,
                       const CefBrowserSettings&) override {}
    int runSubProcess(CefRefPtr<CefCommandLine> commandLine, CefRefPtr<CefApp> application) override;
    bool registerExtension(const CefString& name, const CefString& code) override;

    // The signals' work.
    void pageCreated(WebKitWebPage* page);
    void windowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame);
    bool messageFromProgram(WebKitWebPage* page, WebKitUserMessage* message);
    void pageDestroyed(std::uint64_t pageId);

private:
    WebKitWebExtension* const mExtension;
    const std::thread::id mThread;
    CefRefPtr<CefRenderProcessHandler> mHandler;
    bool mInitializing = false;
    std::vector<std::pair<std::string, std::string>> mScripts;  // name, code
    std::map<std::uint64_t, CefRefPtr<cPageBrowser>> mPages;
};

}  // namespace host::webkit
