#pragma once

namespace zemUI {

// What the about window asks of its peer directly, beyond what the peer
// follows through the window's events; the about window's peer (a native
// container) implements it too. Main thread only; owned by its window.
class cNativeAboutWindow {
public:
    virtual ~cNativeAboutWindow();

    // Enables the native window (a modal dialog over it may have left it
    // disabled) when it exists.
    virtual void enableWindow() = 0;
    // An ordinary window when shown, else a tool window, which the taskbar
    // leaves out.
    virtual void setShownInTaskbar(bool shown) = 0;
    // Puts the window above the others, in the foreground, active and with
    // the keyboard focus, when it exists.
    virtual void bringToFront() = 0;
};

}  // namespace zemUI
