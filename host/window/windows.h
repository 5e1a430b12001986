#pragma once

#include "host/window/handles.h"
#include "host/window/messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Windows of every kind (top-level, child, message-only) as objects of the
// message system: classes, creation and destruction, the window procedure and
// its subclassing, styles, data, the tree of parents, owners and children.
//
// A window belongs to the thread that made it; its procedure runs there.
// Reading a window's data works from any thread; changing it is meant for
// its own thread (the messages it causes are sent, so another thread waits
// for the owner to take them).
namespace host {

using DWORD = std::uint32_t;
using LONG_PTR = std::intptr_t;
using ATOM = std::uint16_t;

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
// Accepted and without effect: top-levels paint through a back buffer already.
inline constexpr DWORD WS_EX_COMPOSITED = 0x02000000;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;

inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_DROPSHADOW = 0x00020000;

// Position or size left to the system.
inline constexpr std::int32_t CW_USEDEFAULT = static_cast<std::int32_t>(0x80000000);

// Indexes of getWindowLongPtr; 0 and up read the window's extra bytes.
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWLP_USERDATA = -21;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWLP_ID = -12;
inline constexpr int GWLP_HWNDPARENT = -8;

// Indexes of getClassLongPtr.
inline constexpr int GCLP_HBRBACKGROUND = -10;
inline constexpr int GCLP_HCURSOR = -12;
inline constexpr int GCLP_HICON = -14;
inline constexpr int GCLP_HICONSM = -34;
inline constexpr int GCL_STYLE = -26;

inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;

inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
inline constexpr UINT GA_ROOTOWNER = 3;

struct WNDCLASSEXW {
    UINT style = 0;
    WNDPROC lpfnWndProc;
    std::int32_t cbWndExtra = 0;  // bytes of getWindowLongPtr from index 0
    // What WM_ERASEBKGND fills with: a brush handle, or a system colour index
    // plus 1. Kept, never looked into here.
    std::uintptr_t hbrBackground = 0;
    std::uintptr_t hCursor = 0;
    // The window's icon and small icon (an HICON of icons.h); 0 for none.
    // The X11 display shows a top-level window's icon.
    std::uintptr_t hIcon = 0;
    std::uintptr_t hIconSm = 0;
    std::u16string lpszClassName;
};

// What WM_NCCREATE and WM_CREATE point to in lParam.
struct CREATESTRUCTW {
    void* lpCreateParams = nullptr;
    LONG_PTR hMenu = 0;  // the child id of a child window
    HWND hwndParent = nullptr;
    std::int32_t cy = 0;
    std::int32_t cx = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;
    DWORD style = 0;
    const char16_t* lpszName = nullptr;
    const char16_t* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// What WM_STYLECHANGING and WM_STYLECHANGED point to in lParam.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

// Registers a class of the process; its name compares without regard to
// case. 0 when the name is empty, taken, or the procedure is empty.
[[nodiscard]] ATOM registerClassEx(const WNDCLASSEXW& windowClass);

// Makes a window of a registered class, owned by the calling thread. With
// WS_CHILD `parent` is its parent; otherwise a non-null `parent` is its owner
// (or HWND_MESSAGE for a message-only window). Sends WM_GETMINMAXINFO (to
// framed top-level windows), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE
// and WM_MOVE to the class procedure; then, with WS_VISIBLE, shows the window
// (activating a top-level one). Null when the class does not exist, the parent
// is no window, or WM_NCCREATE answers 0 or WM_CREATE answers -1 (the window
// is then destroyed).
[[nodiscard]] HWND createWindowEx(DWORD exStyle, std::u16string_view className, std::u16string_view windowName,
                                  DWORD style, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, HWND parent, LONG_PTR childId, void* param);

// A window's procedure; swapping it subclasses the window. The previous
// procedure is returned so that the new one can hand messages on to it with
// callWindowProc. Empty for a handle that is no window (then nothing is set).
WNDPROC setWindowProc(HWND hwnd, WNDPROC proc);
[[nodiscard]] WNDPROC getWindowProc(HWND hwnd);
LRESULT callWindowProc(const WNDPROC& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The values under the GWL indexes, or the extra bytes from index 0 (a whole
// LONG_PTR must fit). 0 for a handle that is no window or a bad index.
// Setting answers the previous value; setting a style sends WM_STYLECHANGING
// (which may change the new value) and WM_STYLECHANGED, wParam the index.
// Styles of frames take effect in the geometry at the next SWP_FRAMECHANGED.
[[nodiscard]] LONG_PTR getWindowLongPtr(HWND hwnd, int index);
LONG_PTR setWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

// The values under the GCLP indexes for the window's class.
[[nodiscard]] std::uintptr_t getClassLongPtr(HWND hwnd, int index);
std::uintptr_t setClassLongPtr(HWND hwnd, int index, std::uintptr_t value);
[[nodiscard]] std::u16string getClassName(HWND hwnd);
// GetClassNameW: at most count - 1 characters of the class name and a
// terminator into the buffer; answers the characters written, 0 for a handle
// that is no window or a count below 1.
int getClassName(HWND hwnd, char16_t* buffer, int count);

// The window text. Setting it goes through the window procedure (WM_SETTEXT;
// defWindowProc stores it); getting it reads what is stored.
bool setWindowText(HWND hwnd, std::u16string_view text);
[[nodiscard]] std::u16string getWindowText(HWND hwnd);

// The tree. getParent answers the parent of a child window and the owner of a
// top-level one, like its namesake. setParent moves a window under another
// parent (null: the desktop) on top of its new siblings and answers the old
// parent; it does not change WS_CHILD.
[[nodiscard]] HWND getParent(HWND hwnd);
HWND setParent(HWND hwnd, HWND newParent);
[[nodiscard]] HWND getAncestor(HWND hwnd, UINT flags);
[[nodiscard]] HWND getWindow(HWND hwnd, UINT command);
[[nodiscard]] bool isChild(HWND parent, HWND hwnd);
[[nodiscard]] ThreadId getWindowThreadId(HWND hwnd);

// Top-level windows in z-order, topmost first; message-only windows never
// appear. The callback answers false to stop. The windows are listed before
// the first call, so windows made or destroyed meanwhile do not disturb it.
void enumWindows(const std::function<bool(HWND)>& callback);
// Every descendant of `parent`, each followed by its own descendants, in
// z-order.
void enumChildWindows(HWND parent, const std::function<bool(HWND)>& callback);

}  // namespace host
