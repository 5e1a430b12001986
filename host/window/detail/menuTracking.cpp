/*
 * Runs menus modally on the thread that opens them, from the bar or as a popup at a point. An
 * entry point puts an sTracking on its stack, points the thread's `tracking` at it, opens the
 * first menu and pumps messages, which the mouse, key and character handlers turn into highlights,
 * open levels or a choice. The handlers only change that state; closing the windows, telling the
 * owner and posting the command follow after the loop. The view functions read the same state so
 * that a painter can draw it. Default window processing is the way in for bar clicks, Alt, F10 and
 * Alt with a letter.
 */
#include "host/window/detail/menuTracking.h"

#include "host/text/unicode.h"
#include "host/window/cMessageWaiter.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/menuLayout.h"
#include "host/window/detail/popupMenuAnswers.h"
#include "host/window/focus.h"
#include "host/window/input.h"
#include "host/window/menuDisplay.h"
#include "host/window/messages.h"
#include "host/window/monitors.h"
#include "host/window/paint.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace host {

namespace {

constexpr char16_t kMenuWindowClass[] = u"#32768";
constexpr int kMenuKeyReturn = 0x0D;
constexpr int kMenuKeyEscape = 0x1B;
constexpr int kMenuKeyLeft = 0x25;
constexpr int kMenuKeyUp = 0x26;
constexpr int kMenuKeyRight = 0x27;
constexpr int kMenuKeyDown = 0x28;
constexpr int kMenuKeyF10 = 0x79;

using sEntry = detail::sMenuEntry;

// While this is false, a menu that has run out of messages and queued steps ends instead of
// blocking its thread.
std::atomic<bool> waitsForInput{false};

// One open popup menu.
struct sLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
    UINT dpi = 96;
    // Index of the highlighted item in `entries` and `rects`, which run in parallel; -1 for none.
    int hot = -1;
    // The position in the menu above whose item opened it (0 for the first).
    int ownerPosition = 0;
    // Read once when the level opens, so later changes to the menu do not show in an open popup.
    std::vector<sEntry> entries;
    std::vector<RECT> rects;  // client coordinates
};

// The state of one tracking. It lives on the stack of trackMenuBar or trackPopupMenuShown, and
// `tracking` may point at it only until finish clears the pointer.
struct sTracking {
    HWND owner = nullptr;
    bool notify = true;
    bool fromBar = false;
    HMENU barMenu = nullptr;
    // The bar's highlighted item, -1 for none. It stays set when its popup closes by Escape, and
    // `barOpen` tells the two states apart.
    int barHot = -1;
    bool barOpen = false;
    // Whether mnemonics are shown underlined; any key press during the tracking turns it on.
    bool keyboard = false;
    bool byMouse = false;  // opened with the pointer, not the keys
    bool done = false;
    // The press outside the menu that ended it, given again to the window
    // under it once the menu is gone: a click is never lost to a menu.
    std::optional<std::pair<UINT, POINT>> pressOutside;
    std::vector<sLevel> levels;
    struct sChoice {
        HMENU menu = nullptr;
        UINT position = 0;
        UINT id = 0;
    };
    // Empty when the menu was dismissed. The item is only recorded here while the loop runs.
    std::optional<sChoice> chosen;
};

// The menu tracked now, on the thread that tracks it (one at a time, as
// the capture is one).
thread_local sTracking* tracking = nullptr;

// The bar item under the pointer while no menu is tracked, by window.
thread_local std::map<HWND, int> hoveredBarItems;

// A position of -1 is kept as no entry at all. The early return matters because this runs on every
// mouse move over the frame, and the bar should be redrawn only when the item changes.
void setHoveredBarItem(HWND hwnd, int position) {
    const auto found = hoveredBarItems.find(hwnd);
    const int previous = found != hoveredBarItems.end() ? found->second : -1;
    if (previous == position)
        return;
    if (position < 0)
        hoveredBarItems.erase(hwnd);
    else
        hoveredBarItems[hwnd] = position;
    detail::invalidateMenuBar(hwnd);
}

UINT selectFlags(const sEntry& entry, bool mouse) {
    UINT flags = MF_HILITE;
    if (entry.submenu != nullptr)
        flags |= MF_POPUP;
    if (entry.grayed())
        flags |= MF_GRAYED;
    if ((entry.state & MFS_CHECKED) != 0)
        flags |= MF_CHECKED;
    if (entry.separator())
        flags |= MF_SEPARATOR;
    if (mouse)
        flags |= MF_MOUSESELECT;
    return flags;
}

void sendSelect(sTracking& t, HMENU menu, UINT item, UINT flags) {
    if (t.notify)
        sendMessage(t.owner, WM_MENUSELECT, makeWParam(item, flags), reinterpret_cast<LPARAM>(menu));
}

// Closes the deepest level first, down to index `first`. Each level is taken off the list before
// its window is destroyed and the owner is told, so code running in those calls no longer finds it
// through `tracking`.
void closeLevelsFrom(sTracking& t, std::size_t first) {
    while (t.levels.size() > first) {
        const sLevel level = std::move(t.levels.back());
        t.levels.pop_back();
        destroyWindow(level.window);
        if (t.notify)
            sendMessage(t.owner, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(level.menu), 0);
    }
}

// Opens `menu` beside `anchor` (screen): below it for a bar's item, to its
// right for a submenu, at its top-left corner for trackPopupMenu; kept on
// the monitor, turned to the other side where it would leave it.
void openLevel(sTracking& t, HMENU menu, const RECT& anchor, bool beside, int ownerPosition) {
    // The owner must hear of the popup before its items are read: this is where programs fill in,
    // check or gray them, and the entries are a snapshot.
    if (t.notify)
        sendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    makeLParam(ownerPosition, 0));
    sLevel level;
    level.menu = menu;
    level.ownerPosition = ownerPosition;
    level.entries = detail::readMenuEntries(menu);
    const HMONITOR monitor = monitorFromPoint(POINT{anchor.left, anchor.top}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info;
    const bool onMonitor = getMonitorInfo(monitor, info);
    level.dpi = onMonitor ? getDpiForMonitor(monitor) : 96;
    SIZE size;
    detail::layOutPopupMenu(level.entries, level.dpi, level.rects, size);
    // A submenu is raised by the frame's edge so that its first item lines up with the item that
    // opened it.
    POINT at{beside ? anchor.right : anchor.left, beside ? anchor.top - detail::popupMenuEdge(level.dpi) : anchor.bottom};
    if (onMonitor) {
        const RECT& screen = info.rcMonitor;
        // With a screen ending at 1920, a submenu 150 wide beside an item spanning 1800..1900
        // would end at 2050, so it goes to the left at 1650. A menu that is not a submenu is only
        // pushed back to the screen's right edge.
        if (at.x + size.cx > screen.right)
            at.x = beside ? anchor.left - size.cx : screen.right - size.cx;
        // An anchor without height is the point given to trackPopupMenu: that menu slides up until
        // it fits, like a submenu, while a bar item's menu flips above the item so as not to cover
        // it.
        if (at.y + size.cy > screen.bottom)
            at.y = beside || anchor.bottom == anchor.top ? screen.bottom - size.cy : anchor.top - size.cy;
        // Comes after the moves above, so a menu larger than the monitor keeps its top-left corner
        // visible and loses its far end.
        at.x = std::max(at.x, screen.left);
        at.y = std::max(at.y, screen.top);
    }
    // The class is registered once, at the first menu opened; the result is remembered, and after
    // a failure levels are opened without a window.
    static const bool registered = [] {
        WNDCLASSEXW windowClass;
        windowClass.lpszClassName = kMenuWindowClass;
        windowClass.style = CS_DROPSHADOW;
        windowClass.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
            switch (message) {
            // A click on the popup must not take activation from the owner's window.
            case WM_MOUSEACTIVATE:
                return MA_NOACTIVATE;
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT:
                if (const auto drawing = detail::menuPainter(); drawing && drawing->paintPopupMenu) {
                    drawing->paintPopupMenu(hwnd);
                    return 0;
                }
                break;
            default:
                break;
            }
            return defWindowProc(hwnd, message, wParam, lParam);
        };
        return registerClassEx(windowClass) != 0;
    }();
    if (registered)
        level.window = createWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuWindowClass, u"",
                                      WS_POPUP, at.x, at.y, size.cx, size.cy, t.owner, 0, nullptr);
    // The level joins the list before its window is shown, since popupMenuView looks the window up
    // there when it is painted. The push can move the whole vector, so references to other levels
    // do not survive a call of this function.
    t.levels.push_back(std::move(level));
    if (t.levels.back().window != nullptr)
        showWindow(t.levels.back().window, SW_SHOWNOACTIVATE);
}

void setHot(sTracking& t, std::size_t levelIndex, int position, bool mouse) {
    sLevel& level = t.levels[levelIndex];
    // Mouse moves within one item end here, without a repaint or another WM_MENUSELECT.
    if (level.hot == position)
        return;
    level.hot = position;
    invalidateRect(level.window, nullptr, false);
    if (position >= 0) {
        const sEntry& entry = level.entries[static_cast<std::size_t>(position)];
        // WM_MENUSELECT names an item that opens a submenu by its position and any other item by
        // its command id.
        sendSelect(t, level.menu, entry.submenu != nullptr ? static_cast<UINT>(position) : entry.id,
                   selectFlags(entry, mouse));
    }
}

RECT screenRectOf(const sLevel& level, int position) {
    RECT rect = level.rects[static_cast<std::size_t>(position)];
    POINT origin{0, 0};
    clientToScreen(level.window, origin);
    return offsetRect(rect, origin.x, origin.y);
}

// The next item after `from` in direction `step` that is not a separator, wrapping at both ends;
// grayed items count. With 3 items, -1 stepping +1 gives 0, and 0 stepping -1 gives 2. The extra
// `+ count` is needed because % keeps the sign of a negative number. The last try is `from`
// itself; -1 means there are only separators or no items.
int firstSelectable(const sLevel& level, int from, int step) {
    const int count = static_cast<int>(level.entries.size());
    for (int i = 1; i <= count; ++i) {
        const int position = ((from + step * i) % count + count) % count;
        if (!level.entries[static_cast<std::size_t>(position)].separator())
            return position;
    }
    return -1;
}

// Deeper levels are closed first, so the submenu always becomes the level right after
// `levelIndex`. The handle and the anchor are taken by value before openLevel grows the vector.
void openSubmenu(sTracking& t, std::size_t levelIndex, int position, bool selectFirst) {
    closeLevelsFrom(t, levelIndex + 1);
    const HMENU submenu = t.levels[levelIndex].entries[static_cast<std::size_t>(position)].submenu;
    openLevel(t, submenu, screenRectOf(t.levels[levelIndex], position), true, position);
    if (selectFirst)
        setHot(t, t.levels.size() - 1, firstSelectable(t.levels.back(), -1, 1), false);
}

// Only records the choice and stops the loop. The command goes out after the menu is closed, so
// the owner's handler does not run inside the tracking.
void choose(sTracking& t, HMENU menu, int position, UINT id) {
    t.chosen = sTracking::sChoice{menu, static_cast<UINT>(position), id};
    t.done = true;
}

void setBarHot(sTracking& t, int position, bool mouse) {
    // The owner is told only of a change, but the bar is redrawn in any case, because the same
    // item looks different once its popup opens or closes.
    if (t.barHot != position) {
        t.barHot = position;
        if (position >= 0)
            sendSelect(t, t.barMenu, static_cast<UINT>(position),
                       MF_POPUP | MF_HILITE | (mouse ? MF_MOUSESELECT : 0u));
    }
    detail::invalidateMenuBar(t.owner);
}

// Highlights the bar's item and opens its menu; an item without one is
// chosen when `choosing`.
void openBarItem(sTracking& t, int position, bool selectFirst, bool mouse, bool choosing) {
    // Items and layout are read afresh, as the owner may have changed the bar since the last call.
    // An invalid position, such as the -1 of a click beside the items, changes nothing.
    const auto entries = detail::readMenuEntries(t.barMenu);
    const auto layout = detail::menuBarLayout(t.owner);
    if (position < 0 || !layout || static_cast<std::size_t>(position) >= entries.size())
        return;
    closeLevelsFrom(t, 0);
    setBarHot(t, position, mouse);
    const sEntry& entry = entries[static_cast<std::size_t>(position)];
    // A grayed item or one without a submenu is still highlighted, but leaves the bar closed.
    t.barOpen = entry.submenu != nullptr && !entry.grayed();
    if (t.barOpen) {
        const RECT item = offsetRect(layout->items[static_cast<std::size_t>(position)], layout->window.left,
                                     layout->window.top);
        openLevel(t, entry.submenu, item, false, position);
        if (selectFirst)
            setHot(t, 0, firstSelectable(t.levels.back(), -1, 1), false);
    } else if (choosing && entry.submenu == nullptr && !entry.grayed() && !entry.separator()) {
        choose(t, t.barMenu, position, entry.id);
    }
    detail::invalidateMenuBar(t.owner);
}

void onMouse(sTracking& t, UINT message, POINT screen) {
    const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
    const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP;
    // Searched from the deepest level up, since a submenu can overlap the menu that opened it and
    // lies on top.
    for (std::size_t i = t.levels.size(); i-- > 0;) {
        sLevel& level = t.levels[i];
        RECT frame;
        if (level.window == nullptr || !getWindowRect(level.window, frame) || !ptInRect(frame, screen))
            continue;
        const POINT inside{screen.x - frame.left, screen.y - frame.top};
        int position = -1;
        for (std::size_t j = 0; j < level.rects.size(); ++j)
            if (ptInRect(level.rects[j], inside))
                position = static_cast<int>(j);
        // The point is on the popup's frame. The menu stays open, and the point is not treated as
        // lying outside.
        if (position < 0)
            return;
        // A copy, because the calls below send messages and may grow the vector of levels.
        const sEntry entry = level.entries[static_cast<std::size_t>(position)];
        if (entry.separator())
            return;
        setHot(t, i, position, true);
        // While the pointer rests on the item whose submenu is open, that submenu stays; moving to
        // another item closes it and everything deeper.
        const bool childOpen = t.levels.size() > i + 1 && t.levels[i + 1].ownerPosition == position;
        if (!childOpen)
            closeLevelsFrom(t, i + 1);
        if (entry.submenu != nullptr && !entry.grayed() && !childOpen)
            openSubmenu(t, i, position, false);
        else if (release && entry.submenu == nullptr && !entry.grayed())
            choose(t, level.menu, position, entry.id);
        return;
    }
    if (t.fromBar) {
        const int position = detail::menuBarItemAt(t.owner, screen);
        if (position >= 0) {
            // A second press on the item whose menu is open closes it. Otherwise a press opens the
            // item, and with a menu already open, merely moving to a neighbour switches to it. An
            // item without a popup is chosen when the button is released on it.
            if (press && t.barOpen && position == t.barHot)
                t.done = true;
            else if (press || (position != t.barHot && t.barOpen))
                openBarItem(t, position, false, true, false);
            else if (release && position == t.barHot && !t.barOpen)
                openBarItem(t, position, false, true, true);
            return;
        }
    }
    // A press anywhere else ends the menu and then reaches what it was
    // made on.
    if (press) {
        t.done = true;
        t.pressOutside = std::make_pair(message, screen);
    }
}

void onKey(sTracking& t, int key) {
    t.keyboard = true;
    const bool inPopup = !t.levels.empty();
    // Points into `levels`, so it must not be used after a call that opens or closes one.
    sLevel* deepest = inPopup ? &t.levels.back() : nullptr;
    const int barCount = t.fromBar ? getMenuItemCount(t.barMenu) : 0;
    switch (key) {
    case kMenuKeyEscape:
        // Escape goes back one step: from a submenu to its parent, from a bar's popup to the bar,
        // and otherwise out of the menu.
        if (t.levels.size() > 1) {
            closeLevelsFrom(t, t.levels.size() - 1);
        } else if (inPopup && t.fromBar && !t.byMouse) {
            // Back to the bar, its item still chosen; a menu the pointer
            // opened ends, so that the keys go to the window again.
            closeLevelsFrom(t, 0);
            t.barOpen = false;
            detail::invalidateMenuBar(t.owner);
        } else {
            t.done = true;
        }
        return;
    case VK_MENU:
    case kMenuKeyF10:
        if (t.fromBar)
            t.done = true;
        return;
    case kMenuKeyUp:
    case kMenuKeyDown:
        if (inPopup)
            setHot(t, t.levels.size() - 1, firstSelectable(*deepest, deepest->hot < 0 && key == kMenuKeyUp ? 0 : deepest->hot,
                                                             key == kMenuKeyDown ? 1 : -1),
                   false);
        else if (t.fromBar && t.barHot >= 0)
            openBarItem(t, t.barHot, true, false, false);
        return;
    case kMenuKeyRight:
        // Right enters the highlighted item's submenu if it has one that is enabled; otherwise it
        // falls through and moves along the bar.
        if (inPopup && deepest->hot >= 0) {
            const sEntry& entry = deepest->entries[static_cast<std::size_t>(deepest->hot)];
            if (entry.submenu != nullptr && !entry.grayed()) {
                openSubmenu(t, t.levels.size() - 1, deepest->hot, true);
                return;
            }
        }
        [[fallthrough]];
    case kMenuKeyLeft:
        // Left closes a submenu first. In the bar's first popup, or on the bar itself, it moves to
        // the neighbour.
        if (key == kMenuKeyLeft && t.levels.size() > 1) {
            closeLevelsFrom(t, t.levels.size() - 1);
        } else if (t.fromBar && barCount > 0) {
            // Wraps at both ends: with 4 items, Left from 0 gives 3 and Right from 3 gives 0. An
            // open popup follows to the new item; on a closed bar only the highlight moves.
            const int next = ((t.barHot + (key == kMenuKeyRight ? 1 : -1)) % barCount + barCount) % barCount;
            if (t.barOpen)
                openBarItem(t, next, true, false, false);
            else
                setBarHot(t, next, false);
        }
        return;
    case kMenuKeyReturn:
        if (inPopup && deepest->hot >= 0) {
            const sEntry& entry = deepest->entries[static_cast<std::size_t>(deepest->hot)];
            // Return on a grayed item leaves the menu open.
            if (entry.grayed() || entry.separator())
                return;
            if (entry.submenu != nullptr)
                openSubmenu(t, t.levels.size() - 1, deepest->hot, true);
            else
                choose(t, deepest->menu, deepest->hot, entry.id);
        } else if (!inPopup && t.fromBar && t.barHot >= 0) {
            // Passing `choosing` lets Return pick a bar item that has no popup.
            openBarItem(t, t.barHot, true, false, true);
        }
        return;
    default:
        return;
    }
}

// The underlined letter: the first item of the open menu (or the bar)
// that has it is opened or chosen; a disabled one is refused.
void onCharacter(sTracking& t, char16_t unit) {
    const char32_t letter = simpleLowercase(unit);
    // menuMnemonicOf answers 0 for a text without a mnemonic, so a letter of 0 would match every
    // such item.
    if (letter == 0)
        return;
    if (!t.levels.empty()) {
        sLevel& level = t.levels.back();
        for (std::size_t i = 0; i < level.entries.size(); ++i) {
            const sEntry& entry = level.entries[i];
            if (entry.separator() || detail::menuMnemonicOf(entry.text) != letter)
                continue;
            // A grayed match ends the search, even if a later item has the same letter.
            if (entry.grayed())
                return;
            setHot(t, t.levels.size() - 1, static_cast<int>(i), false);
            if (entry.submenu != nullptr)
                openSubmenu(t, t.levels.size() - 1, static_cast<int>(i), true);
            else
                choose(t, level.menu, static_cast<int>(i), entry.id);
            return;
        }
        // While a popup is open, its letters alone count; the bar's items are not tried.
        return;
    }
    if (!t.fromBar)
        return;
    const auto entries = detail::readMenuEntries(t.barMenu);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (detail::menuMnemonicOf(entries[i].text) == letter) {
            openBarItem(t, static_cast<int>(i), true, false, true);
            return;
        }
}

// The range runs from the move to the middle button's double click, so wheel messages are not
// taken by the menu.
bool isClientMouse(UINT message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

bool isFrameMouse(UINT message) {
    return message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK;
}

// Double clicks count as presses.
UINT asClientMouse(UINT message) {
    // The frame's mouse messages come in the same order as the client's, so a fixed shift maps one
    // set to the other.
    if (isFrameMouse(message))
        message = message - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
        return message - 2;
    return message;
}

// The menu's own loop: mouse and keys go to the menu, everything else is
// dispatched as usual; while idle the display's user (or a test's step)
// acts, and without one the menu is dismissed.
void runLoop(sTracking& t) {
    // With the capture, mouse messages reach the owner's thread wherever the pointer is, which is
    // how a press outside the menu is noticed.
    setCapture(t.owner);
    while (!t.done) {
        MSG msg;
        if (!peekMessage(msg, PM_REMOVE)) {
            if (t.notify)
                sendMessage(t.owner, WM_ENTERIDLE, MSGF_MENU,
                            reinterpret_cast<LPARAM>(t.levels.empty() ? nullptr : t.levels.back().window));
            if (t.done)
                break;
            // One step per round: the messages a step causes are handled before the next step is
            // taken.
            if (auto step = detail::takeMenuStep()) {
                step();
                continue;
            }
            if (!waitsForInput.load()) {
                t.done = true;
                break;
            }
            // getMessage answers false for WM_QUIT. It is posted again so that the program's own
            // loop, which is waiting below this one, ends too.
            if (!getMessage(msg)) {
                postQuitMessage(static_cast<int>(msg.wParam));
                t.done = true;
                break;
            }
        }
        if (isClientMouse(msg.message) || isFrameMouse(msg.message)) {
            // Frame messages carry screen coordinates already; client messages are relative to
            // their own window, which may be a popup instead of the owner.
            POINT screen{xOfLParam(msg.lParam), yOfLParam(msg.lParam)};
            if (isClientMouse(msg.message))
                clientToScreen(msg.hwnd, screen);
            onMouse(t, asClientMouse(msg.message), screen);
        } else if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            // Turns the key into a WM_CHAR or WM_SYSCHAR, which comes back through this loop to
            // onCharacter; without it mnemonics would not work.
            translateMessage(msg);
            onKey(t, static_cast<int>(msg.wParam));
        } else if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
            onCharacter(t, static_cast<char16_t>(msg.wParam));
        } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
            // Releases belong to the presses the menu took.
        } else {
            dispatchMessage(msg);
        }
        // The capture taken away (another window, the display) ends the menu.
        if (getCapture() != t.owner || !isWindow(t.owner))
            t.done = true;
    }
    // Released only if it is still the owner's, so that a capture taken by another window during
    // the menu is left alone.
    if (getCapture() == t.owner)
        releaseCapture();
    if (t.pressOutside) {
        const auto [message, screen] = *t.pressOutside;
        // Only the three press messages can be stored, as double clicks were turned into presses
        // before onMouse saw them.
        const int button = message == WM_LBUTTONDOWN ? VK_LBUTTON : message == WM_RBUTTONDOWN ? VK_RBUTTON : VK_MBUTTON;
        routeMouseButton(button, screen, true, 0);
    }
}

// Ends the tracking and answers what was chosen: the notices of closing,
// then the command posted unless the caller takes it back.
std::optional<sTracking::sChoice> finish(sTracking& t, bool popup) {
    // Cleared first, so handlers of the closing messages see isMenuTracked answer false and may
    // open a menu of their own.
    tracking = nullptr;
    if (t.notify)
        sendSelect(t, nullptr, 0, 0xFFFF);
    closeLevelsFrom(t, 0);
    if (t.fromBar && isWindow(t.owner))
        detail::invalidateMenuBar(t.owner);
    if (t.notify)
        sendMessage(t.owner, WM_EXITMENULOOP, popup ? 1 : 0, 0);
    return t.chosen;
}

// A menu with MNS_NOTIFYBYPOS reports the item's position and the menu handle; any other sends
// WM_COMMAND. There only the low 16 bits of the id fit, so 0x12345 arrives as 0x2345, and the zero
// high word marks the command as coming from a menu.
void postChoice(HWND owner, const sTracking::sChoice& choice) {
    MENUINFO info;
    info.fMask = MIM_STYLE;
    if (getMenuInfo(choice.menu, info) && (info.dwStyle & MNS_NOTIFYBYPOS) != 0)
        postMessage(owner, WM_MENUCOMMAND, choice.position, reinterpret_cast<LPARAM>(choice.menu));
    else
        postMessage(owner, WM_COMMAND, choice.id & 0xFFFFu, 0);
}

// The menu bar tracked: `screen` for a click on it, else the keyboard's way
// in with the letter typed with Alt (0 for Alt or F10 alone).
void trackMenuBar(HWND hwnd, std::optional<POINT> screen, char16_t letter) {
    const HMENU bar = getMenu(hwnd);
    // Nothing happens without a bar, with an empty one, or while this thread already tracks a
    // menu.
    if (bar == nullptr || tracking != nullptr || getMenuItemCount(bar) <= 0)
        return;
    sTracking t;
    t.owner = hwnd;
    t.fromBar = true;
    t.barMenu = bar;
    t.keyboard = !screen;
    t.byMouse = screen.has_value();
    // Set before the first message is sent, so that a handler asking for another menu is turned
    // away.
    tracking = &t;
    sendMessage(hwnd, WM_ENTERMENULOOP, 0, 0);
    // The owner may change the bar in answer to this, so it must come before any item is read.
    sendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    if (screen)
        openBarItem(t, detail::menuBarItemAt(hwnd, *screen), false, true, false);
    else if (letter != 0)
        onCharacter(t, letter);
    else
        setBarHot(t, 0, false);
    // A letter that names no item leaves the bar alone.
    if (t.barHot >= 0 && !t.done)
        runLoop(t);
    // finish runs even when the loop was skipped, which keeps WM_ENTERMENULOOP and WM_EXITMENULOOP
    // paired. The window may have been destroyed by then, hence the check before posting.
    if (const auto chosen = finish(t, false); chosen && isWindow(hwnd))
        postChoice(hwnd, *chosen);
}

}  // namespace

void setMenusWaitForInput(bool wait) {
    waitsForInput = wait;
}

bool isMenuTracked() {
    return tracking != nullptr;
}

// A bar item's place is known at any time; a popup's only while it is open and when asked on the
// thread that tracks it. `rect` is in screen coordinates, and is left alone on false.
bool getMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT& rect) {
    if (menu != nullptr && menu == getMenu(hwnd)) {
        const auto layout = detail::menuBarLayout(hwnd);
        if (!layout || position >= layout->items.size())
            return false;
        rect = offsetRect(layout->items[position], layout->window.left, layout->window.top);
        return true;
    }
    if (tracking == nullptr)
        return false;
    for (const sLevel& level : tracking->levels)
        if (level.menu == menu && position < level.rects.size() && level.window != nullptr) {
            rect = screenRectOf(level, static_cast<int>(position));
            return true;
        }
    return false;
}

sMenuBarItemState menuBarItemState(HWND hwnd, int position) {
    sMenuBarItemState state;
    // Hovering counts only while this thread tracks no menu; during a tracking the other windows'
    // bars show nothing hot.
    if (tracking == nullptr || !tracking->fromBar || tracking->owner != hwnd) {
        const auto hovered = hoveredBarItems.find(hwnd);
        state.hot = tracking == nullptr && hovered != hoveredBarItems.end() && hovered->second == position;
        return state;
    }
    // A highlighted item is hot while the bar is closed and selected once its popup is open, never
    // both.
    state.hot = tracking->barHot == position && !tracking->barOpen;
    state.selected = tracking->barHot == position && tracking->barOpen;
    state.underlines = tracking->keyboard;
    return state;
}

sPopupMenuView popupMenuView(HWND popup) {
    sPopupMenuView view;
    // Without a tracking, or for a window that is not one of its levels, the view stays as
    // constructed, with no items.
    if (tracking == nullptr)
        return view;
    for (const sLevel& level : tracking->levels) {
        if (level.window != popup)
            continue;
        view.menu = level.menu;
        view.dpi = level.dpi;
        view.underlines = tracking->keyboard;
        for (std::size_t i = 0; i < level.entries.size(); ++i) {
            const sEntry& entry = level.entries[i];
            sPopupMenuItemView item;
            item.rect = level.rects[i];
            // "Open\tCtrl+O" becomes the label "Open" and the shortcut "Ctrl+O"; without a tab the
            // whole text is the label.
            const auto tab = entry.text.find(u'\t');
            item.label = entry.text.substr(0, tab);
            if (tab != std::u16string::npos)
                item.shortcut = entry.text.substr(tab + 1);
            item.separator = entry.separator();
            item.checked = (entry.state & MFS_CHECKED) != 0;
            item.radio = (entry.type & MFT_RADIOCHECK) != 0;
            item.grayed = entry.grayed();
            item.submenu = entry.submenu != nullptr;
            item.hot = level.hot == static_cast<int>(i);
            item.bitmap = entry.bitmap;
            view.items.push_back(std::move(item));
        }
    }
    return view;
}

namespace detail {

// Nothing is painted here: the frame is marked and its owning thread woken to do it. Unknown
// windows and those without a bar are ignored.
void invalidateMenuBar(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    if (auto* window = system.findWindow(hwnd); window != nullptr && window->menuBar) {
        window->frameDirty = true;
        window->owner->waiter->wake();
    }
}

int trackPopupMenuShown(HMENU menu, UINT flags, POINT at, HWND owner) {
    // One menu at a time on a thread: a nested call answers 0, just like a menu closed without a
    // choice.
    if (tracking != nullptr)
        return 0;
    sTracking t;
    t.owner = owner;
    t.notify = (flags & TPM_NONOTIFY) == 0;
    tracking = &t;
    if (t.notify)
        sendMessage(owner, WM_ENTERMENULOOP, 1, 0);
    // The anchor is a rectangle without size at the given point, which openLevel takes as "slide
    // to fit" instead of flipping above.
    openLevel(t, menu, RECT{at.x, at.y, at.x, at.y}, false, 0);
    runLoop(t);
    const auto chosen = finish(t, true);
    if (!chosen)
        return 0;
    // The caller gets the id itself and no command is posted. Without this flag 1 only says that
    // something was chosen, and TPM_NONOTIFY suppresses the command as well.
    if ((flags & TPM_RETURNCMD) != 0)
        return static_cast<int>(chosen->id);
    if (t.notify)
        postChoice(owner, *chosen);
    return 1;
}

bool menuDefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Whether Alt went down and up with no other key between: the bar's
    // keyboard way in.
    static bool altAlone = false;
    // The result for every case that does not set its own. Returning true means the message is
    // dealt with; false leaves it to the rest of the default processing.
    result = 0;
    switch (message) {
    case WM_NCPAINT:
    case WM_NCACTIVATE:
        // Only the bar is drawn here, and only for a window that has one.
        if (getMenu(hwnd) != nullptr)
            if (const auto drawing = detail::menuPainter(); drawing && drawing->paintMenuBar)
                drawing->paintMenuBar(hwnd);
        result = message == WM_NCACTIVATE ? 1 : 0;
        return true;
    case 0x0091:  // the bar's background and an item: WM_UAHDRAWMENU, WM_UAHDRAWMENUITEM
    case 0x0092:
        if (const auto drawing = detail::menuPainter(); drawing && drawing->drawMenuBarDefault)
            drawing->drawMenuBarDefault(hwnd, message, lParam);
        return true;
    case 0x0094:  // WM_UAHMEASUREMENUITEM: the measure filled in stands
        return true;
    case WM_NCLBUTTONDOWN:
        if (wParam != static_cast<WPARAM>(HTMENU))
            return false;
        // The hover mark is dropped before the menu takes over, so that the item is not left hot
        // if the pointer is elsewhere when the menu closes.
        setHoveredBarItem(hwnd, -1);
        // Sent, so the call comes back only after the window has handled the command; the program
        // can see or replace it before it reaches WM_SYSCOMMAND below.
        sendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return true;
    case WM_NCMOUSEMOVE: {
        // The bar's item under the pointer shows hot until it leaves.
        const int position = wParam == static_cast<WPARAM>(HTMENU)
                                 ? detail::menuBarItemAt(hwnd, POINT{xOfLParam(lParam), yOfLParam(lParam)})
                                 : -1;
        setHoveredBarItem(hwnd, position);
        if (position >= 0) {
            // Requests the WM_NCMOUSELEAVE that clears the mark, as a pointer leaving the window
            // causes no further move message here.
            TRACKMOUSEEVENT track;
            track.dwFlags = TME_LEAVE | TME_NONCLIENT;
            track.hwndTrack = hwnd;
            trackMouseEvent(track);
        }
        return true;
    }
    case WM_NCMOUSELEAVE:
        setHoveredBarItem(hwnd, -1);
        return true;
    case WM_NCDESTROY:
        // Erased directly, since a window being destroyed needs no redraw. The false lets the rest
        // of the default processing see the message.
        hoveredBarItems.erase(hwnd);
        return false;
    case WM_SYSKEYDOWN:
        // Any other key pressed with Alt clears the mark: in Alt+F4 the F4 resets it, and letting
        // go of Alt then does not open the bar.
        altAlone = wParam == static_cast<WPARAM>(VK_MENU);
        return true;
    case WM_KEYDOWN:
        altAlone = false;
        return true;
    case WM_SYSKEYUP:
        // Sent to the top-level window because the focus, and so the key, may be in a child that
        // has no bar.
        if ((wParam == static_cast<WPARAM>(VK_MENU) && altAlone) || wParam == static_cast<WPARAM>(kMenuKeyF10))
            sendMessage(getAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, 0);
        altAlone = false;
        return true;
    case WM_SYSCHAR:
        altAlone = false;
        // The typed letter travels in lParam to trackMenuBar; the 0 sent for Alt or F10 alone
        // highlights the first item instead.
        sendMessage(getAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so they are masked
        // off before comparing.
        if ((wParam & 0xFFF0) == SC_MOUSEMENU)
            trackMenuBar(hwnd, POINT{xOfLParam(lParam), yOfLParam(lParam)}, 0);
        else if ((wParam & 0xFFF0) == SC_KEYMENU)
            trackMenuBar(hwnd, std::nullopt, static_cast<char16_t>(lParam));
        return true;
    default:
        return false;
    }
}

}  // namespace detail

}  // namespace host
