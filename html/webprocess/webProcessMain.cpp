#include "host/browser/webkit/extension/webProcessMain.h"

#include "html/cHTMLPaneCEFRendererApp.h"

#include "host/browser/CefApp.h"

// The entry in each of WebKit's web processes, the program's and the browser
// tests' alike: a render process runs with the HTML panes' renderer
// application, whose page side of the bridge every page gets. Compiled into
// the web-process modules only (lumivor_web_process_module), not into the
// library.
int webProcessMain(int argc, char** argv) {
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(argc, argv);
    CefRefPtr<CefApp> application;
    if (commandLine->GetSwitchValue("type") == CefString("renderer"))
        application = new zemUI::cHTMLPaneCEFRendererApp();
    return CefExecuteProcess(CefMainArgs(argc, argv), application, nullptr);
}
