/*
 * Window procedure of a progress bar, which keeps a range and a position for a window and paints
 * the filled share of its client area. Messages change the state kept in `states()`, and the
 * change invalidates the window; the drawing itself waits for WM_PAINT, which reads the same
 * state. Messages without a case here go to `defWindowProc`.
 */
#include "platform/host/gdi/detail/controlProcs.h"
#include "platform/host/gdi/gdi.h"
#include "platform/host/gdi/standardControls.h"
#include "platform/host/gdi/windowDC.h"

#include "platform/host/paint.h"
#include "platform/host/windowPos.h"
#include "platform/host/windows.h"

#include <algorithm>

namespace host::detail {
namespace {

struct sProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
};

cControlStates<sProgressState>& states() {
    static cControlStates<sProgressState> table;
    return table;
}

// Answers the old position; a change repaints.
LRESULT setPosition(HWND hwnd, sProgressState& state, int position) {
    const int old = state.position;
    // The inner max keeps the bounds in order, which `std::clamp` requires: with low 10 and high 5
    // the position becomes 10.
    state.position = std::clamp(position, state.low, std::max(state.low, state.high));
    if (state.position != old)
        invalidateRect(hwnd, nullptr, true);
    return old;
}

void paint(HWND hwnd, const sProgressState& state, HDC dc) {
    const RECT client = clientRect(hwnd);
    fillRect(dc, client, getSysColorBrush(COLOR_BTNFACE));
    const int span = state.high - state.low;
    // An empty or reversed range leaves just the background and the frame, and avoids dividing by
    // zero.
    if (span > 0) {
        const long long width = client.right - client.left;
        // The product is taken in 64 bits, so a wide range cannot overflow it. For a width of 200,
        // range 0 to 100 and position 25, 50 pixels are filled.
        const auto filled = static_cast<std::int32_t>(width * (state.position - state.low) / span);
        fillRect(dc, RECT{client.left, client.top, client.left + filled, client.bottom},
                 getSysColorBrush(COLOR_HIGHLIGHT));
    }
    frameRect(dc, client, getSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace

LRESULT progressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the state is looked up below, so the entry is dropped and not fetched again.
    if (message == WM_NCDESTROY) {
        states().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sProgressState& state = states().get(hwnd);
    switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        // PBM_SETRANGE packs 16-bit bounds into lParam; PBM_SETRANGE32 passes them whole.
        const LRESULT old = static_cast<LRESULT>(makeWParam(static_cast<std::uint16_t>(state.low),
                                                            static_cast<std::uint16_t>(state.high)));
        if (message == PBM_SETRANGE) {
            state.low = loWord(static_cast<std::uintptr_t>(lParam));
            state.high = hiWord(static_cast<std::uintptr_t>(lParam));
        } else {
            state.low = static_cast<int>(wParam);
            state.high = static_cast<int>(lParam);
        }
        // Pulls the position into the new range: 80 becomes 50 under 0 to 50.
        setPosition(hwnd, state, state.position);
        // Needed even when the position stays, since the filled share depends on the range too.
        invalidateRect(hwnd, nullptr, true);
        return old;
    }
    case PBM_SETPOS:
        return setPosition(hwnd, state, static_cast<int>(wParam));
    case PBM_GETPOS:
        return state.position;
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        if (const HDC dc = beginPaint(hwnd, paintStruct))
            paint(hwnd, state, dc);
        endPaint(hwnd, paintStruct);
        return 0;
    }
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
