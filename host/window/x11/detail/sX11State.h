#pragma once

#include "host/window/x11/cX11Display.h"
#include "host/window/x11/x11Hints.h"
#include "host/window/x11/x11Pen.h"
#include "host/window/x11/x11Touch.h"

#include "host/process/threads.h"
#include "host/time/clock.h"
#include "host/window/clipboard.h"
#include "host/window/handles.h"
#include "host/window/monitors.h"

#include <cstdint>
#include <map>
#include <memory>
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
        netWorkarea, motifWmHints, utf8String, clipboard, targets, timestamp, incr, textPlainUtf8, lumivorSelection,
        gtkThemeVariant, netWmIcon, netWmUserTime;
};

struct sSharedImage;

// A shown (or once shown) top-level window.
struct sTop {
    HWND hwnd = nullptr;
    XId window = 0;
    _XIC* inputContext = nullptr;
    bool mapped = false;
    bool viewable = false;  // the server said it is mapped
    // A manager may still move the frame it put the window in, without a
    // word to the window: its place is read again when it next shows.
    bool placeUnsure = false;
    bool iconic = false;  // as asked of or told by the window manager
    bool zoomed = false;
    bool overrideRedirect = false;
    RECT appliedRect;  // the X window on the root, as last sent or heard
    RECT extents;      // the window manager's frame
    std::optional<sHintSource> source;  // what the hints were last written from
    std::u16string title;
    std::shared_ptr<sSharedImage> sharedImage;  // what MIT-SHM presents from
    std::vector<long> requestedStates;          // of _NET_WM_STATE, but the maximised ones
};

struct sChild {
    HWND hwnd = nullptr;
    HWND topLevel = nullptr;
    XId window = 0;
    bool mapped = false;
    RECT appliedRect;  // in the top-level's X window
};

struct sX11State;

// The CLIPBOARD selection as the desktop clipboard (clipboard.h): owned by a
// hidden window of ours while we offer text, read from another owner with a
// bound on the message clock while other events are served.
class cX11Clipboard final : public cDesktopClipboard {
public:
    explicit cX11Clipboard(sX11State& state);

    void offer(std::optional<std::u16string> text) override;
    bool ownedElsewhere() override;
    std::optional<std::u16string> readText() override;
    bool hasText() override;

    // On the display's thread: takes or gives up the selection as offered.
    void sync();
    void onSelectionRequest(const _XEvent& event);
    void onSelectionClear();
    // A requestor deleted a property: the next piece of a transfer in
    // pieces, if it is one of ours.
    bool onPropertyDeleted(XId window, XId property);

private:
    struct sTransfer {
        XId requestor;
        XId property;
        XId type;
        int format;
        std::string bytes;
        std::size_t sent;
        // Dropped when the requestor has not asked for the next piece by then.
        cClock::TimePoint deadline;
    };

    // Those past their deadline, at every request and deletion.
    void dropStalledTransfers();

    sX11State& mState;
    std::mutex mLock;  // guards mPending and mHasPending, set from any thread
    std::optional<std::u16string> mPending;
    bool mHasPending = false;
    std::optional<std::u16string> mOffered;
    XId mOwnedSince = 0;
    std::vector<sTransfer> mTransfers;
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
    bool sharedMemory = false;  // MIT-SHM presents
    int xiOpcode = -1;          // -1 without XInput 2.2
    cTouchFrames touchFrames;
    std::vector<int> penDevices;  // as the server listed them last
    std::map<int, sValuatorAxis> penPressureAxes;  // of those pens that tell their pressure
    LPARAM pointerExtraInfo = 0;  // of the pointer input the server sent last
    cPenContact pen;              // of the pen input among it
    std::vector<sMonitorSetup> monitors;  // as last given to the window system
    std::optional<std::uintptr_t> shownCursor;  // the window system's, as last shown
    std::map<std::uintptr_t, XId> cursors;      // the standard ones and the invisible one
    XId customCursor = 0;                       // the custom one shown, freed when replaced

    XId clipboardWindow = 0;  // hidden: owns the selection and receives what we read
    std::shared_ptr<cX11Clipboard> clipboard;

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
// Whether the server shares memory with us (MIT-SHM, a local server).
[[nodiscard]] bool sharedMemoryUsable(sX11State& state);
// Puts the pixels at (x, y) of the window through shared memory; false
// when that cannot be had (the caller then sends them in the request).
bool putSharedImage(sX11State& state, sTop& top, const std::vector<std::uint8_t>& pixels, int width, int height,
                    int x, int y);
// What one event means for the windows, input, monitors or clipboard.
void handleEvent(sX11State& state, _XEvent& event);
// Reads every event the connection and Xlib hold, without blocking, and
// turns them into messages and input; answers how many there were.
std::size_t readEvents(sX11State& state);
// Sends what changed in the windows since the last time, shows what was
// painted and flushes the requests.
void flush(sX11State& state);
// The monitors from RandR and the work area, given to the window system
// when they changed.
void readMonitors(sX11State& state);
void openRandr(sX11State& state);
// Shows the window system's cursor on every window of ours when it changed.
void syncCursor(sX11State& state);
void closeCursors(sX11State& state);
// Events of the extensions (RandR, XInput).
void handleExtensionEvent(sX11State& state, _XEvent& event);
// XInput 2.2's touch events, selected on every top-level window; gathered
// per read of the connection and delivered as frames after it. The raw
// pointer events, which come just before the core ones they make, tell the
// device, so that pen and emulated touch input are marked.
void openXInput(sX11State& state);
void selectTouch(sX11State& state, XId window);
bool takeXInputEvent(sX11State& state, _XEvent& event);
[[nodiscard]] bool isRawMotion(const sX11State& state, const _XEvent& event);
void deliverTouchFrames(sX11State& state);

}  // namespace host::x11

struct host::cX11Display::sState : host::x11::sX11State {};
