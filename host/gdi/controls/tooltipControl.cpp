/*
 * Shows a small text window near the mouse once the mouse has been over a registered tool for a
 * while. A tool that asks for it has its window's procedure wrapped, and the wrapper passes mouse
 * messages to the tooltip before handing them on. A move over a tool makes it pending and starts a
 * timer, the timer makes it shown, and leaving or pressing a button hides it. This state is kept
 * per tooltip window, and at most one tool is pending or shown at a time.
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
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::detail {
namespace {

constexpr UINT_PTR showTimer = 1;
constexpr UINT showDelayMs = 500;
// Used both when the window is sized and when the text is drawn; the two must agree or the text
// won't fit its frame.
constexpr int padding = 3;
// How far below the mouse the tip appears, clear of the cursor.
constexpr int cursorClearance = 20;

// With TTF_IDISHWND the id is itself the watched window and rect is ignored. Otherwise hwnd is
// watched and rect limits the tool to a part of its client area.
struct sTool {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT flags = 0;
    RECT rect;
    std::u16string text;

    HWND watched() const { return (flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(id) : hwnd; }
};

struct sTooltipState {
    // pending and shown are indices into this vector, so removing a tool has to correct them.
    std::vector<sTool> tools;
    int maxWidth = -1;  // negative: one line however long
    std::optional<std::size_t> pending;  // waiting for the show timer
    std::optional<std::size_t> shown;
    // The windows this tooltip subclasses, once each however many tools they
    // hold, with the procedure each had before.
    std::map<HWND, WNDPROC> subclassed;
};

// A tool is identified by its window and id together. The index holds until a tool is removed.
std::optional<std::size_t> findTool(const sTooltipState& state, const TOOLINFOW* info) {
    if (info == nullptr)
        return std::nullopt;
    for (std::size_t i = 0; i < state.tools.size(); ++i)
        if (state.tools[i].hwnd == info->hwnd && state.tools[i].id == info->uId)
            return i;
    return std::nullopt;
}

// Cancels a waiting tip as well as a visible one, so a second call changes nothing.
void hide(HWND tooltip, sTooltipState& state) {
    killTimer(tooltip, showTimer);
    state.pending.reset();
    if (state.shown) {
        state.shown.reset();
        showWindow(tooltip, SW_HIDE);
    }
}

void show(HWND tooltip, sTooltipState& state, std::size_t index) {
    const sTool& tool = state.tools[index];
    state.shown = index;
    setWindowText(tooltip, tool.text);
    // DT_CALCRECT measures into extent without drawing. Text of 40 × 16 gives a window of 46 × 22
    // with the padding on both sides. Without a DC the starting extent remains.
    RECT extent{0, 0, state.maxWidth >= 0 ? state.maxWidth : 0, 0};
    if (const HDC dc = getDC(tooltip)) {
        drawText(dc, tool.text, extent, DT_CALCRECT | DT_NOPREFIX | (state.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE));
        releaseDC(tooltip, dc);
    }
    POINT cursor;
    if (!getCursorPos(cursor))
        cursor = POINT{};
    setWindowPos(tooltip, HWND_TOPMOST, cursor.x, cursor.y + cursorClearance,
                 extent.right - extent.left + 2 * padding, extent.bottom - extent.top + 2 * padding,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // A new text may leave the size unchanged, in which case resizing alone would not cause a
    // repaint.
    invalidateRect(tooltip, nullptr, true);
}

bool isOverTool(const sTool& tool, LPARAM lParam) {
    if ((tool.flags & TTF_IDISHWND) != 0)
        return true;
    // The halves of lParam are signed: 0xFFFF means -1, a point left of or above the client area,
    // and must not be read as 65535.
    const auto x = static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(lParam)));
    const auto y = static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(lParam)));
    return x >= tool.rect.left && x < tool.rect.right && y >= tool.rect.top && y < tool.rect.bottom;
}

// What the tooltip learns from a watched window's mouse messages.
void relay(HWND tooltip, HWND watched, UINT message, LPARAM lParam) {
    // The wrapper holds just the tooltip's handle and may still be called after that window is
    // gone.
    if (!isWindow(tooltip))
        return;
    sTooltipState& state = statesOf<sTooltipState>().get(tooltip);
    switch (message) {
    case WM_MOUSEMOVE: {
        std::optional<std::size_t> over;
        // Where tools overlap, the one added first wins.
        for (std::size_t i = 0; i < state.tools.size() && !over; ++i)
            if (state.tools[i].watched() == watched && isOverTool(state.tools[i], lParam))
                over = i;
        if (over == state.shown && state.shown)
            return;
        // The timer isn't restarted, so the delay runs from entering the tool: moves at 0, 200 and
        // 400 ms still show the tip at 500 ms.
        if (over == state.pending && state.pending)
            return;
        // Going straight from one tool to another must end the old tip or timer before the new one
        // starts.
        hide(tooltip, state);
        if (!over)
            return;
        state.pending = over;
        setTimer(tooltip, showTimer, showDelayMs, nullptr);
        // WM_MOUSELEAVE comes only on request, and one request yields one message, so it is asked
        // for with each new wait.
        trackMouseEvent(TRACKMOUSEEVENT{TME_LEAVE, watched});
        return;
    }
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        hide(tooltip, state);
        return;
    default:
        return;
    }
}

void subclass(HWND tooltip, sTooltipState& state, HWND watched) {
    // A second wrapper would relay messages twice and take the first wrapper for the window's own
    // procedure.
    if (state.subclassed.contains(watched))
        return;
    WNDPROC previous = getWindowProc(watched);
    if (!previous)
        return;
    state.subclassed.emplace(watched, previous);
    // previous is captured by value, so the wrapper can still pass messages on after the map entry
    // is erased. Relaying first hides the tip before the window acts on a press.
    setWindowProc(watched, [tooltip, previous](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        relay(tooltip, hwnd, message, lParam);
        return callWindowProc(previous, hwnd, message, wParam, lParam);
    });
}

// Gives the watched window its own procedure back once no tool needs it.
// Whoever subclasses it after the tooltip must undo that first.
void unsubclass(sTooltipState& state, HWND watched) {
    // The tool being removed must already be out of the list, or it would count as a user here. Of
    // two tools on one window, removing the first leaves the wrapper in place.
    const bool stillUsed = std::any_of(state.tools.begin(), state.tools.end(), [watched](const sTool& tool) {
        return (tool.flags & TTF_SUBCLASS) != 0 && tool.watched() == watched;
    });
    const auto found = state.subclassed.find(watched);
    if (stillUsed || found == state.subclassed.end())
        return;
    if (isWindow(watched))
        setWindowProc(watched, found->second);
    state.subclassed.erase(found);
}

// The order matters: hide while the index is still valid, read the watched window before the tool
// is erased, and unsubclass after it.
void removeTool(HWND tooltip, sTooltipState& state, std::size_t index) {
    if (state.shown == index || state.pending == index)
        hide(tooltip, state);
    const HWND watched = state.tools[index].watched();
    state.tools.erase(state.tools.begin() + static_cast<std::ptrdiff_t>(index));
    unsubclass(state, watched);
    // Erasing moves later tools down by one: with tool 2 shown, removing tool 0 makes it tool 1.
    const auto shiftDown = [index](std::optional<std::size_t>& at) {
        if (at && *at > index)
            --*at;
    };
    shiftDown(state.shown);
    shiftDown(state.pending);
}

// Draws the window text that show has set, inside the same padding that was added to its size.
void paint(HWND tooltip, HDC dc) {
    RECT client = clientRect(tooltip);
    fillRect(dc, client, getSysColorBrush(COLOR_INFOBK));
    frameRect(dc, client, getSysColorBrush(COLOR_INFOTEXT));
    setBkMode(dc, TRANSPARENT);
    setTextColor(dc, getSysColor(COLOR_INFOTEXT));
    const bool noPrefix = (static_cast<DWORD>(getWindowLongPtr(tooltip, GWL_STYLE)) & TTS_NOPREFIX) != 0;
    RECT text{client.left + padding, client.top + padding, client.right - padding, client.bottom - padding};
    drawText(dc, getWindowText(tooltip), text, DT_WORDBREAK | (noPrefix ? DT_NOPREFIX : 0u));
}

}  // namespace

LRESULT tooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the state is fetched, as this is the last message a window gets and its state
    // has to go with it.
    if (message == WM_NCDESTROY) {
        statesOf<sTooltipState>().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sTooltipState& state = statesOf<sTooltipState>().get(hwnd);
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    switch (message) {
    case TTM_ADDTOOLW: {
        if (info == nullptr || findTool(state, info))
            return 0;
        // The text is copied, so the caller's buffer is needed only during the call. A null text
        // becomes an empty one.
        sTool tool{info->hwnd, info->uId, info->uFlags, info->rect, info->lpszText != nullptr ? info->lpszText : u""};
        if ((tool.flags & TTF_SUBCLASS) != 0)
            subclass(hwnd, state, tool.watched());
        state.tools.push_back(std::move(tool));
        return 1;
    }
    case TTM_DELTOOLW:
        if (const auto index = findTool(state, info))
            removeTool(hwnd, state, *index);
        return 0;
    case TTM_UPDATETIPTEXTW:
        if (const auto index = findTool(state, info)) {
            state.tools[*index].text = info->lpszText != nullptr ? info->lpszText : u"";
            // A visible tip is shown anew to fit the new text, which also moves it to the mouse's
            // present place.
            if (state.shown == index)
                show(hwnd, state, *index);
        }
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int old = state.maxWidth;
        state.maxWidth = static_cast<int>(lParam);
        return old;
    }
    case WM_TIMER:
        if (wParam != showTimer)
            return defWindowProc(hwnd, message, wParam, lParam);
        // Window timers repeat until killed, and one firing is enough.
        killTimer(hwnd, showTimer);
        if (const auto pending = state.pending) {
            state.pending.reset();
            show(hwnd, state, *pending);
        }
        return 0;
    case WM_NCHITTEST:
        // The tip lies over the tool; the mouse belongs to what is under it.
        return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DESTROY:
        // The tools must be cleared first. unsubclass keeps a window that a tool still uses, so
        // the loop below would otherwise never empty the map.
        state.tools.clear();
        while (!state.subclassed.empty())
            unsubclass(state, state.subclassed.begin()->first);
        return 0;
    case WM_PAINT:
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, dc); });
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
