/*
 * Runs a trackbar control: it maps a position in a range to a thumb along a channel and back,
 * paints both, and turns mouse and key input into scroll messages for the parent. trackbarProc is
 * the entry; it fetches the window's sTrackbarState and hands it to the helpers. Position changes
 * pass through setPosition, which clamps and invalidates, and notify then tells the parent, so a
 * parent that asks back during the message reads the new position. Changes made by TBM_ messages
 * repaint but send no scroll message. A drag spans several messages, tied together by dragging,
 * grabOffset and the mouse capture.
 */
#include "host/gdi/controls/detail/controlProcs.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/windowDC.h"

#include "host/window/focus.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>

namespace host::detail {
namespace {

// The thumb's extent along the channel, in pixels.
constexpr int thumbLength = 11;

// setPosition is the one place that writes position, which keeps it from low up to the larger of
// low and high. high may lie below low; the range then counts as empty and the position rests at
// low.
struct sTrackbarState {
    int low = 0;
    int high = 100;
    int position = 0;
    int ticFrequency = 1;
    bool dragging = false;
    int grabOffset = 0;  // from the thumb's start to where the press took it
};

bool isVerticalTrackbar(HWND hwnd) { return (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & TBS_VERT) != 0; }

// The distance the thumb's start can travel, not the control's length: a client 111 pixels wide
// leaves 100. A control shorter than its thumb gives 0 rather than a negative length.
int channelLength(HWND hwnd) {
    const RECT client = clientRect(hwnd);
    const int length = isVerticalTrackbar(hwnd) ? client.bottom - client.top : client.right - client.left;
    return std::max(0, length - thumbLength);
}

int thumbStart(HWND hwnd, const sTrackbarState& state) {
    const int span = state.high - state.low;
    // An empty or reversed range would divide by zero or run backwards; the thumb stays at the
    // near end instead.
    if (span <= 0)
        return 0;
    // The product is formed in 64 bits because a wide range times the channel can exceed an int.
    // With a channel of 100 and a range of 0 to 10, position 3 starts at pixel 30.
    return static_cast<int>(static_cast<long long>(channelLength(hwnd)) * (state.position - state.low) / span);
}

RECT thumbRect(HWND hwnd, const sTrackbarState& state) {
    const RECT client = clientRect(hwnd);
    const int start = thumbStart(hwnd, state);
    if (isVerticalTrackbar(hwnd))
        return RECT{client.left + 2, client.top + start, client.right - 2, client.top + start + thumbLength};
    return RECT{client.left + start, client.top + 2, client.left + start + thumbLength, client.bottom - 2};
}

// The position whose thumb starts nearest to `start` pixels along the channel.
int positionAt(HWND hwnd, const sTrackbarState& state, int start) {
    const int length = channelLength(hwnd);
    const int span = state.high - state.low;
    if (length <= 0 || span <= 0)
        return state.low;
    // Adding half the divisor rounds to the nearest position. With length 100 and span 10, start
    // 34 gives 780 / 200 = 3 and start 35 gives 800 / 200 = 4. The clamp lets a drag past either
    // end settle on low or high.
    const long long scaled = (static_cast<long long>(std::clamp(start, 0, length)) * span * 2 + length) / (2 * length);
    return state.low + static_cast<int>(scaled);
}

// The mouse coordinate on the trackbar's axis. The cast to a signed 16-bit value matters while the
// mouse is captured: left of or above the client area the coordinate is negative, and unsigned it
// would jump to the far end.
int along(HWND hwnd, LPARAM lParam) {
    const auto packed = static_cast<std::uintptr_t>(lParam);
    return static_cast<std::int16_t>(isVerticalTrackbar(hwnd) ? hiWord(packed) : loWord(packed));
}

// The high word carries just 16 bits of the position and stays 0 for codes sent without one; a
// parent gets the full value with TBM_GETPOS.
void notify(HWND hwnd, std::uint16_t code, int position = 0) {
    const HWND parent = getParent(hwnd);
    if (parent == nullptr)
        return;
    sendMessage(parent, isVerticalTrackbar(hwnd) ? WM_VSCROLL : WM_HSCROLL,
                makeWParam(code, static_cast<std::uint16_t>(position)), reinterpret_cast<LPARAM>(hwnd));
}

// Answers whether the position changed.
bool setPosition(HWND hwnd, sTrackbarState& state, int position) {
    // std::clamp needs its bounds in order, hence the max: with low 200 and high 100 both bounds
    // become 200.
    const int clamped = std::clamp(position, state.low, std::max(state.low, state.high));
    if (clamped == state.position)
        return false;
    state.position = clamped;
    invalidateRect(hwnd, nullptr, true);
    return true;
}

void setRange(HWND hwnd, sTrackbarState& state, int low, int high) {
    state.low = low;
    state.high = high;
    // Setting the same position again pulls it into the new range. The repaint below is still
    // needed when the position holds, since the thumb and tics move with the range.
    setPosition(hwnd, state, state.position);
    invalidateRect(hwnd, nullptr, true);
}

// The parent is told even when the clamp left the position where it was, as with an arrow key
// pressed at the end of the range.
void step(HWND hwnd, sTrackbarState& state, std::uint16_t code, int position) {
    setPosition(hwnd, state, position);
    notify(hwnd, code);
}

// The parent's custom-draw answer for a stage; CDRF_DODEFAULT without a
// parent.
LRESULT customDraw(HWND hwnd, HDC dc, DWORD stage, const RECT& rect, std::uintptr_t item, UINT itemState) {
    const HWND parent = getParent(hwnd);
    if (parent == nullptr)
        return CDRF_DODEFAULT;
    NMCUSTOMDRAW draw;
    draw.hdr.hwndFrom = hwnd;
    draw.hdr.idFrom = 0;
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = stage;
    draw.hdc = dc;
    draw.rc = rect;
    draw.dwItemSpec = item;
    draw.uItemState = itemState;
    return sendMessage(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&draw));
}

void paint(HWND hwnd, const sTrackbarState& state, HDC dc) {
    const RECT client = clientRect(hwnd);
    const LRESULT whole = customDraw(hwnd, dc, CDDS_PREPAINT, client, 0, 0);
    // With CDRF_SKIPDEFAULT the parent has drawn the whole control, so not even the background is
    // filled.
    if ((whole & CDRF_SKIPDEFAULT) != 0)
        return;
    // The parent chooses the background, as for static text (0: the face
    // colour).
    HBRUSH background = getSysColorBrush(COLOR_BTNFACE);
    if (const HWND parent = getParent(hwnd))
        if (const LRESULT answer =
                sendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)))
            background = reinterpret_cast<HBRUSH>(answer);
    fillRect(dc, client, background);
    const DWORD style = static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE));
    const bool vertical = (style & TBS_VERT) != 0;
    const HBRUSH shadow = getSysColorBrush(COLOR_BTNSHADOW);
    // Half a thumb is 5 pixels. The channel is inset by it at both ends, so it runs between the
    // thumb's centres at the two extreme positions.
    const int half = thumbLength / 2;
    if (vertical) {
        const int middle = (client.left + client.right) / 2;
        fillRect(dc, RECT{middle - 2, client.top + half, middle + 2, client.bottom - half}, shadow);
    } else {
        const int middle = (client.top + client.bottom) / 2;
        fillRect(dc, RECT{client.left + half, middle - 2, client.right - half, middle + 2}, shadow);
    }
    const int span = state.high - state.low;
    // The frequency test also guards the loop below, which would not advance with a frequency of
    // 0.
    if ((style & TBS_AUTOTICKS) != 0 && (style & TBS_NOTICKS) == 0 && span > 0 && state.ticFrequency > 0) {
        const int length = channelLength(hwnd);
        // TBS_TOP alone puts tics on the top or left edge, neither style on the bottom or right,
        // and TBS_BOTH on both.
        const bool before = (style & (TBS_TOP | TBS_BOTH)) != 0;
        const bool after = (style & TBS_TOP) == 0 || (style & TBS_BOTH) != 0;
        for (int tic = state.low; tic <= state.high; tic += state.ticFrequency) {
            // The same scaling as thumbStart, shifted by half a thumb, so that a tic lies under
            // the thumb's centre: over a 100-pixel channel and a range of 0 to 100, tic 50 is at
            // pixel 55 and the thumb at 50 covers 50 to 60.
            const int at = half + static_cast<int>(static_cast<long long>(length) * (tic - state.low) / span);
            if (vertical) {
                if (before)
                    fillRect(dc, RECT{client.left, client.top + at, client.left + 2, client.top + at + 1}, shadow);
                if (after)
                    fillRect(dc, RECT{client.right - 2, client.top + at, client.right, client.top + at + 1}, shadow);
            } else {
                if (before)
                    fillRect(dc, RECT{client.left + at, client.top, client.left + at + 1, client.top + 2}, shadow);
                if (after)
                    fillRect(dc, RECT{client.left + at, client.bottom - 2, client.left + at + 1, client.bottom}, shadow);
            }
        }
    }
    const RECT thumb = thumbRect(hwnd, state);
    // The thumb is offered separately when the parent asked for it in its first answer. Skipping
    // it here leaves the background, channel and tics already painted.
    if ((whole & CDRF_NOTIFYITEMDRAW) != 0) {
        const UINT thumbState = (isWindowEnabled(hwnd) ? 0u : CDIS_DISABLED) | (state.dragging ? CDIS_SELECTED : 0u);
        if ((customDraw(hwnd, dc, CDDS_ITEMPREPAINT, thumb, TBCD_THUMB, thumbState) & CDRF_SKIPDEFAULT) != 0)
            return;
    }
    fillRect(dc, thumb, getSysColorBrush(state.dragging ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    frameRect(dc, thumb, getSysColorBrush(COLOR_3DDKSHADOW));
}

}  // namespace

LRESULT trackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled ahead of the lookup below, so no reference to the state is held while it is dropped.
    if (message == WM_NCDESTROY) {
        statesOf<sTrackbarState>().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sTrackbarState& state = statesOf<sTrackbarState>().get(hwnd);
    switch (message) {
    case TBM_GETPOS:
        return state.position;
    case TBM_GETRANGEMIN:
        return state.low;
    case TBM_GETRANGEMAX:
        return state.high;
    case TBM_SETPOS:
        setPosition(hwnd, state, static_cast<int>(lParam));
        return 0;
    case TBM_SETRANGE:
        // Both ends are signed 16-bit halves of lParam, so 0xFFFB means -5. Wider ranges need the
        // separate minimum and maximum messages, which take a full int.
        setRange(hwnd, state, static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(lParam))),
                 static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(lParam))));
        return 0;
    case TBM_SETRANGEMIN:
        setRange(hwnd, state, static_cast<int>(lParam), state.high);
        return 0;
    case TBM_SETRANGEMAX:
        setRange(hwnd, state, state.low, static_cast<int>(lParam));
        return 0;
    case TBM_SETTICFREQ:
        state.ticFrequency = static_cast<int>(wParam);
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case TBM_GETTHUMBRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            *rect = thumbRect(hwnd, state);
        return 0;
    case WM_LBUTTONDOWN: {
        setFocus(hwnd);
        const int point = along(hwnd, lParam);
        const int start = thumbStart(hwnd, state);
        if (point >= start && point < start + thumbLength) {
            state.dragging = true;
            // Remembering where the thumb was taken keeps it from jumping under the pointer:
            // pressed at 57 with the thumb at 50, the offset is 7, and a move to 67 asks for start
            // 60.
            state.grabOffset = point - start;
            setCapture(hwnd);
            invalidateRect(hwnd, nullptr, true);
        } else {
            // A page is a fifth of the range, 20 for 0 to 100, and at least 1 so that a range of 0
            // to 3 still moves. The click takes no capture and ends its tracking at once; the
            // later button-up finds no drag.
            const int page = std::max(1, (state.high - state.low) / 5);
            if (point < start)
                step(hwnd, state, TB_PAGEUP, state.position - page);
            else
                step(hwnd, state, TB_PAGEDOWN, state.position + page);
            notify(hwnd, TB_ENDTRACK);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        // Moves that round to the same position send nothing.
        if (state.dragging && setPosition(hwnd, state, positionAt(hwnd, state, along(hwnd, lParam) - state.grabOffset)))
            notify(hwnd, TB_THUMBTRACK, state.position);
        return 0;
    case WM_LBUTTONUP:
        if (state.dragging) {
            // Cleared before the capture is released: a WM_CAPTURECHANGED arising from the release
            // then finds no drag, and the parent hears the end once.
            state.dragging = false;
            releaseCapture();
            invalidateRect(hwnd, nullptr, true);
            notify(hwnd, TB_THUMBPOSITION, state.position);
            notify(hwnd, TB_ENDTRACK);
        }
        return 0;
    // Capture lost in mid-drag ends it like a button-up. The position reached is kept, not put
    // back.
    case WM_CAPTURECHANGED:
        if (state.dragging) {
            state.dragging = false;
            invalidateRect(hwnd, nullptr, true);
            notify(hwnd, TB_THUMBPOSITION, state.position);
            notify(hwnd, TB_ENDTRACK);
        }
        return 0;
    case WM_KEYDOWN:
        switch (static_cast<int>(wParam)) {
        case VK_LEFT:
        case VK_UP:
            step(hwnd, state, TB_LINEUP, state.position - 1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            step(hwnd, state, TB_LINEDOWN, state.position + 1);
            return 0;
        case VK_HOME:
            step(hwnd, state, TB_TOP, state.low);
            return 0;
        case VK_END:
            step(hwnd, state, TB_BOTTOM, state.high);
            return 0;
        default:
            return 0;
        }
    // Repeated key-downs each send their step; the key-up closes the run with one TB_ENDTRACK.
    case WM_KEYUP:
        switch (static_cast<int>(wParam)) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
            notify(hwnd, TB_ENDTRACK);
            return 0;
        default:
            return 0;
        }
    case WM_ENABLE:
        // The thumb shows the state.
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_PAINT:
        // A DC in wParam is the caller's (a memory DC it double-buffers
        // with): painted into as it is, no BeginPaint.
        if (const auto dc = reinterpret_cast<HDC>(wParam)) {
            paint(hwnd, state, dc);
            return 0;
        }
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, state, dc); });
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
