#include "host/gdi/controls/detail/controlProcs.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/windowDC.h"

#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>

namespace host::detail {
namespace {

constexpr UINT_PTR marqueeTimer = 1;
constexpr UINT defaultMarqueeInterval = 30;
// The marquee block moves this many pixels a step and is a quarter of the bar long.
constexpr int marqueeStep = 4;

struct sProgressState {
    int low = 0;
    int high = 100;
    int position = 0;
    bool marquee = false;
    int marqueeOffset = 0;  // pixels from the bar's start to the block's start
};

// Answers the old position; a change repaints.
LRESULT setPosition(HWND hwnd, sProgressState& state, int position) {
    const int old = state.position;
    state.position = std::clamp(position, state.low, std::max(state.low, state.high));
    if (state.position != old)
        invalidateRect(hwnd, nullptr, true);
    return old;
}

bool isVerticalProgressBar(HWND hwnd) {
    return (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & PBS_VERTICAL) != 0;
}

int barLength(HWND hwnd) {
    const RECT client = clientRect(hwnd);
    return isVerticalProgressBar(hwnd) ? client.bottom - client.top : client.right - client.left;
}

// The part from `from` to `to` pixels along the bar: rightward, or upward from the bottom.
RECT span(HWND hwnd, int from, int to) {
    const RECT client = clientRect(hwnd);
    if (isVerticalProgressBar(hwnd))
        return RECT{client.left, client.bottom - to, client.right, client.bottom - from};
    return RECT{client.left + from, client.top, client.left + to, client.bottom};
}

void paint(HWND hwnd, const sProgressState& state, HDC dc) {
    const RECT client = clientRect(hwnd);
    fillRect(dc, client, getSysColorBrush(COLOR_BTNFACE));
    const HBRUSH fill = getSysColorBrush(COLOR_HIGHLIGHT);
    const int length = barLength(hwnd);
    const int range = state.high - state.low;
    if (state.marquee) {
        fillRect(dc, span(hwnd, state.marqueeOffset, std::min(length, state.marqueeOffset + length / 4)), fill);
    } else if (range > 0) {
        const auto filled = static_cast<int>(static_cast<long long>(length) * (state.position - state.low) / range);
        fillRect(dc, span(hwnd, 0, filled), fill);
    }
    frameRect(dc, client, getSysColorBrush(COLOR_BTNSHADOW));
}

}  // namespace

LRESULT progressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        statesOf<sProgressState>().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sProgressState& state = statesOf<sProgressState>().get(hwnd);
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
        setPosition(hwnd, state, state.position);
        invalidateRect(hwnd, nullptr, true);
        return old;
    }
    case PBM_SETPOS:
        return setPosition(hwnd, state, static_cast<int>(wParam));
    case PBM_GETPOS:
        return state.position;
    case PBM_SETMARQUEE:
        // As on Windows, only a bar of the marquee style animates.
        state.marquee = wParam != 0 && (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & PBS_MARQUEE) != 0;
        state.marqueeOffset = 0;
        if (state.marquee)
            setTimer(hwnd, marqueeTimer, lParam > 0 ? static_cast<UINT>(lParam) : defaultMarqueeInterval, nullptr);
        else
            killTimer(hwnd, marqueeTimer);
        invalidateRect(hwnd, nullptr, true);
        return 1;
    case WM_TIMER:
        if (wParam != marqueeTimer)
            return defWindowProc(hwnd, message, wParam, lParam);
        // The block leaves at the far end and comes back in at the start.
        state.marqueeOffset += marqueeStep;
        if (state.marqueeOffset >= barLength(hwnd))
            state.marqueeOffset = 0;
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_PAINT:
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, state, dc); });
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
