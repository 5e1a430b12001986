// The program's process entry: the application's factory, the native peers,
// the parts seam (which also makes the toolbar's popups), the sign-in
// dialog, the embedded browser on WebKit and the desktop's on-screen keyboard
// over the session bus installed, then the process handed to WinMain, whose
// code it ends with.
#include "app/core/cApplicationParts.h"
#include "app/core/cLumivorDesktop.h"
#include "app/core/cPropertyStore.h"
#include "app/lumivor/cProgramParts.h"

#include "html/cHTMLBrowserApplicationMaker.h"
#include "html/cHTMLBrowserRuntime.h"
#include "html/cNativeAuthenticationDialogRunner.h"

#include "platform/win32/ProcessEntry.h"
#include "platform/win32/cBrowserApplicationMaker.h"
#include "platform/win32/cBrowserRuntime.h"
#include "platform/win32/installNativePeers.h"

#include "core/cApplication.h"

#include "render/dx11/cDXAdapter.h"

#include "host/browser/webkit/cWebKitBrowserEngine.h"
#include "host/files/folders.h"
#include "host/process/commandLine.h"
#include "host/window/dbus/cDBusOnScreenKeyboard.h"
#include "host/window/x11/cX11Display.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    host::setProcessArguments(argc, argv);
    // Every window of the program is on the X server of $DISPLAY, opened
    // for this, the main, thread.
    const host::sX11DisplayOpening opening = host::openX11Display({});
    if (!opening.display) {
        std::fprintf(stderr, "%s\n", opening.failure.c_str());
        return 1;
    }

    // The 3D device and its one GL context belong to the main thread: made
    // here, before the start-up thread builds the main window's views.
    zemGraphics::cDXAdapter::defaultAdapter();

    zemCore::cApplication::setFactory(&Lumivor::cLumivorDesktop::makeApplication);
    zemUI::installNativePeers();
    Lumivor::installApplicationParts(std::make_shared<Lumivor::cProgramParts>());
    zemUI::installAuthenticationDialogRunner(std::make_shared<zemUI::cNativeAuthenticationDialogRunner>());
    // WebKit loads the bridge's page side into each of its web processes
    // from the folder beside the program.
    const std::string webProcessFolder =
        host::executableDirectory().value_or(std::string(".")) + "/" LUMIVOR_WEB_PROCESS_FOLDER;
    zemUI::installBrowserRuntime(
        std::make_shared<zemUI::cHTMLBrowserRuntime>(std::make_shared<host::cWebKitBrowserEngine>(webProcessFolder)));
    zemUI::installBrowserApplicationMaker(std::make_shared<zemUI::cHTMLBrowserApplicationMaker>());
    host::setOnScreenKeyboardSystem(std::make_shared<host::cDBusOnScreenKeyboard>());

    const int code = zemUI::WinMain();
    // The managers and the main window end here, while the display and the
    // window system they end with are still open.
    Lumivor::cPropertyStore::instance().releaseValues();

    host::setOnScreenKeyboardSystem(nullptr);
    zemUI::installBrowserApplicationMaker(nullptr);
    zemUI::installBrowserRuntime(nullptr);
    zemUI::installAuthenticationDialogRunner(nullptr);
    Lumivor::installApplicationParts(nullptr);
    return code;
}
