#pragma once

#include "ui/cNativeComponent.h"

#include "host/window/handles.h"

#include <vector>

namespace zemUI {

// Lets the 3D views' windows take turns at painting, since each paint
// renders a whole frame on the one device: a view that gets WM_PAINT while
// another registered view has waited longer for its frame (at most a second)
// hands that view the turn instead of painting, and a view that paints
// hands the turn on to the next waiting one. So the views that asked for a
// frame paint in rotation, least recently painted first.
//
// Times are seconds of the message clock, in double precision (float
// seconds lose the difference between a request and a paint after days).
// One recursive lock guards the table: a repaint asked for under it comes
// back on the same thread. Main thread in practice.
class cWIN32PaintScheduler {
public:
    // Registers the peer at the end of the table (once), with no request
    // and no paint yet.
    static void registerPeer(cNativeComponent& peer);
    // Removes the peer's record, keeping the others' order.
    static void unregisterPeer(cNativeComponent& peer);
    // The peer's place in the table; the table's length when absent.
    [[nodiscard]] static std::size_t indexOf(const cNativeComponent& peer);

    // A repaint asked for (box inclusive, logical pixels; none: the whole
    // view), recorded while the peer's window shows.
    static void requestRepaint(cNativeComponent& peer, const sRepaintBox* box);
    // The window shown or redrawing switched on (a request for the whole
    // view) or off (no request).
    static void setRedraw(cNativeComponent& peer, bool on);
    // Every message of the peer's window comes here first: WM_SIZE asks for
    // a repaint, WM_SETREDRAW and WM_SHOWWINDOW set the redraw state, and a
    // WM_PAINT that nobody asked for (a window uncovered on a screen that
    // keeps no copy of it, such as X11 without a compositor) asks for the
    // whole view, so that a view that must hand the turn on still gets it.
    static void handleMessage(cNativeComponent& peer, host::HWND window, host::UINT message, host::WPARAM wParam);
    // On WM_PAINT: whether the peer paints now. Always for a peer that is
    // not registered.
    [[nodiscard]] static bool mayPaintNow(cNativeComponent& peer);

private:
    static void markUncovered(cNativeComponent& peer);
};

}  // namespace zemUI
