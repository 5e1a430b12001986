#include "host/gdi/controls/detail/controlProcs.h"
#include "host/gdi/gdi.h"
#include "host/gdi/controls/standardControls.h"
#include "host/gdi/windowDC.h"

#include "host/window/focus.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace host::detail {
namespace {

// What a new edit control accepts before EM_LIMITTEXT, and what a limit of 0 means.
constexpr std::size_t defaultLimit = 0x7FFE;
constexpr std::size_t largestLimit = 0x7FFFFFFE;
constexpr char16_t passwordChar = u'\u25CF';
constexpr int margin = 2;

struct sEditState {
    std::u16string text;
    std::size_t anchor = 0;  // the fixed end of the selection
    std::size_t caret = 0;   // the moving end, where the caret stands
    std::size_t limit = defaultLimit;
    std::u16string undoText;
    bool canUndo = false;
    bool selecting = false;  // the left button went down on it and it holds the capture
    bool focused = false;
    int scroll = 0;          // pixels of text hidden at the left
    HFONT font = nullptr;    // WM_SETFONT's; owned by the sender, null for the DC's default

    std::size_t selStart() const { return std::min(anchor, caret); }
    std::size_t selEnd() const { return std::max(anchor, caret); }
};

// Keeps the control's font selected into a DC while text is measured or
// drawn with it, and puts the DC's own font back afterwards. A font the
// sender has deleted already is not selected: the DC's font stays.
class cFontSelection {
public:
    cFontSelection(HDC dc, HFONT font) : mDc(dc), mPrevious(font != nullptr ? selectObject(dc, font) : nullptr) {}
    ~cFontSelection() {
        if (mPrevious != nullptr)
            selectObject(mDc, mPrevious);
    }
    cFontSelection(const cFontSelection&) = delete;
    cFontSelection& operator=(const cFontSelection&) = delete;

private:
    HDC mDc;
    HGDIOBJ mPrevious;
};

// The control's own DC with its font selected, released when it goes.
class cMeasuringDC {
public:
    cMeasuringDC(HWND hwnd, HFONT font) : mHwnd(hwnd), mDc(getDC(hwnd)) {
        if (mDc != nullptr)
            mSelection.emplace(mDc, font);
    }
    ~cMeasuringDC() {
        mSelection.reset();
        if (mDc != nullptr)
            releaseDC(mHwnd, mDc);
    }
    cMeasuringDC(const cMeasuringDC&) = delete;
    cMeasuringDC& operator=(const cMeasuringDC&) = delete;

    HDC get() const { return mDc; }

private:
    HWND mHwnd;
    HDC mDc;
    std::optional<cFontSelection> mSelection;
};

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)); }

// What is shown: a password shows one mark per character.
std::u16string shownText(HWND hwnd, const sEditState& state) {
    if ((styleOf(hwnd) & ES_PASSWORD) != 0)
        return std::u16string(state.text.size(), passwordChar);
    return state.text;
}

int textWidth(HDC dc, std::u16string_view text) {
    SIZE size;
    if (text.empty() || !getTextExtentPoint32(dc, text, size))
        return 0;
    return size.cx;
}

// Where the text starts in client coordinates, after alignment and scrolling.
int textOrigin(HWND hwnd, const sEditState& state, HDC dc, const std::u16string& shown) {
    const RECT client = clientRect(hwnd);
    const DWORD style = styleOf(hwnd);
    const int room = client.right - client.left - 2 * margin;
    const int width = textWidth(dc, shown);
    if ((style & ES_RIGHT) != 0 && width < room)
        return client.left + margin + room - width;
    if ((style & ES_CENTER) != 0 && width < room)
        return client.left + margin + (room - width) / 2;
    return client.left + margin - state.scroll;
}

// Keeps the caret inside the visible part of the text.
void scrollToCaret(HWND hwnd, sEditState& state) {
    const cMeasuringDC measuring(hwnd, state.font);
    const HDC dc = measuring.get();
    if (dc == nullptr)
        return;
    const RECT client = clientRect(hwnd);
    const std::u16string shown = shownText(hwnd, state);
    const int room = std::max(0, static_cast<int>(client.right - client.left) - 2 * margin);
    const int caretX = textWidth(dc, std::u16string_view(shown).substr(0, state.caret));
    if (caretX < state.scroll)
        state.scroll = caretX;
    else if (caretX > state.scroll + room)
        state.scroll = caretX - room;
    state.scroll = std::max(0, std::min(state.scroll, std::max(0, textWidth(dc, shown) - room)));
}

void changed(HWND hwnd, sEditState& state) {
    // The window system keeps the text too, so getWindowText sees what was typed.
    defWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(state.text.c_str()));
    scrollToCaret(hwnd, state);
    invalidateRect(hwnd, nullptr, true);
    notifyParent(hwnd, EN_CHANGE);
}

void select(HWND hwnd, sEditState& state, std::size_t anchor, std::size_t caret) {
    state.anchor = std::min(anchor, state.text.size());
    state.caret = std::min(caret, state.text.size());
    scrollToCaret(hwnd, state);
    invalidateRect(hwnd, nullptr, true);
}

// Replaces the selection, cut to what the limit leaves room for. Answers
// false when nothing changed.
bool replaceSelection(HWND hwnd, sEditState& state, std::u16string_view insert, bool undoable) {
    const std::size_t start = state.selStart();
    const std::size_t end = state.selEnd();
    const std::size_t kept = state.text.size() - (end - start);
    const std::size_t room = state.limit > kept ? state.limit - kept : 0;
    insert = insert.substr(0, std::min(insert.size(), room));
    if (insert.empty() && start == end)
        return false;
    if (undoable) {
        state.undoText = state.text;
        state.canUndo = true;
    }
    state.text.replace(start, end - start, insert);
    state.anchor = state.caret = start + insert.size();
    changed(hwnd, state);
    return true;
}

std::size_t characterAt(HWND hwnd, const sEditState& state, int x) {
    const cMeasuringDC measuring(hwnd, state.font);
    const HDC dc = measuring.get();
    if (dc == nullptr)
        return 0;
    const std::u16string shown = shownText(hwnd, state);
    const int origin = textOrigin(hwnd, state, dc, shown);
    std::size_t best = 0;
    int bestDistance = std::abs(x - origin);
    for (std::size_t i = 1; i <= shown.size(); ++i) {
        const int distance = std::abs(x - origin - textWidth(dc, std::u16string_view(shown).substr(0, i)));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void paint(HWND hwnd, const sEditState& state, HDC dc) {
    const RECT client = clientRect(hwnd);
    const DWORD style = styleOf(hwnd);
    const bool enabled = isWindowEnabled(hwnd);
    setTextColor(dc, getSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    setBkMode(dc, TRANSPARENT);
    // The parent may choose the colours: it sets them on the DC and answers a brush.
    HBRUSH background = getSysColorBrush(COLOR_WINDOW);
    if (const HWND parent = getParent(hwnd)) {
        const UINT ask = (style & ES_READONLY) != 0 || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
        if (const LRESULT answer = sendMessage(parent, ask, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)))
            background = reinterpret_cast<HBRUSH>(answer);
    }
    fillRect(dc, client, background);
    const cFontSelection selection(dc, state.font);
    const std::u16string shown = shownText(hwnd, state);
    const std::u16string_view view = shown;
    const int origin = textOrigin(hwnd, state, dc, shown);
    TEXTMETRICW metrics;
    const int lineHeight = getTextMetrics(dc, metrics) ? metrics.tmHeight : 0;
    const int top = client.top + std::max(0, static_cast<int>(client.bottom - client.top) - lineHeight) / 2;
    textOut(dc, origin, top, view);
    if (state.focused && state.selStart() != state.selEnd()) {
        const int left = origin + textWidth(dc, view.substr(0, state.selStart()));
        const std::u16string_view selected = view.substr(state.selStart(), state.selEnd() - state.selStart());
        fillRect(dc, RECT{left, top, left + textWidth(dc, selected), top + lineHeight},
                 getSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF oldColour = setTextColor(dc, getSysColor(COLOR_HIGHLIGHTTEXT));
        textOut(dc, left, top, selected);
        setTextColor(dc, oldColour);
    }
    if (state.focused) {
        const int x = origin + textWidth(dc, view.substr(0, state.caret));
        fillRect(dc, RECT{x, top, x + 1, top + lineHeight}, getSysColorBrush(COLOR_WINDOWTEXT));
    }
}

bool isReadOnly(HWND hwnd) { return (styleOf(hwnd) & ES_READONLY) != 0; }

void keyDown(HWND hwnd, sEditState& state, int key) {
    const bool shift = getKeyState(VK_SHIFT) < 0;
    const auto moveTo = [&](std::size_t caret) { select(hwnd, state, shift ? state.anchor : caret, caret); };
    switch (key) {
    case VK_LEFT:
        if (!shift && state.anchor != state.caret)
            moveTo(state.selStart());
        else
            moveTo(state.caret > 0 ? state.caret - 1 : 0);
        break;
    case VK_RIGHT:
        if (!shift && state.anchor != state.caret)
            moveTo(state.selEnd());
        else
            moveTo(std::min(state.caret + 1, state.text.size()));
        break;
    case VK_HOME:
        moveTo(0);
        break;
    case VK_END:
        moveTo(state.text.size());
        break;
    case VK_DELETE:
        if (isReadOnly(hwnd))
            break;
        if (state.anchor == state.caret && state.caret < state.text.size())
            state.anchor = state.caret + 1;
        replaceSelection(hwnd, state, u"", true);
        break;
    default:
        break;
    }
}

void character(HWND hwnd, sEditState& state, char16_t unit) {
    constexpr char16_t selectAll = 0x01;  // Ctrl+A
    constexpr char16_t undo = 0x1A;       // Ctrl+Z
    if (unit == selectAll) {
        select(hwnd, state, 0, state.text.size());
        return;
    }
    if (isReadOnly(hwnd))
        return;
    if (unit == undo) {
        sendMessage(hwnd, EM_UNDO, 0, 0);
        return;
    }
    if (unit == VK_BACK) {
        if (state.anchor == state.caret && state.caret > 0)
            state.anchor = state.caret - 1;
        replaceSelection(hwnd, state, u"", true);
        return;
    }
    // A single line takes no line breaks, tabs or other control characters.
    if (unit < 0x20 || unit == 0x7F)
        return;
    replaceSelection(hwnd, state, std::u16string_view(&unit, 1), true);
}

}  // namespace

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        statesOf<sEditState>().drop(hwnd);
        return defWindowProc(hwnd, message, wParam, lParam);
    }
    sEditState& state = statesOf<sEditState>().get(hwnd);
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (create != nullptr && create->lpszName != nullptr)
            state.text = create->lpszName;
        return 0;
    }
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        state.text = text != nullptr ? text : u"";
        state.anchor = state.caret = 0;
        state.scroll = 0;
        state.canUndo = false;
        changed(hwnd, state);
        return 1;
    }
    case WM_CHAR:
        character(hwnd, state, static_cast<char16_t>(wParam));
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, state, static_cast<int>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
        if (message == WM_MOUSEMOVE && !state.selecting)
            return 0;
        if (message == WM_LBUTTONDOWN) {
            setFocus(hwnd);
            setCapture(hwnd);
            state.selecting = true;
        }
        const int x = static_cast<std::int16_t>(loWord(static_cast<std::uintptr_t>(lParam)));
        const std::size_t at = characterAt(hwnd, state, x);
        const bool extend = message == WM_MOUSEMOVE || getKeyState(VK_SHIFT) < 0;
        select(hwnd, state, extend ? state.anchor : at, at);
        return 0;
    }
    case WM_LBUTTONUP:
        if (state.selecting)
            releaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        state.selecting = false;
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state.focused = message == WM_SETFOCUS;
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_ENABLE:
        invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        // The caret's place in pixels changes with the font.
        scrollToCaret(hwnd, state);
        if (loWord(static_cast<std::uintptr_t>(lParam)) != 0)
            invalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case EM_GETSEL: {
        const auto start = static_cast<std::uint32_t>(state.selStart());
        const auto end = static_cast<std::uint32_t>(state.selEnd());
        if (auto* out = reinterpret_cast<std::uint32_t*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<std::uint32_t*>(lParam))
            *out = end;
        return static_cast<LRESULT>(makeWParam(static_cast<std::uint16_t>(std::min<std::uint32_t>(start, 0xFFFF)),
                                               static_cast<std::uint16_t>(std::min<std::uint32_t>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
        // A start of -1 drops the selection; an end of -1 means the end of the text.
        const auto start = static_cast<std::intptr_t>(static_cast<std::int32_t>(wParam));
        const auto end = static_cast<std::intptr_t>(static_cast<std::int32_t>(lParam));
        if (start < 0) {
            select(hwnd, state, state.caret, state.caret);
            return 0;
        }
        const std::size_t size = state.text.size();
        const std::size_t to = end < 0 ? size : static_cast<std::size_t>(end);
        select(hwnd, state, static_cast<std::size_t>(start), to);
        return 0;
    }
    case EM_REPLACESEL: {
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        // Only the user is kept out of a read-only control; the program may still write.
        replaceSelection(hwnd, state, text != nullptr ? std::u16string_view(text) : std::u16string_view(),
                         wParam != 0);
        return 0;
    }
    case EM_LINELENGTH:
        return static_cast<LRESULT>(state.text.size());
    case EM_GETLINE: {
        // The buffer's first unit says how many units it holds; the line is copied without a terminator.
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (buffer == nullptr)
            return 0;
        const std::size_t count = std::min<std::size_t>(buffer[0], state.text.size());
        std::memcpy(buffer, state.text.data(), count * sizeof(char16_t));
        return static_cast<LRESULT>(count);
    }
    case EM_LIMITTEXT:
        state.limit = wParam == 0 ? largestLimit : static_cast<std::size_t>(wParam);
        return 0;
    case EM_CANUNDO:
        return state.canUndo ? 1 : 0;
    case EM_UNDO: {
        if (!state.canUndo)
            return 0;
        std::swap(state.text, state.undoText);
        state.anchor = state.caret = state.text.size();
        changed(hwnd, state);
        return 1;
    }
    case EM_SETREADONLY: {
        const DWORD style = styleOf(hwnd);
        setWindowLongPtr(hwnd, GWL_STYLE, wParam != 0 ? (style | ES_READONLY) : (style & ~ES_READONLY));
        invalidateRect(hwnd, nullptr, true);
        return 1;
    }
    case WM_PAINT:
        return paintControl(hwnd, [&](HDC dc) { paint(hwnd, state, dc); });
    default:
        return defWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace host::detail
