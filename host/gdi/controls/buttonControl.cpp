/*
 * Implements the button window class: push, default, check, radio, group box and owner-drawn kinds
 * share one window procedure. Messages change a per-window sButtonState and invalidate the window;
 * the next WM_PAINT draws from that state and the style bits. Mouse, space bar and BM_CLICK all
 * end in click, which updates the check and then tells the parent. A mouse press runs from button
 * down through capture to WM_CAPTURECHANGED, which clears the pressed look however the capture
 * ends.
 */
#include "host/gdi/controls/detail/controlProcs.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/uxtheme.h"
#include "host/gdi/windowDC.h"

#include "host/window/focus.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

namespace host::detail {
namespace {

// Kept per window by statesOf and dropped at WM_NCDESTROY. pushed and tracking differ: dragging
// off the button clears pushed while tracking stays on, so dragging back presses it again.
struct sButtonState {
    WPARAM check = BST_UNCHECKED;
    bool pushed = false;    // drawn pressed
    bool tracking = false;  // the left button went down on it and it holds the capture
    bool focused = false;
    bool hideFocus = false;  // WM_UPDATEUISTATE set UISF_HIDEFOCUS: no focus rectangle
    HFONT font = nullptr;    // WM_SETFONT's; owned by the sender, null for the DC's default
};

// The kinds are values within the masked bits, not separate flags, so compare the result with ==
// rather than testing bits.
DWORD buttonType(HWND hwnd) { return static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

bool isCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The coordinates are signed 16-bit values, since a captured pointer can be left of or above the
// window: 0xFFFB must read as -5, not 65531. The right and bottom edges lie outside.
bool containsClientPoint(HWND hwnd, LPARAM lParam) {
    const RECT client = clientRect(hwnd);
    const auto x = static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(lParam)));
    const auto y = static_cast<std::int16_t>(hiWord(static_cast<std::uintptr_t>(lParam)));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

// Repaints only on a real change, so the stream of mouse moves during a drag and repeated
// key-downs cost nothing.
void setPushed(HWND hwnd, sButtonState& state, bool pushed) {
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    invalidateRect(hwnd, nullptr, true);
}

// A click as the user makes it: the automatic kinds change their check first,
// so the parent sees the new state in BN_CLICKED.
void click(HWND hwnd, sButtonState& state) {
    // An automatic check box in any state but BST_CHECKED becomes checked. The plain kinds keep
    // their check, leaving it to the owner to send BM_SETCHECK.
    const DWORD type = buttonType(hwnd);
    if (type == BS_AUTOCHECKBOX)
        state.check = state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (type == BS_AUTORADIOBUTTON)
        state.check = BST_CHECKED;
    invalidateRect(hwnd, nullptr, true);
    // Keep this last, with callers returning straight afterwards: a parent that destroys the
    // button in its handler also drops state.
    notifyParent(hwnd, BN_CLICKED);
}

void drawLabel(HDC dc, HWND hwnd, RECT rect, UINT format) {
    drawText(dc, getWindowText(hwnd), rect, format | DT_SINGLELINE | DT_VCENTER);
}

// Check boxes, radio buttons and group boxes let the parent choose their
// colours, as static text does: it sets them on the DC and answers the
// background brush (0: the face colour).
void fillStaticBackground(HWND hwnd, HDC dc, const RECT& client) {
    // The face brush stays in use when there is no parent or the parent answers 0.
    HBRUSH background = getSysColorBrush(COLOR_BTNFACE);
    if (const HWND parent = getParent(hwnd))
        if (const LRESULT answer =
                sendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)))
            background = reinterpret_cast<HBRUSH>(answer);
    fillRect(dc, client, background);
}

// A push button given a theme of its own ("DarkMode_Explorer") is drawn by
// the theme's button class, through the theme table; false when the window
// has no such class.
bool paintThemedPushButton(HWND hwnd, const sButtonState& state, HDC dc, const RECT& client) {
    const HTHEME theme = openThemeData(hwnd, u"Button");
    if (theme == nullptr)
        return false;
    constexpr int pushButtonPart = 1;
    // Disabled takes precedence over pushed: a button disabled while pressed uses 4, not 3.
    const int stateId = !isWindowEnabled(hwnd) ? 4 : state.pushed ? 3 : 1;
    themeFunctions().drawThemeBackground(theme, dc, pushButtonPart, stateId, &client, nullptr);
    themeFunctions().drawThemeText(theme, dc, pushButtonPart, stateId, getWindowText(hwnd),
                                   DT_CENTER | DT_SINGLELINE | DT_VCENTER, 0, &client);
    closeThemeData(theme);
    if (state.focused)
        drawFocusRect(dc, RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
    return true;
}

// The order of the branches matters. Owner-drawn buttons leave before anything is filled, group
// boxes and check kinds return after their own drawing, and so the theme and the classic frame
// apply just to what remains, the push buttons.
void paint(HWND hwnd, const sButtonState& state, HDC dc, const RECT& client) {
    const DWORD type = buttonType(hwnd);
    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT item;
        item.CtlID = static_cast<UINT>(getWindowLongPtr(hwnd, GWLP_ID));
        // The flags combine, so a pressed button with the focus reports ODS_SELECTED | ODS_FOCUS.
        item.itemState = (state.pushed ? ODS_SELECTED : 0u) | (state.focused ? ODS_FOCUS : 0u) |
                         (isWindowEnabled(hwnd) ? 0u : ODS_DISABLED) | (state.hideFocus ? ODS_NOFOCUSRECT : 0u);
        item.hwndItem = hwnd;
        item.hDC = dc;
        item.rcItem = client;
        // The owner draws with the control's font in the DC.
        if (state.font)
            selectObject(dc, state.font);
        if (const HWND parent = getParent(hwnd))
            sendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    if (state.font)
        selectObject(dc, state.font);
    // Keeps the text from painting a background box over what was filled beneath it.
    setBkMode(dc, TRANSPARENT);
    setTextColor(dc, getSysColor(isWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // Must follow the default text colour above, so that colours the parent sets while answering
    // WM_CTLCOLORSTATIC are the ones the label uses.
    if (type == BS_GROUPBOX || isCheckType(type))
        fillStaticBackground(hwnd, dc, client);
    if (type == BS_GROUPBOX) {
        frameRect(dc, RECT{client.left, client.top + 6, client.right, client.bottom}, getSysColorBrush(COLOR_BTNSHADOW));
        drawLabel(dc, hwnd, RECT{client.left + 8, client.top, client.right - 8, client.top + 12}, DT_LEFT);
        return;
    }
    if (isCheckType(type)) {
        // For a client height of 20, middle is 10 and the box runs from 4 to 17, 13 pixels each
        // way; the check mark, inset by 3, is 7 by 7.
        const int middle = (client.top + client.bottom) / 2;
        const RECT box{client.left, middle - 6, client.left + 13, middle + 7};
        fillRect(dc, box, getSysColorBrush(state.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
        frameRect(dc, box, getSysColorBrush(COLOR_WINDOWTEXT));
        if (state.check == BST_CHECKED)
            fillRect(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3},
                     getSysColorBrush(COLOR_WINDOWTEXT));
        drawLabel(dc, hwnd, RECT{box.right + 4, client.top, client.right, client.bottom}, DT_LEFT);
        return;
    }
    if (windowThemeOf(hwnd) && paintThemedPushButton(hwnd, state, dc, client))
        return;
    fillRect(dc, client, getSysColorBrush(state.pushed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    frameRect(dc, client, getSysColorBrush(COLOR_3DDKSHADOW));
    // A second frame one pixel further in gives the default button its thicker border.
    if (type == BS_DEFPUSHBUTTON)
        frameRect(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1},
                  getSysColorBrush(COLOR_3DDKSHADOW));
    drawLabel(dc, hwnd, client, DT_CENTER);
    if (state.focused && !state.hideFocus)
        drawFocusRect(dc, RECT{client.left + 3, client.top + 3, client.right - 3, client.bottom - 3});
}

}  // namespace

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled before the state is fetched, so the entry is dropped without being looked up for a
    // window that is going away.
    if (message == WM_NCDESTROY) {
        statesOf<sButtonState>().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sButtonState& state = statesOf<sButtonState>().get(hwnd);
    switch (message) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click; treating it as a press lets both
    // count.
    case WM_LBUTTONDBLCLK:
        setFocus(hwnd);
        setCapture(hwnd);
        state.tracking = true;
        setPushed(hwnd, state, true);
        return 0;
    case WM_MOUSEMOVE:
        // Without a press begun on the button, moving over it changes nothing.
        if (state.tracking)
            setPushed(hwnd, state, containsClientPoint(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!state.tracking)
            return 0;
        const bool inside = containsClientPoint(hwnd, lParam);
        // The pressed look goes as well, before click runs, so the parent is notified with the
        // button already up.
        releaseCapture();  // WM_CAPTURECHANGED ends the tracking
        if (inside)
            click(hwnd, state);
        return 0;
    }
    // Losing the capture to another window lands here too; the later button-up then finds tracking
    // false and makes no click.
    case WM_CAPTURECHANGED:
        state.tracking = false;
        setPushed(hwnd, state, false);
        return 0;
    case WM_KEYDOWN:
        if (static_cast<int>(wParam) == VK_SPACE)
            setPushed(hwnd, state, true);
        return 0;
    case WM_KEYUP:
        // Clicks only if the button still looks pressed, so a space released after the focus was
        // lost does nothing. While the mouse holds the button, the mouse alone decides.
        if (static_cast<int>(wParam) == VK_SPACE && state.pushed && !state.tracking) {
            setPushed(hwnd, state, false);
            click(hwnd, state);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state.focused = message == WM_SETFOCUS;
        // Cancels a press held by the space bar; one held by the mouse lasts until the capture
        // ends.
        if (!state.focused && !state.tracking)
            setPushed(hwnd, state, false);
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_ENABLE:
    case WM_THEMECHANGED:
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_SETTEXT: {
        // The default handling comes first so that the repaint finds the new text.
        const LRESULT result = defWindowProc(hwnd, message, wParam, lParam);
        invalidateRect(hwnd, nullptr, true);
        return result;
    }
    case BM_CLICK:
        // Clicks without the pressed look, focus or capture; a disabled button ignores it.
        if (isWindowEnabled(hwnd))
            click(hwnd, state);
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(state.check);
    case BM_SETCHECK:
        // Setting the check from code sends the parent no BN_CLICKED, so a parent may do it while
        // handling one.
        state.check = wParam;
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case BM_GETSTATE:
        // The check value shares the result with the two flags: checked (1), pushed (4) and
        // focused (8) give 13.
        return static_cast<LRESULT>(state.check) | (state.pushed ? BST_PUSHED : 0) | (state.focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        setPushed(hwnd, state, wParam != 0);
        return 0;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        // lParam is the sender's request to redraw now; at 0 the new font shows at the next
        // repaint.
        if (lParam != 0)
            invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_UPDATEUISTATE:
        if ((hiWord(wParam) & UISF_HIDEFOCUS) != 0) {
            // The high word names the flags and the low word the action. Actions other than set
            // and clear leave hideFocus as it was.
            const UINT action = loWord(wParam);
            if (action == UIS_SET || action == UIS_CLEAR)
                state.hideFocus = action == UIS_SET;
            invalidateRect(hwnd, nullptr, false);
        }
        return 0;
    case WM_PAINT:
        // A DC in wParam is the caller's (a memory DC it double-buffers
        // with): painted into as it is, no BeginPaint.
        if (const auto dc = reinterpret_cast<HDC>(wParam)) {
            paint(hwnd, state, dc, clientRect(hwnd));
            return 0;
        }
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, state, dc, clientRect(hwnd)); });
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
