/*
 * Makes, looks up, changes and destroys windows, and supplies the default answers to their
 * messages. The shared state is the message system's table of classes and windows, guarded by one
 * lock. The lock is held to read or edit a window and let go before a message is sent or a
 * callback runs, because window procedures call back into these functions; after a send the handle
 * is looked up again, since a handler may have destroyed the window. Creation runs from the table
 * entry through WM_NCCREATE, the client area and WM_CREATE to size, move and show. Destruction
 * takes owned windows first, then the window's own tree.
 */
#include "host/window/windows.h"

#include "host/window/detail/cMessageSystem.h"
#include "host/text/detail/caseFold.h"
#include "host/window/detail/windowGeometry.h"
#include "host/window/detail/activation.h"
#include "host/window/detail/menuTracking.h"
#include "host/window/focus.h"
#include "host/window/menuDisplay.h"
#include "host/window/menus.h"
#include "host/window/paint.h"
#include "host/window/touch.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace host {

using detail::messageSystem;
using detail::sWindow;

namespace {

// The minimised bit is tested first, so a window carrying both bits counts as minimised. The
// caller holds the lock.
WPARAM sizeKind(const sWindow& window) {
    if ((window.style & WS_MINIMIZE) != 0)
        return SIZE_MINIMIZED;
    if ((window.style & WS_MAXIMIZE) != 0)
        return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

// WM_SIZE and WM_MOVE with the client area's size and position.
void sendSizeAndMove(HWND hwnd, bool size, bool move) {
    auto& system = messageSystem();
    // Everything both messages need is copied under the lock, which is then released for the
    // sends. WM_MOVE therefore reports the position read here, even if the WM_SIZE handler has
    // moved the window in between.
    std::unique_lock held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return;
    const WPARAM kind = sizeKind(*window);
    const auto width = window->client.right - window->client.left;
    const auto height = window->client.bottom - window->client.top;
    // The client rectangle is stored relative to the window's corner, so the two are added: a
    // window at x 100 whose client area starts 8 pixels in reports 108. For a child the sum is in
    // its parent's client pixels.
    const POINT origin{window->rect.left + window->client.left, window->rect.top + window->client.top};
    held.unlock();
    if (size)
        detail::send(hwnd, WM_SIZE, kind, makeLParam(width, height));
    if (move)
        detail::send(hwnd, WM_MOVE, 0, makeLParam(origin.x, origin.y));
}

// Destroys the window and its children: WM_DESTROY on the way down,
// WM_NCDESTROY on the way back up, each window forgotten after it.
void destroyTree(HWND hwnd) {
    auto& system = messageSystem();
    // Read once and used for both messages. Windows made by createWindow are quiet: they were
    // never sent creation messages and get no destruction messages either.
    bool quiet = false;
    {
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        quiet = window != nullptr && window->quiet;
    }
    if (!quiet)
        detail::send(hwnd, WM_DESTROY);
    // Copied only after WM_DESTROY, so children the handler destroyed or moved elsewhere are not
    // in it. The copy also keeps the loop steady while each child's destruction changes the tree.
    std::vector<HWND> children;
    {
        std::lock_guard held(system.lock);
        if (const auto* window = system.findWindow(hwnd))
            children = window->children;
    }
    for (const HWND child : children)
        destroyTree(child);
    if (!quiet)
        detail::send(hwnd, WM_NCDESTROY);
    // A window's menu bar and system menu go with it.
    if (const HMENU menu = getMenu(hwnd); menu != nullptr)
        destroyMenu(menu);
    (void)getSystemMenu(hwnd, true);
    // The entry is removed last, so the handle still finds its window during WM_NCDESTROY and
    // while the menus are destroyed.
    std::lock_guard held(system.lock);
    system.removeWindow(hwnd);
}

// Where a top-level window made with CW_USEDEFAULT goes: inside the primary
// monitor's work area, a little in from its corner, three quarters its size.
void placeByDefault(std::int32_t& x, std::int32_t& y, std::int32_t& width, std::int32_t& height, bool topLevel) {
    // The caller holds the lock. The monitor list must not be empty, as its first entry is taken
    // as the primary one.
    auto& system = messageSystem();
    const RECT work = system.monitors.front().work;
    // A default x replaces y as well, and a default width replaces height, whatever the caller
    // passed for them. With a work area of 1920 by 1040 at 0, 0 a top-level window goes to 26, 26
    // and measures 1440 by 780; others get zeros.
    if (x == CW_USEDEFAULT) {
        x = topLevel ? work.left + 26 : 0;
        y = topLevel ? work.top + 26 : 0;
    }
    if (width == CW_USEDEFAULT) {
        width = topLevel ? (work.right - work.left) * 3 / 4 : 0;
        height = topLevel ? (work.bottom - work.top) * 3 / 4 : 0;
    }
}

// Tests from the inside out, and the first match wins: client area, menu bar, sizing edges,
// caption, then border for what remains. The order matters because the areas overlap; the top
// strip of a caption, for instance, must answer as a sizing edge.
LRESULT hitTest(HWND hwnd, POINT screen) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return HTNOWHERE;
    const RECT outer = system.screenRect(hwnd);
    if (!ptInRect(outer, screen))
        return HTNOWHERE;
    const RECT client = offsetRect(window->client, outer.left, outer.top);
    if (ptInRect(client, screen))
        return HTCLIENT;
    // The menu bar is the strip directly above the client area, as wide as it. Only windows
    // without a parent have one here.
    if (window->menuBar && window->parent == nullptr && screen.x >= client.left && screen.x < client.right &&
        screen.y < client.top && screen.y >= client.top - menuBarHeight(window->dpi))
        return HTMENU;
    if ((window->style & WS_THICKFRAME) != 0 && (window->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) {
        // The edge is 8 pixels at 96 DPI and grows with the window's DPI: 8 × 144 / 96 gives 12 at
        // 144 DPI. Right and bottom are exclusive, so with an outer right of 500 and a side of 8
        // the columns 492 to 499 count as the right edge.
        const auto side = mulDiv(8, static_cast<std::int32_t>(window->dpi), 96);
        const bool left = screen.x < outer.left + side;
        const bool right = screen.x >= outer.right - side;
        const bool top = screen.y < outer.top + side;
        const bool bottom = screen.y >= outer.bottom - side;
        // Top and bottom are tested before left and right so that the corners, where two edges
        // meet, get their diagonal answers.
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    // All the bits of WS_CAPTION must be set, because the mask is more than one bit and shares a
    // bit with WS_BORDER; a plain border alone must not answer as a caption.
    if ((window->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top)
        return HTCAPTION;
    return HTBORDER;
}

// The window's limits as its procedure answers WM_GETMINMAXINFO, from the
// defaults; none for a window that is gone or that `asked` leaves out.
template <typename Asked>
std::optional<MINMAXINFO> askMinMaxInfo(HWND hwnd, Asked asked) {
    // The procedure writes into this local through the pointer in lParam, so it counts only for
    // the length of the send. `asked` runs under the lock and must not send messages itself. The
    // limits come back even if the handler destroyed the window.
    MINMAXINFO limits;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        if (window == nullptr || !asked(*window))
            return std::nullopt;
        limits = detail::defaultMinMaxInfo(system, *window);
    }
    detail::send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits;
}

// Keeps a window's size within what WM_GETMINMAXINFO allows; only framed
// and overlapped windows are asked.
void limitSize(HWND hwnd, WINDOWPOS& pos) {
    const auto limits = askMinMaxInfo(hwnd, [](const detail::sWindow& window) {
        // Minimised and maximised windows are left out, so their sizes are not forced into the
        // tracking range. An overlapped window is known by having neither WS_POPUP nor WS_CHILD.
        return (window.style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0 &&
               ((window.style & WS_THICKFRAME) != 0 || (window.style & (WS_POPUP | WS_CHILD)) == 0);
    });
    if (!limits)
        return;
    // std::clamp needs a lower bound no greater than the upper one, and a procedure may answer
    // otherwise. The minimum wins then: with a minimum of 200 and a maximum of 100 the upper bound
    // becomes 200, and so does the width.
    pos.cx = std::clamp(pos.cx, limits->ptMinTrackSize.x, std::max(limits->ptMinTrackSize.x, limits->ptMaxTrackSize.x));
    pos.cy = std::clamp(pos.cy, limits->ptMinTrackSize.y, std::max(limits->ptMinTrackSize.y, limits->ptMaxTrackSize.y));
}

}  // namespace

// A short form that sets just the name and the procedure; the remaining fields keep the defaults
// of WNDCLASSEXW.
bool registerClass(std::u16string_view className, WNDPROC windowProc) {
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = std::move(windowProc);
    windowClass.lpszClassName = std::u16string(className);
    return registerClassEx(windowClass) != 0;
}

// Answers 0 for an empty name, a missing procedure, negative extra bytes or a class that could not
// be added. Refusing an empty procedure here lets getWindowProc and setWindowProc dereference a
// window's procedure without a check.
ATOM registerClassEx(const WNDCLASSEXW& windowClass) {
    if (windowClass.lpszClassName.empty() || !windowClass.lpfnWndProc || windowClass.cbWndExtra < 0)
        return 0;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // The counter is guarded by the system's lock and moves before it is returned, so the first
    // class gets 0xC001. A refused registration uses up no atom.
    static ATOM lastAtom = 0xC000;
    if (!system.addClass(detail::sWindowClass{windowClass.lpszClassName, windowClass.style,
                                              std::make_shared<const WNDPROC>(windowClass.lpfnWndProc),
                                              windowClass.cbWndExtra, windowClass.hbrBackground,
                                              windowClass.hCursor, windowClass.hIcon, windowClass.hIconSm}))
        return 0;
    // Atoms only tell registrations apart; past the last one they start over.
    lastAtom = lastAtom == 0xFFFF ? 0xC001 : static_cast<ATOM>(lastAtom + 1);
    return lastAtom;
}

// Makes message-only windows and nothing else: a parent other than HWND_MESSAGE answers null. No
// message is sent, so the whole creation fits under one hold of the lock.
HWND createWindow(std::u16string_view className, std::u16string_view windowName, HWND parent) {
    if (parent != HWND_MESSAGE)
        return nullptr;
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto windowClass = system.findClass(className);
    if (!windowClass)
        return nullptr;
    auto& window = system.addWindow();
    window.windowClass = windowClass;
    window.text = std::u16string(windowName);
    // The class's procedure is shared by pointer. setWindowProc later swaps this window's pointer
    // and leaves the class and its other windows alone.
    window.proc = windowClass->proc;
    window.owner = system.currentQueue();
    window.extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window.messageOnly = true;
    window.quiet = true;
    return window.handle;
}

// Makes a window of one of three kinds: message-only, child, or top-level with an optional owner.
// Null comes back for an unknown class or parent, a child without a parent, a refusal by
// WM_NCCREATE (0) or WM_CREATE (-1), and a window that one of its own handlers destroyed.
HWND createWindowEx(DWORD exStyle, std::u16string_view className, std::u16string_view windowName, DWORD style,
                    std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, HWND parent,
                    LONG_PTR childId, void* param) {
    auto& system = messageSystem();
    std::unique_lock held(system.lock);
    const auto windowClass = system.findClass(className);
    if (!windowClass)
        return nullptr;
    const bool messageOnly = parent == HWND_MESSAGE;
    const bool child = !messageOnly && (style & WS_CHILD) != 0;
    if (!messageOnly && parent != nullptr && system.findWindow(parent) == nullptr)
        return nullptr;
    if (child && parent == nullptr)
        return nullptr;
    placeByDefault(x, y, width, height, !child && !messageOnly);

    auto& window = system.addWindow();
    const HWND hwnd = window.handle;
    window.windowClass = windowClass;
    window.text = std::u16string(windowName);
    window.proc = windowClass->proc;
    window.owner = system.currentQueue();
    // Shown, minimised or maximised only once made.
    window.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    window.exStyle = exStyle;
    // Only a child keeps the id; the creation structure below hands the value to the procedure for
    // every kind of window.
    window.id = child ? childId : 0;
    window.extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    window.messageOnly = messageOnly;
    // Negative sizes become 0, so the rectangle never has its right or bottom edge before its left
    // or top one.
    window.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    window.normalRect = window.rect;
    if (child) {
        auto* parentWindow = system.findWindow(parent);
        window.parent = parent;
        window.dpi = parentWindow->dpi;
        // New children go to the bottom: the first one made stays on top.
        parentWindow->children.push_back(hwnd);
    } else if (!messageOnly) {
        // For a window that is not a child, the given parent only names the owner, and that is the
        // parent's root: naming a button as parent makes the top-level window around it the owner.
        window.ownerWindow = parent != nullptr ? system.rootOf(parent) : nullptr;
        window.dpi = detail::dpiOfRect(system, window.rect);
        // A new top-level window goes in at the front, which is the top of the z-order, and the
        // list is then put in order again. Children do the opposite and join at the back.
        system.topLevels().insert(system.topLevels().begin(), hwnd);
        system.orderTopLevels();
    }
    // The creation structure points into this copy. The window's own text may be changed or
    // destroyed by a handler while the messages are under way.
    const auto name = window.text;
    held.unlock();

    CREATESTRUCTW create;
    create.lpCreateParams = param;
    create.hMenu = childId;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    // The procedure sees the style as requested, with the visible, minimised and maximised bits
    // that were held back from the window itself.
    create.style = style;
    create.lpszName = name.c_str();
    create.lpszClass = windowClass->name.c_str();
    create.dwExStyle = exStyle;
    const auto createParam = reinterpret_cast<LPARAM>(&create);
    // Children, message-only windows and popups without a sizing frame are not asked for limits
    // and keep the requested size.
    if (!child && !messageOnly && ((style & WS_THICKFRAME) != 0 || (style & WS_POPUP) == 0)) {
        // Only the largest size applies while a window is made.
        const auto limits = askMinMaxInfo(hwnd, [](const detail::sWindow&) { return true; });
        // The send ran without the lock, so the window is looked up again. A requested width of
        // 5000 against a largest width of 1936 gives 1936; a width below the minimum stays as it
        // is.
        std::lock_guard again(system.lock);
        if (auto* made = system.findWindow(hwnd); made != nullptr && limits) {
            const int cx = std::min(width, limits->ptMaxTrackSize.x);
            const int cy = std::min(height, limits->ptMaxTrackSize.y);
            made->rect = made->normalRect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
        }
    }
    // A refusal goes straight to destroyTree and not through destroyWindow. The handler may
    // already have destroyed the window, hence the test before it.
    if (detail::send(hwnd, WM_NCCREATE, 0, createParam) == 0) {
        if (isWindow(hwnd))
            destroyTree(hwnd);
        return nullptr;
    }
    // Worked out between the two creation messages, so a WM_CREATE handler can already read the
    // client area.
    detail::recalcClientArea(hwnd, nullptr);
    if (detail::send(hwnd, WM_CREATE, 0, createParam) == -1) {
        destroyWindow(hwnd);
        return nullptr;
    }
    if (!isWindow(hwnd))
        return nullptr;
    // Sent from here since no setWindowPos has run for the new window. This comes before showing,
    // so the procedure knows its size before the window appears.
    sendSizeAndMove(hwnd, true, true);
    if ((style & WS_VISIBLE) != 0 && !messageOnly)
        showWindow(hwnd, (style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) != 0 ? SW_SHOWMINIMIZED : SW_SHOW);
    return isWindow(hwnd) ? hwnd : nullptr;
}

// Works only on the thread that owns the window; a call from another thread or for a handle that
// is no window answers false.
bool destroyWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::vector<HWND> owned;
    std::vector<HWND> subtree;
    {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr || window->owner->id != currentThreadId())
            return false;
        // A handler that calls destroyWindow again during WM_DESTROY gets true and nothing more
        // happens; the outer call finishes the work.
        if (window->destroying)
            return true;
        // The whole subtree is marked before any message goes out, so destroying a child from its
        // parent's WM_DESTROY does not start a second pass over it.
        system.collectSubtree(hwnd, subtree);
        for (const HWND member : subtree)
            system.findWindow(member)->destroying = true;
        // Owned windows are not part of the subtree, so they are searched for among all windows.
        // They are gathered first and destroyed after the lock is released, since that sends
        // messages.
        for (const HWND other : system.windowsInCreationOrder())
            if (system.findWindow(other)->ownerWindow == hwnd)
                owned.push_back(other);
    }
    for (const HWND ownedWindow : owned)
        if (!destroyWindow(ownedWindow)) {
            // Another thread's window outlives its owner, owned by nobody.
            std::lock_guard held(system.lock);
            // Looked up again because false may also mean that the window has gone in the
            // meantime.
            if (auto* window = system.findWindow(ownedWindow))
                window->ownerWindow = nullptr;
        }
    detail::leaveInputOf(hwnd);
    destroyTree(hwnd);
    return true;
}

// The answer holds for the moment of the call; any send after it can make it untrue, which is why
// callers here ask again after sending.
bool isWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return system.findWindow(hwnd) != nullptr;
}

// Answers the first match: message-only windows in creation order, top-level windows or the
// children of `parent` in z-order. A name left out matches everything, and both comparisons ignore
// case. Only direct children are searched, not deeper ones.
HWND findWindow(HWND parent, std::optional<std::u16string_view> className,
                std::optional<std::u16string_view> windowName) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    std::vector<HWND> candidates;
    if (parent == HWND_MESSAGE) {
        for (const HWND hwnd : system.windowsInCreationOrder())
            if (system.findWindow(hwnd)->messageOnly)
                candidates.push_back(hwnd);
    } else if (parent == nullptr) {
        candidates = system.topLevels();
    } else if (const auto* window = system.findWindow(parent)) {
        candidates = window->children;
    }
    for (const HWND hwnd : candidates) {
        const auto* window = system.findWindow(hwnd);
        if ((!className || detail::equalsIgnoringCase(*className, window->windowClass->name)) &&
            (!windowName || detail::equalsIgnoringCase(*windowName, window->text)))
            return hwnd;
    }
    return nullptr;
}

// The end of the line for messages a procedure does not handle. Menu processing gets the first
// look and may answer alone. A procedure that keeps a message to itself also loses what follows
// from it here, such as WM_SIZE and WM_MOVE after WM_WINDOWPOSCHANGED.
LRESULT defWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& system = messageSystem();
    if (LRESULT menuResult = 0; detail::menuDefaultProcessing(hwnd, message, wParam, lParam, menuResult))
        return menuResult;
    switch (message) {
    case WM_NCCREATE:
    case WM_NCACTIVATE:
        return 1;
    case WM_NCCALCSIZE: {
        // Reading lParam as a RECT also fits NCCALCSIZE_PARAMS, whose first member is the
        // rectangle array.
        auto& rect = *reinterpret_cast<RECT*>(lParam);
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        if (window == nullptr || window->messageOnly)
            return 0;
        if ((window->style & WS_MINIMIZE) != 0) {
            // A minimised window has no client area.
            rect.right = rect.left;
            rect.bottom = rect.top;
            return 0;
        }
        const RECT insets = detail::frameInsetsOf(system, *window);
        // The insets come off each side: 100, 100, 500, 400 with insets 8, 31, 8, 8 becomes 108,
        // 131, 492, 392. When the frame is larger than the window, right and bottom stop at left
        // and top, so the client area is empty and not inverted.
        rect = RECT{rect.left + insets.left, rect.top + insets.top, std::max(rect.left + insets.left, rect.right - insets.right),
                    std::max(rect.top + insets.top, rect.bottom - insets.bottom)};
        return 0;
    }
    case WM_NCHITTEST:
        return hitTest(hwnd, POINT{xOfLParam(lParam), yOfLParam(lParam)});
    case WM_CLOSE:
        destroyWindow(hwnd);
        return 0;
    case WM_SETCURSOR:
    case WM_MOUSEACTIVATE: {
        // The parent is asked first, and its default processing asks its own parent in turn, so
        // the outermost window has the first say. A nonzero answer ends the matter.
        const HWND parent = detail::parentOf(hwnd);
        if (parent != nullptr)
            if (const LRESULT answer = detail::send(parent, message, wParam, lParam); answer != 0)
                return answer;
        if (message == WM_MOUSEACTIVATE)
            return MA_ACTIVATE;
        // The low word of lParam holds the hit-test code of WM_SETCURSOR. The class cursor applies
        // to the client area only; elsewhere the answer 0 lets the next window down go on.
        if (loWord(static_cast<WPARAM>(lParam)) != HTCLIENT)
            return 0;
        setCursor(getClassLongPtr(hwnd, GCLP_HCURSOR));
        return 1;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
        // An unhandled wheel message climbs from parent to parent until a procedure deals with it
        // or no parent is left.
        const HWND parent = detail::parentOf(hwnd);
        return parent != nullptr ? detail::send(parent, message, wParam, lParam) : 0;
    }
    case WM_SETREDRAW: {
        std::lock_guard held(system.lock);
        if (auto* window = system.findWindow(hwnd))
            window->redraw = wParam != 0;
        return 0;
    }
    case WM_ERASEBKGND:
        eraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_TOUCH:
        closeTouchInputHandle(reinterpret_cast<HTOUCHINPUT>(lParam));
        return 0;
    case WM_PAINT:
        (void)takePaintArea(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto& pos = *reinterpret_cast<WINDOWPOS*>(lParam);
        // Limits apply only when the size is really to change. The clamped size is written into
        // the caller's WINDOWPOS, which is how it takes effect.
        if ((pos.flags & SWP_NOSIZE) == 0)
            limitSize(hwnd, pos);
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        const auto& pos = *reinterpret_cast<const WINDOWPOS*>(lParam);
        sendSizeAndMove(hwnd, (pos.flags & SWP_NOSIZE) == 0, (pos.flags & SWP_NOMOVE) == 0);
        return 0;
    }
    case WM_ACTIVATE:
        // A minimised window is activated without being given the focus.
        if (loWord(wParam) != WA_INACTIVE && !isIconic(hwnd))
            setFocus(hwnd);
        return 0;
    case WM_SETTEXT: {
        std::lock_guard held(system.lock);
        auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return 0;
        // The text must end in a zero, as its length is found from that. A null pointer clears the
        // text.
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        window->text = text != nullptr ? std::u16string(text) : std::u16string();
        return 1;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        return window != nullptr ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        // The buffer size counts the terminating zero. Zero has to be turned away first, or wParam
        // - 1 below would wrap round to a huge count.
        if (buffer == nullptr || wParam == 0)
            return 0;
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        // With the text "Hello" and room for 4, three characters are copied, the zero follows and
        // the answer is 3. A window that is gone gives an empty string.
        const std::size_t count = window != nullptr ? std::min<std::size_t>(window->text.size(), wParam - 1) : 0;
        if (count > 0)
            std::memcpy(buffer, window->text.data(), count * sizeof(char16_t));
        buffer[count] = u'\0';
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}

WNDPROC setWindowProc(HWND hwnd, WNDPROC proc) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr || !proc)
        return {};
    // A new pointer is put in place and the old procedure is not overwritten, as the class and
    // other windows may share it. The answer is a copy of the former procedure, ready for
    // callWindowProc.
    auto previous = std::exchange(window->proc, std::make_shared<const WNDPROC>(std::move(proc)));
    return *previous;
}

WNDPROC getWindowProc(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? *window->proc : WNDPROC{};
}

// A direct call on the current thread, with no queue or lock involved; a procedure that replaced
// another uses it to pass messages on. An empty procedure answers 0.
LRESULT callWindowProc(const WNDPROC& proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LONG_PTR getWindowLongPtr(HWND hwnd, int index) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(window->exStyle);
    case GWLP_USERDATA:
        return window->userData;
    case GWLP_ID:
        return window->id;
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(window->ownerWindow);
    default:
        // Indexes from 0 up are byte offsets into the window's extra bytes, and the whole value
        // must fit. With 16 extra bytes and 8-byte values, offset 8 is the last one accepted.
        // Copying by memcpy allows offsets that are not aligned.
        if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extra.size())
            return 0;
        LONG_PTR value = 0;
        std::memcpy(&value, window->extra.data() + index, sizeof value);
        return value;
    }
}

LONG_PTR setWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    auto& system = messageSystem();
    // Styles change in three steps with the lock released around both messages. The
    // WM_STYLECHANGING handler may alter styleNew, and what it leaves there is stored. The client
    // rectangle is not recomputed here.
    if (index == GWL_STYLE || index == GWL_EXSTYLE) {
        STYLESTRUCT change;
        {
            std::lock_guard held(system.lock);
            const auto* window = system.findWindow(hwnd);
            if (window == nullptr)
                return 0;
            // Taken before the first message, so the returned old style does not reflect changes a
            // handler makes while being told.
            change.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
        }
        change.styleNew = static_cast<DWORD>(value);
        detail::send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        {
            std::lock_guard held(system.lock);
            auto* window = system.findWindow(hwnd);
            if (window == nullptr)
                return 0;
            (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
            if (index == GWL_EXSTYLE && window->parent == nullptr && !window->messageOnly)
                system.orderTopLevels();
        }
        detail::send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
        return static_cast<LONG_PTR>(change.styleOld);
    }
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    switch (index) {
    case GWLP_USERDATA:
        return std::exchange(window->userData, value);
    case GWLP_ID:
        return std::exchange(window->id, value);
    case GWLP_HWNDPARENT: {
        if (window->parent != nullptr)
            return 0;
        // An owner is always reduced to its root. If that is the window itself, as when one of its
        // own children is passed, the call is refused, for a window cannot own itself.
        const HWND owner = system.rootOf(reinterpret_cast<HWND>(value));
        if (owner == hwnd)
            return 0;
        const HWND previous = std::exchange(window->ownerWindow, owner);
        system.orderTopLevels();
        return reinterpret_cast<LONG_PTR>(previous);
    }
    default: {
        if (index < 0 || static_cast<std::size_t>(index) + sizeof(LONG_PTR) > window->extra.size())
            return 0;
        LONG_PTR previous = 0;
        std::memcpy(&previous, window->extra.data() + index, sizeof previous);
        std::memcpy(window->extra.data() + index, &value, sizeof value);
        return previous;
    }
    }
}

std::uintptr_t getClassLongPtr(HWND hwnd, int index) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return window->windowClass->background;
    case GCLP_HCURSOR:
        return window->windowClass->cursor;
    case GCLP_HICON:
        return window->windowClass->icon;
    case GCLP_HICONSM:
        return window->windowClass->smallIcon;
    case GCL_STYLE:
        return window->windowClass->style;
    default:
        return 0;
    }
}

// Changes the class that the window points to, so the new value holds for every window of that
// class. Only background, cursor and style can be set; other indexes change nothing and answer 0.
std::uintptr_t setClassLongPtr(HWND hwnd, int index, std::uintptr_t value) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return 0;
    auto& windowClass = *window->windowClass;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return std::exchange(windowClass.background, value);
    case GCLP_HCURSOR:
        return std::exchange(windowClass.cursor, value);
    case GCL_STYLE:
        return std::exchange(windowClass.style, static_cast<UINT>(value));
    default:
        return 0;
    }
}

std::u16string getClassName(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? window->windowClass->name : std::u16string();
}

int getClassName(HWND hwnd, char16_t* buffer, int count) {
    if (buffer == nullptr || count < 1)
        return 0;
    const std::u16string name = getClassName(hwnd);
    // One place is kept for the terminating zero: a count of 5 turns "Button" into "Butt" and
    // answers 4.
    const auto written = std::min(name.size(), static_cast<size_t>(count - 1));
    std::copy_n(name.begin(), written, buffer);
    buffer[written] = u'\0';
    return static_cast<int>(written);
}

// Goes through WM_SETTEXT so that the window's procedure can react or refuse. The view need not
// end in a zero, which the message relies on, so a terminated copy is sent.
bool setWindowText(HWND hwnd, std::u16string_view text) {
    if (!isWindow(hwnd))
        return false;
    const std::u16string terminated(text);
    return detail::send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str())) != 0;
}

// Reads the stored text directly without sending WM_GETTEXT, so a procedure that answers that
// message in its own way is not asked.
std::u16string getWindowText(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? window->text : std::u16string();
}

HWND getParent(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return nullptr;
    if (window->parent != nullptr)
        return window->parent;
    // Only a popup answers with its owner; an owned overlapped window has no parent by this
    // function.
    return (window->style & WS_POPUP) != 0 ? window->ownerWindow : nullptr;
}

// Moves a window between parents, or to the top level for a null parent. A null answer can mean a
// refusal or that the window was top-level before. Its style and rectangle numbers stay, and the
// rectangle now counts from the new parent's client corner.
HWND setParent(HWND hwnd, HWND newParent) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    // Going under one of its own descendants would close the tree into a ring, which the walks up
    // and down it could not leave.
    if (window == nullptr || window->messageOnly || (newParent != nullptr && system.findWindow(newParent) == nullptr) ||
        (newParent != nullptr && system.isDescendant(hwnd, newParent)))
        return nullptr;
    const HWND previous = window->parent;
    if (auto* oldParent = system.findWindow(previous))
        std::erase(oldParent->children, hwnd);
    else
        std::erase(system.topLevels(), hwnd);
    window->parent = newParent;
    if (auto* parentWindow = system.findWindow(newParent)) {
        parentWindow->children.insert(parentWindow->children.begin(), hwnd);
        // A window has a parent or an owner, not both, so ownership ends when it becomes a child.
        // The DPI of its whole tree then follows the new parent.
        window->ownerWindow = nullptr;
        detail::setDpiOfTree(system, hwnd, parentWindow->dpi);
    } else {
        system.topLevels().insert(system.topLevels().begin(), hwnd);
        system.orderTopLevels();
        detail::setDpiOfTree(system, hwnd, detail::dpiOfRect(system, window->rect));
    }
    return previous;
}

HWND getAncestor(HWND hwnd, UINT flags) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return window->parent;
    case GA_ROOT:
        return system.rootOf(hwnd);
    case GA_ROOTOWNER: {
        HWND root = system.rootOf(hwnd);
        // Climbs by turns from root to owner: a dialog owned by a tool window that the main window
        // owns leads to the main window.
        while (const auto* top = system.findWindow(root)) {
            if (top->ownerWindow == nullptr)
                break;
            root = top->ownerWindow;
        }
        return root;
    }
    default:
        return nullptr;
    }
}

HWND getWindow(HWND hwnd, UINT command) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return nullptr;
    if (command == GW_OWNER)
        return window->ownerWindow;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    // Message-only windows stand in neither a parent's list nor the top-level list, so they have
    // no siblings to walk.
    if (window->messageOnly)
        return nullptr;
    const auto& siblings = window->parent != nullptr ? system.findWindow(window->parent)->children : system.topLevels();
    // Both lists run from the top of the z-order to the bottom, so next means below and previous
    // means above. With A, B, C the window after B is C, and there is none after C.
    const auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return at == siblings.begin() ? nullptr : *(at - 1);
    default:
        return nullptr;
    }
}

// True at any depth below `parent`, not just for direct children; a window is not its own child.
bool isChild(HWND parent, HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return parent != hwnd && system.findWindow(parent) != nullptr && system.isDescendant(parent, hwnd);
}

ThreadId getWindowThreadId(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? window->owner->id : 0;
}

// Walks a copy taken under the lock, so the callback may create, destroy or reorder windows
// freely. Windows made meanwhile are not visited, those destroyed meanwhile are skipped, and the
// first false ends the walk.
void enumWindows(const std::function<bool(HWND)>& callback) {
    std::vector<HWND> windows;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        windows = system.topLevels();
    }
    for (const HWND hwnd : windows)
        if (isWindow(hwnd) && !callback(hwnd))
            return;
}

void enumChildWindows(HWND parent, const std::function<bool(HWND)>& callback) {
    std::vector<HWND> windows;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        system.collectSubtree(parent, windows);
    }
    // Starts at 1 because the collected list begins with `parent` itself. Descendants at every
    // depth are visited, with the same checks as in enumWindows.
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (isWindow(windows[i]) && !callback(windows[i]))
            return;
}

}  // namespace host
