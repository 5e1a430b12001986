#pragma once

#include "host/window/x11/cX11Display.h"
#include "host/window/x11/x11Hints.h"

#include "host/process/threads.h"
#include "host/window/handles.h"
#include "host/window/monitors.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// What the X11 display keeps: the connection, the X windows of the shown
// top-level windows and native children, and what was last sent to the
// server, so that only changes are sent again. The display's thread only,
// but for `dirty`, which the paint listener fills under its own lock.
struct _XDisplay;
struct _XIC;
struct _XIM;
union _XEvent;

namespace host::x11 {

// Xlib's types as they are declared there, so that no header of ours
// includes Xlib: an X resource id (Window, Atom, Time, Colormap) is an
// unsigned long.
using XId = unsigned long;

struct sAtoms {
    XId wmProtocols, wmDeleteWindow, wmTakeFocus, wmState, netWmPing, netWmName, netWmPid, netWmWindowType,
        netWmWindowTypeNormal, netWmWindowTypeDialog, netWmWindowTypeUtility, netWmWindowTypeTooltip,
        netWmWindowTypePopupMenu, netWmWindowTypeDropdownMenu, netWmState, netWmStateModal, netWmStateAbove,
        netWmStateSkipTaskbar, netWmStateSkipPager, netWmStateFullscreen, netWmStateMaximizedVert,
        netWmStateMaximizedHorz, netWmStateHidden, netFrameExtents, netRequestFrameExtents, netActiveWindow,
        netWorkarea, motifWmHints, utf8String;
};

// A shown (or once shown) top-level window.
struct sTop {
    HWND hwnd = nullptr;
    XId window = 0;
    _XIC* inputContext = nullptr;
    bool mapped = false;
    bool viewable = false;  // the server said it is mapped
    bool iconic = false;  // as asked of or told by the window manager
    bool zoomed = false;
    bool overrideRedirect = false;
    RECT appliedRect;  // the X window on the root, as last sent or heard
    RECT extents;      // the window manager's frame
    std::optional<sHintSource> source;  // what the hints were last written from
    std::u16string title;
};

struct sChild {
    HWND hwnd = nullptr;
    HWND topLevel = nullptr;
    XId window = 0;
    bool mapped = false;
    RECT appliedRect;  // in the top-level's X window
};

struct sX11State {
    _XDisplay* display = nullptr;
    ThreadId thread{};
    int screen = 0;
    XId root = 0;
    _XIM* inputMethod = nullptr;
    sAtoms atoms{};

    std::map<HWND, sTop> tops;
    std::map<HWND, sChild> children;
    std::map<XId, HWND> byX;
    std::vector<XId> stacking;  // as last restacked, topmost first
    HWND knownActive = nullptr;    // the activation as the server last had it
    bool focusLeaving = false;     // a FocusOut waits for the FocusIn that may follow
    bool grabbed = false;
    XId lastUserTime = 0;  // CurrentTime until the user acts
    int randrEventBase = -1;  // -1 without RandR 1.5
    std::vector<sMonitorSetup> monitors;  // as last given to the window system

    std::mutex dirtyLock;
    std::map<HWND, RECT> dirty;  // in window coordinates

    [[nodiscard]] HWND windowOf(XId xWindow) const;
    [[nodiscard]] sTop* topOf(XId xWindow);
    [[nodiscard]] RECT xRectOf(const sTop& top) const;
    [[nodiscard]] sHintSource hintSourceOf(HWND hwnd) const;
    [[nodiscard]] std::vector<long> netStates(const sTop& top, const sWindowHints& hints) const;
    void makeWindow(sTop& top, const sWindowHints& hints);
    void writeHints(sTop& top, const sWindowHints& hints);
    void writeSizeHints(sTop& top, const sWindowHints& hints);
    void destroyTop(sTop& top);
    void syncTop(sTop& top, bool visible);
    void syncChildren(sTop& top);
    // The X window of a native child, made at once (with its top-level's,
    // not yet mapped) so that a swap chain made right after the child has
    // it; 0 for a window that is no native child of this thread.
    [[nodiscard]] XId nativeWindowOf(HWND hwnd);
    void present(sTop& top, RECT area);
    void sendRootMessage(XId window, XId type, long a, long b, long c);
};

void internAtoms(sX11State& state);
// Reads every event the connection and Xlib hold, without blocking, and
// turns them into messages and input.
void readEvents(sX11State& state);
// Sends what changed in the windows since the last time, shows what was
// painted and flushes the requests.
void flush(sX11State& state);
// The monitors from RandR and the work area, given to the window system
// when they changed.
void readMonitors(sX11State& state);
void openRandr(sX11State& state);
// Events of the extensions (RandR).
void handleExtensionEvent(sX11State& state, _XEvent& event);

}  // namespace host::x11

struct host::cX11Display::sState : host::x11::sX11State {};
