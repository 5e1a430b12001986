#pragma once

#include "host/window/handles.h"

#include <cstdint>
#include <functional>
#include <vector>

// What a display that shows the windows on a real screen (X11) needs of the
// window system beside the input path (input.h): to hear what painting
// changed, to have the window manager draw the frames of top-level windows,
// and windows of its own under some children. The headless display uses
// none of it.
namespace host {

// Called, with the window system's lock held, for every area handed to
// painting (takePaintArea): the top-level window whose back buffer is drawn
// on and the area in its window coordinates. It must not call the window
// system. Null stops it.
using PaintListener = std::function<void(HWND topLevel, const RECT& windowArea)>;
void setPaintListener(PaintListener listener);

// The window manager gave the focus to this top-level window, or to another
// program (null): the activation follows, with its messages (focus.h).
void activateFromDisplay(HWND topLevel);

// How a display reads what to show of a top-level window: rows top-down of
// premultiplied BGRA, of `area` (window coordinates, clipped to the buffer
// on return); empty when there is nothing to show. Installed by the drawing
// code that keeps the back buffers, which sits above the window system.
using BackBufferReader = std::function<std::vector<std::uint8_t>(HWND topLevel, RECT& area)>;
void setBackBufferReader(BackBufferReader reader);
[[nodiscard]] std::vector<std::uint8_t> readBackBuffer(HWND topLevel, RECT& area);

// While on, the frames of top-level windows are the window manager's: their
// non-client insets are what the display last set for each (none until
// then), and adjustWindowRectExForDpi adds none for a top-level style.
// Children keep the fixed metrics.
void setNativeFrames(bool on);
// False for a handle that is no top-level window.
bool setNativeFrameInsets(HWND topLevel, const RECT& insets);

// A child window with a native window of its own (the 3D views' windows, a
// browser's window), which follows the child's place, size and visibility
// and gets its own input. Marked by the program; the display makes the
// native window when it shows the child's top-level.
bool setNativeChild(HWND child);
[[nodiscard]] bool isNativeChild(HWND hwnd);

// The display connection and the native window of a window: of a native
// child once the display made it, else none (zeros).
struct sNativeWindow {
    void* display = nullptr;
    std::uintptr_t window = 0;
    std::uint32_t visual = 0;  // the id of the window's visual
};
[[nodiscard]] sNativeWindow nativeWindowHandle(HWND hwnd);
// Installed by the display that makes native windows; null without one.
using NativeWindowProvider = std::function<sNativeWindow(HWND)>;
void setNativeWindowProvider(NativeWindowProvider provider);

// The connection of that display (an Xlib Display*), set while it is open:
// the 3D device makes its context on it when it is there before the first
// device, for window surfaces on native children. Null without one.
void setNativeDisplayConnection(void* connection);
[[nodiscard]] void* nativeDisplayConnection();

// A toolkit that opens a connection of its own (GDK, for the embedded
// browser) installs its own Xlib error handler in place of the display's:
// the code that started it calls toolkitErrorHandlerInstalled afterwards,
// and the display (its listener, null to stop) puts its handler back first.
// Any thread; nothing without a display.
using ToolkitErrorHandlerListener = std::function<void()>;
void setToolkitErrorHandlerListener(ToolkitErrorHandlerListener listener);
void toolkitErrorHandlerInstalled();

}  // namespace host
