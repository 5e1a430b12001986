#include "host/browser/webkit/extension/webProcessMain.h"

#include "html/cHTMLPaneCEFRendererApp.h"

#include "host/browser/CefApp.h"

// A web process of the browser tests runs as the program's render process
// does: with the HTML panes' renderer application, whose page side of the
// bridge every page gets.
int webProcessMain(int argc, char** argv) {
    auto commandLine = CefCommandLine::CreateCommandLine();
    commandLine->InitFromArgv(argc, argv);
    CefRefPtr<CefApp> application;
    if (commandLine->GetSwitchValue("type") == CefString("renderer"))
        application = new zemUI::cHTMLPaneCEFRendererApp();
    return CefExecuteProcess(CefMainArgs(argc, argv), application, nullptr);
}
