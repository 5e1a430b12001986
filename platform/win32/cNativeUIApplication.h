#pragma once

#include "core/cNativeApplication.h"

#include "host/window/messages.h"
#include "host/window/remoteWindows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zemUI {

// The native application of the windowed program: its body is the main
// thread's message loop, which modal frames run again, nested, until the
// quit message that ends their run. The loop gives key messages to the
// accelerators first (the root owner's menu's table, the main window's menu
// bar's, else the application's; a key an accelerator took types no
// characters), then translates key presses into their characters, gives key
// messages to the windows of the COM registry, and dispatches the rest. A failure that ends the loop
// goes to the event log, and with "-display-exception-dialogs" to the user
// too, over a hidden main window. The end of the top-level loop shuts the
// browser runtime down.
//
// It holds the program's exit back while embedded browsers are open: an
// exit request asks them to close and answers 2, and the quit waits for the
// last one (OpenBrowsers.h). Made and destroyed on the main thread, after
// the application object; making it chooses the overlay controls' theme
// from the system's app mode, before any window exists.
class cNativeUIApplication : public zemCore::cNativeApplication {
public:
    explicit cNativeUIApplication(std::vector<zemCore::cString> arguments);
    cNativeUIApplication(const cNativeUIApplication&) = delete;
    cNativeUIApplication& operator=(const cNativeUIApplication&) = delete;
    ~cNativeUIApplication() override;

    // Joins the UI application's exit query and exit request, then starts
    // it.
    std::int32_t start() override;
    // The top-level message loop: 1 when its quit code was 0, else 2.
    std::int32_t run() override;
    // An error pane without owner, titled with the application's name, with
    // one OK button; returns when it was closed.
    void showErrorMessage(const zemCore::cString& message) override;
    void handleMessage(const host::MSG& message) override;
    // With the instance mutex held, this process is the instance: it serves
    // its windows to the later starts (host/window/remoteWindows.h). Held by
    // another, the arguments are handed over to that instance (true either
    // way; handOverArrived tells whether they reached it).
    bool isAnotherInstanceRunning() override;
    [[nodiscard]] bool handOverArrived() const { return mHandOverArrived; }
    // For the executable of argument 0 (UrlScheme.h): the process's own
    // file where argument 0 is no absolute path.
    bool isURLSchemeRegisteredHere(const zemCore::cString& scheme) override;
    // The updater for the UI application's settings (updater/UpdaterSetUp.h);
    // its clean-up comes with this object's end.
    void setUpUpdater() override;
    void checkForUpdatesWithUI() override;
    void registerURLScheme(const zemCore::cString& scheme, const zemCore::cString& description) override;

    // WM_KEYDOWN and WM_KEYUP only: true when an accelerator took it (and
    // sent its WM_COMMAND).
    static bool translateAcceleratorKey(const host::MSG& message);

    // Registered with the application's name, and with "InstanceOpened"
    // after it: how instances of the program find each other.
    host::UINT probeMessage() const { return mProbeMessage; }
    host::UINT instanceOpenedMessage() const { return mInstanceOpenedMessage; }

protected:
    void handleLoopFailure(const zemCore::cExceptionBase& failure) override;
    void topLevelLoopEnded() override;

private:
    std::string schemeExecutable() const;
    void onExitRequested(int& action);
    void onQuit();

    host::UINT mProbeMessage = 0;
    host::UINT mInstanceOpenedMessage = 0;
    bool mHandOverArrived = false;
    std::unique_ptr<host::cWindowService> mWindowService;
};

// The process's native application when it is the windowed one; null otherwise.
cNativeUIApplication* getNativeUIApplication();

}  // namespace zemUI
