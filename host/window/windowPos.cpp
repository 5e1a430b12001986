/*
 * Places, sizes, stacks, shows and hides windows, and converts between screen and client
 * coordinates. Moves, show commands, placements and deferred batches go through setWindowPos,
 * which updates the window under the message system's lock and sends its messages with that lock
 * released. Showing or restoring edits the style bits first, because setWindowPos reads them to
 * decide whether the new rectangle is also the normal one. A top-level window's rectangle is in
 * screen coordinates and a child's in its parent's client coordinates, which the hit tests rely
 * on.
 */
#include "host/window/windowPos.h"

#include "host/window/menuDisplay.h"

#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/windowGeometry.h"
#include "host/window/detail/activation.h"
#include "host/window/focus.h"
#include "host/window/monitors.h"
#include "host/window/paint.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <vector>

namespace host {

using detail::messageSystem;
using detail::sWindow;

namespace {

// Where a minimised window waits, and its size there.
constexpr POINT kMinimizedPosition{-32000, -32000};
constexpr SIZE kMinimizedSize{160, 28};

// Moves a window within its siblings, a list that runs from front to back. The caller holds the
// system lock. Only top-level windows gain or lose the topmost bit; for a child, HWND_TOPMOST and
// HWND_NOTOPMOST both just mean the front.
void applyZOrder(detail::cMessageSystem& system, sWindow& window, HWND insertAfter) {
    auto& siblings = window.parent != nullptr ? system.findWindow(window.parent)->children : system.topLevels();
    if (insertAfter == window.handle)
        return;
    const bool topLevel = window.parent == nullptr;
    // The handle comes out before it goes in again, so it is never listed twice. Moving A behind C
    // in A, B, C first leaves B, C and then gives B, C, A.
    std::erase(siblings, window.handle);
    if (insertAfter == HWND_TOP) {
        siblings.insert(siblings.begin(), window.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        if (topLevel)
            window.exStyle &= ~WS_EX_TOPMOST;
        siblings.push_back(window.handle);
    } else if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (topLevel) {
            if (insertAfter == HWND_TOPMOST)
                window.exStyle |= WS_EX_TOPMOST;
            else
                window.exStyle &= ~WS_EX_TOPMOST;
        }
        siblings.insert(siblings.begin(), window.handle);
    } else {
        const auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
        // An anchor that is not among the siblings puts the window at the front.
        siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, window.handle);
    }
    // The topmost bit may have changed above, so the top-level list is put in order again after
    // the insertion.
    if (topLevel)
        system.orderTopLevels();
}

// The rectangle a maximised window fills: its monitor's work area with the
// frame outside it (a child fills its parent's client area).
RECT maximizedRect(detail::cMessageSystem& system, const sWindow& window) {
    if (window.parent != nullptr) {
        const auto* parent = system.findWindow(window.parent);
        return RECT{0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
    }
    const RECT work = detail::monitorOfRect(system, window.normalRect).work;
    RECT frame = detail::frameInsetsOf(system, window);
    return RECT{work.left - frame.left, work.top - frame.left, work.right + frame.right, work.bottom + frame.bottom};
}

}  // namespace

// Computes a * b / c in 64 bits, rounded to nearest with halves going away from zero. It works on
// magnitudes and puts the sign back at the end: 7 * 3 / 2 becomes (21 + 1) / 2 = 11, and -7 * 3 /
// 2 becomes -11. A zero divisor or a result outside 32 bits gives -1, which callers can't tell
// from a true result of -1.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0)
        return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const auto magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const auto divisor = static_cast<std::uint64_t>(c < 0 ? -static_cast<std::int64_t>(c) : c);
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    const std::int64_t result = negative ? -static_cast<std::int64_t>(rounded) : static_cast<std::int64_t>(rounded);
    if (result > std::numeric_limits<std::int32_t>::max() || result < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(result);
}

// Runs in a fixed order: fill in what the flags leave out, let the window amend the request, store
// the result, recalculate and repaint, then report the change and settle activation. It returns
// false only when the window doesn't exist at the start or is gone after WM_WINDOWPOSCHANGING.
bool setWindowPos(HWND hwnd, HWND insertAfter, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy,
                  UINT flags) {
    auto& system = messageSystem();
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    {
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return false;
        if (window->messageOnly)
            pos.flags |= SWP_NOZORDER | SWP_NOACTIVATE;
        // Coordinates that the flags say to ignore are replaced by the current ones, so the
        // handler of WM_WINDOWPOSCHANGING sees a complete rectangle and the code below can use pos
        // without checking the flags again.
        if ((pos.flags & SWP_NOMOVE) != 0) {
            pos.x = window->rect.left;
            pos.y = window->rect.top;
        }
        if ((pos.flags & SWP_NOSIZE) != 0) {
            pos.cx = window->rect.right - window->rect.left;
            pos.cy = window->rect.bottom - window->rect.top;
        }
    }
    // The message carries a pointer to pos, so what the handler writes there is what gets applied.
    // The lock is released by now, and as the handler may destroy the window, it is looked up
    // afresh afterwards.
    if ((pos.flags & SWP_NOSENDCHANGING) == 0)
        detail::send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

    RECT oldRect;
    bool shown = false;
    bool hidden = false;
    bool topLevel = false;
    HWND parent = nullptr;
    UINT oldDpi = 0;
    UINT newDpi = 0;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return false;
        oldRect = window->rect;
        parent = window->parent;
        topLevel = parent == nullptr && !window->messageOnly;
        // Negative sizes count as zero, so the right and bottom edges never lie before the left
        // and top.
        const RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
        // A request that changes nothing gets the matching flag, which spares the later steps.
        // Moving a window without changing its size sets SWP_NOSIZE here, so its client area isn't
        // recalculated or repainted for that.
        if (newRect.left == oldRect.left && newRect.top == oldRect.top)
            pos.flags |= SWP_NOMOVE;
        if (newRect.right - newRect.left == oldRect.right - oldRect.left &&
            newRect.bottom - newRect.top == oldRect.bottom - oldRect.top)
            pos.flags |= SWP_NOSIZE;
        window->rect = newRect;
        // The normal rectangle follows only while the window is neither minimised nor maximised.
        // Otherwise the minimised or maximised rectangle would overwrite the place that a restore
        // returns to.
        if ((window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0)
            window->normalRect = newRect;
        if ((pos.flags & SWP_NOZORDER) == 0)
            applyZOrder(system, *window, pos.hwndInsertAfter);
        const bool wasVisible = (window->style & WS_VISIBLE) != 0;
        if ((pos.flags & SWP_SHOWWINDOW) != 0 && !window->messageOnly)
            window->style |= WS_VISIBLE;
        if ((pos.flags & SWP_HIDEWINDOW) != 0)
            window->style &= ~WS_VISIBLE;
        shown = !wasVisible && (window->style & WS_VISIBLE) != 0;
        hidden = wasVisible && (window->style & WS_VISIBLE) == 0;
        // The masked comparison fails to match when the size changed or SWP_FRAMECHANGED is set,
        // so a menu bar is marked for repainting after either, or when the window has just
        // appeared. A plain move leaves it alone.
        if (window->menuBar && (shown || (pos.flags & (SWP_NOSIZE | SWP_FRAMECHANGED)) != SWP_NOSIZE))
            window->frameDirty = true;
        oldDpi = window->dpi;
        // Only a top-level window takes the DPI of the place it lands on; a child keeps its own
        // here. The whole tree is switched under the lock, so the messages below already find the
        // new value.
        newDpi = topLevel ? detail::dpiOfRect(system, newRect) : oldDpi;
        if (newDpi != oldDpi)
            detail::setDpiOfTree(system, hwnd, newDpi);
    }
    const bool sized = (pos.flags & SWP_NOSIZE) == 0;
    const bool moved = (pos.flags & SWP_NOMOVE) == 0;
    if (sized || (pos.flags & SWP_FRAMECHANGED) != 0)
        detail::recalcClientArea(hwnd, &pos);
    // A changed frame is painted again at once.
    if ((pos.flags & SWP_FRAMECHANGED) != 0 && (pos.flags & SWP_NOREDRAW) == 0 && isWindowVisible(hwnd))
        detail::send(hwnd, WM_NCPAINT, 1, 0);
    if ((pos.flags & SWP_NOREDRAW) == 0) {
        if (sized || shown || (pos.flags & SWP_FRAMECHANGED) != 0)
            redrawWindow(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        // What the child uncovered belongs to the parent. The old rectangle can be passed on
        // unchanged because a child's rectangle is already in the parent's client coordinates.
        if (parent != nullptr && (hidden || ((moved || sized) && isWindowVisible(hwnd))))
            invalidateRect(parent, &oldRect, true);
    }
    detail::send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));

    // The window isn't resized here: the message only suggests a rectangle that keeps the top left
    // corner and scales the size. Going from 96 to 144 DPI, a width of 800 becomes mulDiv(800,
    // 144, 96) = 1200. Both words of wParam hold the new DPI.
    if (newDpi != oldDpi) {
        RECT suggested;
        (void)getWindowRect(hwnd, suggested);
        const auto scale = [&](std::int32_t length) {
            return mulDiv(length, static_cast<std::int32_t>(newDpi), static_cast<std::int32_t>(oldDpi));
        };
        suggested.right = suggested.left + scale(suggested.right - suggested.left);
        suggested.bottom = suggested.top + scale(suggested.bottom - suggested.top);
        detail::send(hwnd, WM_DPICHANGED, (static_cast<WPARAM>(newDpi) << 16) | newDpi,
                     reinterpret_cast<LPARAM>(&suggested));
    }
    // Hiding the active window passes activation to another one. The successor is picked under the
    // lock, but setActiveWindow is called after its release.
    if (hidden && topLevel && getActiveWindow() == hwnd) {
        HWND next;
        {
            std::lock_guard held(system.lock);
            next = detail::nextToActivate(system, hwnd);
        }
        setActiveWindow(next);
    } else if (topLevel && (pos.flags & SWP_NOACTIVATE) == 0 && isWindowVisible(hwnd)) {
        setActiveWindow(hwnd);
    }
    return true;
}

bool moveWindow(HWND hwnd, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, bool repaint) {
    return setWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

// Turns a show command into style bits, a target rectangle and flags for setWindowPos, and returns
// whether the window was visible before, not whether the call worked. Unknown and message-only
// windows give false. Commands without a case of their own show and activate the window where it
// is.
bool showWindow(HWND hwnd, int command) {
    auto& system = messageSystem();
    bool wasVisible = false;
    bool show = true;
    bool activate = true;
    RECT target;
    bool stateChanged = false;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr || window->messageOnly)
            return false;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        target = window->rect;
        const bool minimized = (window->style & WS_MINIMIZE) != 0;
        const bool maximized = (window->style & WS_MAXIMIZE) != 0;
        switch (command) {
        case SW_HIDE:
            show = false;
            activate = false;
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
        case SW_SHOWNOACTIVATE:
            activate = command != SW_SHOWNOACTIVATE;
            // The bits are cleared before setWindowPos runs, so it takes the restored rectangle as
            // the normal one again. A window in neither state keeps its current rectangle.
            if (minimized || maximized) {
                window->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                target = window->normalRect;
                stateChanged = true;
            }
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            activate = command == SW_SHOWMINIMIZED;
            // Setting the minimised bit first keeps setWindowPos from storing the waiting position
            // as the normal rectangle. A window that is already minimised is left where it is.
            if (!minimized) {
                window->style = (window->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
                window->minPosition = kMinimizedPosition;
                target = RECT{kMinimizedPosition.x, kMinimizedPosition.y, kMinimizedPosition.x + kMinimizedSize.cx,
                              kMinimizedPosition.y + kMinimizedSize.cy};
                stateChanged = true;
            }
            break;
        case SW_SHOWMAXIMIZED:
            if (!maximized) {
                window->style = (window->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
                target = maximizedRect(system, *window);
                window->maxPosition = POINT{target.left, target.top};
                stateChanged = true;
            }
            break;
        case SW_SHOWNA:
            activate = false;
            break;
        default:
            break;
        }
        // A child is never activated by being shown, whatever the command.
        if (window->parent != nullptr)
            activate = false;
    }
    if (show != wasVisible)
        detail::send(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
    UINT flags = SWP_NOZORDER | (activate ? 0u : SWP_NOACTIVATE) | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    // Without a change of state, the flags hold position and size, so SW_HIDE or SW_SHOWNA touches
    // only visibility and perhaps activation. A change of state also forces the frame and client
    // area to be worked out again.
    if (stateChanged)
        flags |= SWP_FRAMECHANGED;
    else
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    setWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                 flags);
    // SW_MINIMIZE leaves the window visible in style, so the hand-over for hidden windows in
    // setWindowPos doesn't apply and activation is passed on here. SW_SHOWMINIMIZED keeps the
    // window active, and SW_SHOWMINNOACTIVE leaves activation as it was.
    if (command == SW_MINIMIZE && getActiveWindow() == hwnd) {
        HWND next;
        {
            std::lock_guard held(system.lock);
            next = detail::nextToActivate(system, hwnd);
        }
        setActiveWindow(next);
    }
    return wasVisible;
}

bool isWindowVisible(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.isVisibleWindow(hwnd);
}

bool isIconic(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0;
}

bool isZoomed(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr && (window->style & WS_MAXIMIZE) != 0;
}

bool getWindowPlacement(HWND hwnd, WINDOWPLACEMENT& placement) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return false;
    placement.flags = 0;
    placement.showCmd = (window->style & WS_MINIMIZE) != 0   ? SW_SHOWMINIMIZED
                        : (window->style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED
                                                             : SW_SHOWNORMAL;
    placement.ptMinPosition = window->minPosition;
    placement.ptMaxPosition = window->maxPosition;
    placement.rcNormalPosition = window->normalRect;
    return true;
}

// Stores the normal rectangle first, then applies the show command. A minimised or maximised
// window doesn't move to the new rectangle until it is restored, which showWindow does at once if
// showCmd is SW_SHOWNORMAL; a window in neither state moves straight away.
bool setWindowPlacement(HWND hwnd, const WINDOWPLACEMENT& placement) {
    auto& system = messageSystem();
    bool restored = false;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return false;
        window->normalRect = placement.rcNormalPosition;
        restored = (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0;
    }
    const RECT& normal = placement.rcNormalPosition;
    if (restored)
        setWindowPos(hwnd, nullptr, normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    showWindow(hwnd, static_cast<int>(placement.showCmd));
    return true;
}

bool getWindowRect(HWND hwnd, RECT& rect) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if (system.findWindow(hwnd) == nullptr)
        return false;
    rect = system.screenRect(hwnd);
    return true;
}

bool getClientRect(HWND hwnd, RECT& rect) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return false;
    rect = RECT{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    return true;
}

// Grows a client rectangle to the window rectangle around it. Where the frames are native, a
// window that isn't a child gets no insets, yet the menu bar is still added on top. With insets of
// 8 at the sides and bottom and 31 at the top, 0, 0, 800, 600 becomes -8, -31, 808, 608.
bool adjustWindowRectExForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, UINT dpi) {
    bool native = false;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        native = system.nativeFrames && (style & WS_CHILD) == 0;
    }
    RECT insets = native ? RECT{} : detail::frameInsets(style, exStyle, dpi);
    if (menu && (style & WS_CHILD) == 0)
        insets.top += menuBarHeight(dpi);
    rect = RECT{rect.left - insets.left, rect.top - insets.top, rect.right + insets.right, rect.bottom + insets.bottom};
    return true;
}

bool clientToScreen(HWND hwnd, POINT& point) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if (system.findWindow(hwnd) == nullptr)
        return false;
    const POINT origin = system.clientOrigin(hwnd);
    point.x += origin.x;
    point.y += origin.y;
    return true;
}

bool screenToClient(HWND hwnd, POINT& point) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if (system.findWindow(hwnd) == nullptr)
        return false;
    const POINT origin = system.clientOrigin(hwnd);
    point.x -= origin.x;
    point.y -= origin.y;
    return true;
}

// Shifts the points by the difference of the two client origins, where null stands for the screen.
// From origin (100, 50) to origin (30, 20), the shift is (70, 30) and point (5, 5) becomes (75,
// 35). The shift is returned with x in the low word and y in the high one. An unknown window gives
// 0 and leaves the points alone, but so does a shift of zero.
std::int32_t mapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if ((from != nullptr && system.findWindow(from) == nullptr) || (to != nullptr && system.findWindow(to) == nullptr))
        return 0;
    const POINT fromOrigin = from != nullptr ? system.clientOrigin(from) : POINT{};
    const POINT toOrigin = to != nullptr ? system.clientOrigin(to) : POINT{};
    const std::int32_t dx = fromOrigin.x - toOrigin.x;
    const std::int32_t dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(makeLParam(dx, dy)));
}

// Finds the first visible top-level window under the point, then descends through children for as
// long as the point lies in a client area. The caller holds the system lock, and windows in
// skipped are looked through as if absent.
HWND detail::windowAt(cMessageSystem& system, POINT screenPoint, const std::vector<HWND>& skipped) {
    const auto absent = [&](HWND hwnd) { return std::find(skipped.begin(), skipped.end(), hwnd) != skipped.end(); };
    HWND hit = nullptr;
    for (const HWND top : system.topLevels()) {
        const auto* window = system.findWindow(top);
        if ((window->style & WS_VISIBLE) != 0 && !absent(top) && ptInRect(window->rect, screenPoint)) {
            hit = top;
            break;
        }
    }
    while (hit != nullptr) {
        const auto* window = system.findWindow(hit);
        const POINT origin = system.clientOrigin(hit);
        const POINT local{screenPoint.x - origin.x, screenPoint.y - origin.y};
        const RECT client{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
        // A point on the frame belongs to this window itself, since children lie within the client
        // area.
        if (!ptInRect(client, local))
            break;
        HWND deeper = nullptr;
        for (const HWND child : window->children) {
            const auto* candidate = system.findWindow(child);
            // A disabled child is passed over, so the point goes to a sibling behind it or to the
            // parent. Top-level windows are not tested for this and can be hit while disabled.
            if ((candidate->style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE && !absent(child) &&
                ptInRect(candidate->rect, local)) {
                deeper = child;
                break;
            }
        }
        if (deeper == nullptr)
            break;
        hit = deeper;
    }
    return hit;
}

HWND windowFromPoint(POINT screenPoint) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return detail::windowAt(system, screenPoint, {});
}

HWND childWindowFromPoint(HWND parent, POINT clientPoint) {
    return childWindowFromPointEx(parent, clientPoint, CWP_ALL);
}

// Looks at direct children only, front to back, and returns the first one that contains the point
// and isn't ruled out by the flags. A point in the client area but on no child gives the parent
// itself; one outside gives null.
HWND childWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(parent);
    if (window == nullptr)
        return nullptr;
    const RECT client{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    if (!ptInRect(client, clientPoint))
        return nullptr;
    for (const HWND child : window->children) {
        const auto* candidate = system.findWindow(child);
        if (((flags & CWP_SKIPINVISIBLE) != 0 && (candidate->style & WS_VISIBLE) == 0) ||
            ((flags & CWP_SKIPDISABLED) != 0 && (candidate->style & WS_DISABLED) != 0) ||
            ((flags & CWP_SKIPTRANSPARENT) != 0 && (candidate->exStyle & WS_EX_TRANSPARENT) != 0))
            continue;
        if (ptInRect(candidate->rect, clientPoint))
            return child;
    }
    return parent;
}

struct sDeferredWindowPositions {
    std::vector<WINDOWPOS> moves;
};

// The count only reserves room: a batch may grow past it, and a negative count is taken as zero.
HDWP beginDeferWindowPos(int expectedCount) {
    auto batch = std::make_shared<sDeferredWindowPositions>();
    batch->moves.reserve(static_cast<std::size_t>(std::max(expectedCount, 0)));
    return batch;
}

// Only records the move; nothing happens on screen until endDeferWindowPos. An unknown window
// gives null and adds nothing, and a caller that passes this null on gets null again and finally
// false from endDeferWindowPos.
HDWP deferWindowPos(HDWP batch, HWND hwnd, HWND insertAfter, std::int32_t x, std::int32_t y, std::int32_t cx,
                    std::int32_t cy, UINT flags) {
    if (!batch || !isWindow(hwnd))
        return nullptr;
    batch->moves.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
    return batch;
}

bool endDeferWindowPos(HDWP batch) {
    if (!batch)
        return false;
    bool allMoved = true;
    // Moves run one by one in the order they were added, each with its own messages. The call
    // stands to the left of && so that a failed move doesn't keep the later ones from being tried.
    for (const WINDOWPOS& move : batch->moves)
        allMoved = setWindowPos(move.hwnd, move.hwndInsertAfter, move.x, move.y, move.cx, move.cy, move.flags) &&
                   allMoved;
    return allMoved;
}

}  // namespace host
