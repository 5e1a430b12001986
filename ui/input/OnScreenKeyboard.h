#pragma once

#include "core/text/cString.h"

#include "host/window/inputPane.h"

#include <memory>
#include <vector>

namespace zemUI {

class cNativeHandleAccessor;

// The native shell's on-screen keyboard for the self-drawn text fields on
// machines without a physical keyboard: shown and hidden on request, and
// followed through the system's input pane, whose Showing and Hiding end a
// toggle. A request made while a toggle is on its way is carried out when
// the pane reports the toggle's end. Nothing of it runs below version code
// 10. Process-wide state; main thread only, the pane's reports included.

// Prepares the pane for the main window; nothing changes while it is
// prepared already. Throws cExceptionBase when the window has no native
// window yet. Where the system makes no pane, nothing is prepared.
void initializeOnScreenKeyboard(const cNativeHandleAccessor& mainWindow);
// Lets go of the pane; a later initialisation makes a new one.
void shutdownOnScreenKeyboard();
// Whether the pane's location has a positive width or height.
[[nodiscard]] bool isOnScreenKeyboardShown();
void showOnScreenKeyboard();
void hideOnScreenKeyboard();
// Whether the keyboard query lists at least one keyboard.
[[nodiscard]] bool hasPhysicalKeyboard();
// The "DeviceID" of every keyboard the device query lists; empty when the
// query cannot run.
[[nodiscard]] std::vector<zemCore::cString> queryKeyboardDeviceIds();
// The keyboard's invocation; once the keyboard's program is started when
// the invocation is not registered yet. Null when none can be made.
[[nodiscard]] std::shared_ptr<host::cTipInvocation> createTipInvocation();

// The pane's listener that ends a toggle. Made by initializeOnScreenKeyboard.
class cFrameworkInputPaneHandler : public host::cInputPaneHandler {
public:
    // A hide asked for meanwhile hides the keyboard again.
    void Showing(const host::RECT& location) override;
    // A show asked for meanwhile shows the keyboard again.
    void Hiding(const host::RECT& location) override;
};

}  // namespace zemUI
