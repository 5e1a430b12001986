/*
 * Appends one switch, without a value, to the command line in each of the library's two hooks; the
 * process type passed in is ignored.
 */
#include "html/cHTMLPaneCEFApp.h"

namespace zemUI {

namespace {

constexpr const char* kSystemFlashSwitch = "enable-system-flash";

}  // namespace

void cHTMLPaneCEFApp::OnBeforeCommandLineProcessing(const CefString& processType,
                                                    CefRefPtr<CefCommandLine> commandLine) {
    commandLine->AppendSwitch(kSystemFlashSwitch);
}

void cHTMLPaneCEFApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) {
    commandLine->AppendSwitch(kSystemFlashSwitch);
}

}  // namespace zemUI
