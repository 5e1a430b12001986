/*
 * Holds menus as handles into one table, where an item refers to its submenu by handle and a tree
 * is walked by looking each handle up again. The window maps tie menu handles to windows, for the
 * bar and for the system menu. Item calls resolve a command or position to the holding menu and an
 * index, then read or change that item under menuLock. trackPopupMenu either hands over to the
 * interactive tracking or plays a queued answer through the window's messages, letting go of the
 * lock around each send. The queues of answers and steps are filled and drained through the detail
 * functions.
 */
#include "host/window/menus.h"

#include "host/window/cHandleTable.h"
#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/menuTracking.h"
#include "host/window/detail/popupMenuAnswers.h"
#include "host/window/menuDisplay.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace host {

namespace {

struct sItem {
    UINT type = MFT_STRING;
    UINT state = 0;
    UINT id = 0;
    // When set, a search by command looks inside the submenu and does not compare this item's own
    // id.
    HMENU submenu = nullptr;
    std::uintptr_t bitmap = 0;
    std::uintptr_t data = 0;
    std::u16string text;
};

struct sMenu {
    std::vector<sItem> items;
    UINT style = 0;
    std::uintptr_t data = 0;
};

// Guards the table, the maps and the queues below. It is not recursive, so code that holds it must
// use findMenu and destroyLocked, not isMenu or destroyMenu. markMenuBar takes the window system's
// lock while this one is held; taking the two in the opposite order elsewhere could deadlock.
std::mutex menuLock;
cHandleTable<sMenu> menuTable;
// One menu may stand here for several windows; destroying it takes the bar from each of them.
std::map<HWND, HMENU> windowMenus;
std::map<HWND, HMENU> systemMenus;
// An entry without a value is a scripted dismissal, which differs from an empty queue: the first
// ends trackPopupMenu with 0, the second makes it show the menu.
std::deque<std::optional<UINT>> popupAnswers;
std::deque<std::function<void()>> menuSteps;

std::uint64_t menuHandleValue(HMENU menu) {
    return reinterpret_cast<std::uintptr_t>(menu);
}

// Needs the lock.
sMenu* findMenu(HMENU menu) {
    return menuTable.find(menuHandleValue(menu));
}

HMENU newMenu() {
    std::lock_guard held(menuLock);
    return reinterpret_cast<HMENU>(menuTable.add(sMenu{}));
}

// Whether the window shows a menu bar, for its frame. Takes the window
// system's lock.
void markMenuBar(HWND hwnd, bool shown) {
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    if (auto* window = system.findWindow(hwnd)) {
        window->menuBar = shown;
        window->frameDirty = shown;
    }
}

// Needs the lock.
void destroyLocked(HMENU menu) {
    // The menu leaves the table before its items are visited, so a submenu that occurs twice, or
    // one that leads back to this menu, is not found the second time and the recursion ends.
    const std::optional<sMenu> removed = menuTable.remove(menuHandleValue(menu));
    if (!removed)
        return;
    // The windows are told first, because the erase below removes the entries that name them.
    for (const auto& [hwnd, shown] : windowMenus)
        if (shown == menu)
            markMenuBar(hwnd, false);
    std::erase_if(windowMenus, [menu](const auto& entry) { return entry.second == menu; });
    std::erase_if(systemMenus, [menu](const auto& entry) { return entry.second == menu; });
    for (const sItem& item : removed->items)
        destroyLocked(item.submenu);
}

struct sFound {
    HMENU menu = nullptr;  // the menu that holds the item
    std::size_t position = 0;
};

// By command: depth first, the menu's own items before its submenus' in
// order, as Windows searches. Needs the lock.
std::optional<sFound> findItem(HMENU menu, UINT item, bool byPosition) {
    sMenu* found = findMenu(menu);
    if (found == nullptr)
        return std::nullopt;
    if (byPosition) {
        if (item >= found->items.size())
            return std::nullopt;
        return sFound{menu, item};
    }
    // Items are tried in position order and a submenu is searched as soon as it is reached. With a
    // submenu at position 0 that holds command 7 and a plain item 7 at position 1, the result is
    // the one inside the submenu, so the menu in the result can differ from the one asked about.
    for (std::size_t position = 0; position < found->items.size(); ++position) {
        const sItem& candidate = found->items[position];
        if (candidate.submenu != nullptr) {
            if (auto inside = findItem(candidate.submenu, item, false))
                return inside;
        } else if (candidate.id == item && (candidate.type & MFT_SEPARATOR) == 0) {
            return sFound{menu, position};
        }
    }
    return std::nullopt;
}

// Needs the lock, and a result of findItem obtained under the same hold of it: neither the menu
// nor the position is checked again. The reference lasts until the menu's items are inserted or
// erased.
sItem& itemAt(const sFound& found) {
    return findMenu(found.menu)->items[found.position];
}

// Fields outside the mask keep their value, which for a freshly made item is the default of sItem.
// The submenu handle is stored unchecked, so callers verify it first.
void apply(sItem& item, const MENUITEMINFOW& info) {
    if ((info.fMask & MIIM_FTYPE) != 0)
        item.type = info.fType;
    if ((info.fMask & MIIM_STATE) != 0)
        item.state = info.fState;
    if ((info.fMask & MIIM_ID) != 0)
        item.id = info.wID;
    if ((info.fMask & MIIM_SUBMENU) != 0)
        item.submenu = info.hSubMenu;
    if ((info.fMask & MIIM_BITMAP) != 0)
        item.bitmap = info.hbmpItem;
    if ((info.fMask & MIIM_DATA) != 0)
        item.data = info.dwItemData;
    if ((info.fMask & MIIM_STRING) != 0)
        item.text = info.dwTypeData;
}

// Shared by removeMenu and deleteMenu. By command, the item may be taken out of a submenu, so the
// erase works on the menu that was found and not on the one passed in.
bool takeOut(HMENU menu, UINT item, UINT flags, bool destroySubmenu) {
    std::lock_guard held(menuLock);
    const auto found = findItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return false;
    auto& items = findMenu(found->menu)->items;
    // Read before the erase, which destroys the item. Without destroySubmenu the submenu stays in
    // the table and whoever holds its handle has to destroy it.
    const HMENU submenu = items[found->position].submenu;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(found->position));
    if (destroySubmenu)
        destroyLocked(submenu);
    return true;
}

// The chain of (menu, position) from `menu` down to the enabled item of the
// command; empty when there is none. Needs the lock.
std::vector<sFound> pathTo(HMENU menu, UINT command) {
    const sMenu* found = findMenu(menu);
    if (found == nullptr)
        return {};
    for (std::size_t position = 0; position < found->items.size(); ++position) {
        const sItem& item = found->items[position];
        // The mask 0x0003 covers MF_GRAYED and MF_DISABLED, so either bit excludes the item. For
        // an item with a submenu this also puts everything beneath it out of reach.
        if ((item.state & MFS_GRAYED) != 0)
            continue;
        if (item.submenu != nullptr) {
            auto below = pathTo(item.submenu, command);
            if (!below.empty()) {
                // The chain is built from the inside out, each level putting its own step in
                // front. A command at position 2 of a submenu that sits at position 1 gives (menu,
                // 1), (submenu, 2).
                below.insert(below.begin(), sFound{menu, position});
                return below;
            }
        } else if (item.id == command && (item.type & MFT_SEPARATOR) == 0) {
            return {sFound{menu, position}};
        }
    }
    return {};
}

}  // namespace

namespace detail {

void queuePopupMenuAnswer(std::optional<UINT> command) {
    std::lock_guard held(menuLock);
    popupAnswers.push_back(command);
}

void clearPopupMenuAnswers() {
    std::lock_guard held(menuLock);
    popupAnswers.clear();
}

// Gives no value both for a scripted dismissal and for an empty queue; a caller that must tell
// them apart asks hasPopupMenuAnswer first.
std::optional<UINT> takePopupMenuAnswer() {
    std::lock_guard held(menuLock);
    if (popupAnswers.empty())
        return std::nullopt;
    const auto answer = popupAnswers.front();
    popupAnswers.pop_front();
    return answer;
}

bool hasPopupMenuAnswer() {
    std::lock_guard held(menuLock);
    return !popupAnswers.empty();
}

void queueMenuStep(std::function<void()> step) {
    std::lock_guard held(menuLock);
    menuSteps.push_back(std::move(step));
}

void clearMenuSteps() {
    std::lock_guard held(menuLock);
    menuSteps.clear();
}

// Hands the step out rather than running it here, so the lock is free again by the time the caller
// runs it and the step may use menus itself. An empty function means that none is left.
std::function<void()> takeMenuStep() {
    std::lock_guard held(menuLock);
    if (menuSteps.empty())
        return {};
    auto step = std::move(menuSteps.front());
    menuSteps.pop_front();
    return step;
}

}  // namespace detail

HMENU createMenu() {
    return newMenu();
}

HMENU createPopupMenu() {
    return newMenu();
}

bool destroyMenu(HMENU menu) {
    std::lock_guard held(menuLock);
    if (findMenu(menu) == nullptr)
        return false;
    destroyLocked(menu);
    return true;
}

bool isMenu(HMENU menu) {
    std::lock_guard held(menuLock);
    return findMenu(menu) != nullptr;
}

bool insertMenuItem(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info) {
    std::lock_guard held(menuLock);
    sMenu* target = findMenu(menu);
    // A null submenu is accepted, since it means the item has none; any other handle must name a
    // living menu.
    if (target == nullptr || ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu != nullptr && findMenu(info.hSubMenu) == nullptr))
        return false;
    sFound where{menu, target->items.size()};
    if (byPosition) {
        where.position = std::min<std::size_t>(item, target->items.size());
    } else {
        // By command the new item goes directly before the one found, in the menu that holds it,
        // which may be a submenu of the one passed in.
        const auto found = findItem(menu, item, false);
        if (!found)
            return false;
        where = *found;
    }
    sItem added;
    apply(added, info);
    auto& items = findMenu(where.menu)->items;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(where.position), std::move(added));
    return true;
}

bool appendMenu(HMENU menu, UINT flags, std::uintptr_t idOrSubmenu, std::u16string_view text) {
    MENUITEMINFOW info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_ID | MIIM_SUBMENU;
    // MF_SEPARATOR and MFT_SEPARATOR are the same bit, so the flag serves as the item's type;
    // without it the type is 0, which is MFT_STRING.
    info.fType = flags & MF_SEPARATOR;
    info.fState = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    // Only one of the two is filled in: a popup item keeps command 0 and a plain item keeps a null
    // submenu.
    if ((flags & MF_POPUP) != 0)
        info.hSubMenu = reinterpret_cast<HMENU>(idOrSubmenu);
    else
        info.wID = static_cast<UINT>(idOrSubmenu);
    info.dwTypeData = text;
    std::lock_guard held(menuLock);
    sMenu* target = findMenu(menu);
    if (target == nullptr || (info.hSubMenu != nullptr && findMenu(info.hSubMenu) == nullptr))
        return false;
    sItem added;
    apply(added, info);
    target->items.push_back(std::move(added));
    return true;
}

bool setMenuItemInfo(HMENU menu, UINT item, bool byPosition, const MENUITEMINFOW& info) {
    std::lock_guard held(menuLock);
    const auto found = findItem(menu, item, byPosition);
    if (!found || ((info.fMask & MIIM_SUBMENU) != 0 && info.hSubMenu != nullptr && findMenu(info.hSubMenu) == nullptr))
        return false;
    // A submenu the item held before is not destroyed when another handle or null replaces it; it
    // remains a menu of its own.
    apply(itemAt(*found), info);
    return true;
}

bool getMenuItemInfo(HMENU menu, UINT item, bool byPosition, MENUITEMINFOW& info) {
    std::lock_guard held(menuLock);
    const auto found = findItem(menu, item, byPosition);
    if (!found)
        return false;
    const sItem& source = itemAt(*found);
    if ((info.fMask & MIIM_FTYPE) != 0)
        info.fType = source.type;
    if ((info.fMask & MIIM_STATE) != 0)
        info.fState = source.state;
    if ((info.fMask & MIIM_ID) != 0)
        info.wID = source.id;
    if ((info.fMask & MIIM_SUBMENU) != 0)
        info.hSubMenu = source.submenu;
    if ((info.fMask & MIIM_BITMAP) != 0)
        info.hbmpItem = source.bitmap;
    if ((info.fMask & MIIM_DATA) != 0)
        info.dwItemData = source.data;
    if ((info.fMask & MIIM_STRING) != 0)
        info.dwTypeData = source.text;
    return true;
}

bool removeMenu(HMENU menu, UINT item, UINT flags) {
    return takeOut(menu, item, flags, false);
}

bool deleteMenu(HMENU menu, UINT item, UINT flags) {
    return takeOut(menu, item, flags, true);
}

int getMenuItemCount(HMENU menu) {
    std::lock_guard held(menuLock);
    const sMenu* found = findMenu(menu);
    return found != nullptr ? static_cast<int>(found->items.size()) : -1;
}

int checkMenuItem(HMENU menu, UINT item, UINT flags) {
    std::lock_guard held(menuLock);
    const auto found = findItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return -1;
    sItem& target = itemAt(*found);
    const int previous = static_cast<int>(target.state & MF_CHECKED);
    // Only the check bit changes. A greyed and checked item, 0x0009, given MF_UNCHECKED becomes
    // 0x0001, and the answer is 8.
    target.state = (target.state & ~MFS_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

int enableMenuItem(HMENU menu, UINT item, UINT flags) {
    std::lock_guard held(menuLock);
    const auto found = findItem(menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return -1;
    sItem& target = itemAt(*found);
    const int previous = static_cast<int>(target.state & (MF_GRAYED | MF_DISABLED));
    // Both bits are cleared before the new ones go in, so MF_ENABLED, which is 0, lifts either.
    // State 0x000B becomes 0x0008 and the answer is 3.
    target.state = (target.state & ~MFS_GRAYED) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

bool setMenuInfo(HMENU menu, const MENUINFO& info) {
    std::lock_guard held(menuLock);
    sMenu* found = findMenu(menu);
    if (found == nullptr)
        return false;
    if ((info.fMask & MIM_STYLE) != 0)
        found->style = info.dwStyle;
    if ((info.fMask & MIM_MENUDATA) != 0)
        found->data = info.dwMenuData;
    return true;
}

bool getMenuInfo(HMENU menu, MENUINFO& info) {
    std::lock_guard held(menuLock);
    const sMenu* found = findMenu(menu);
    if (found == nullptr)
        return false;
    if ((info.fMask & MIM_STYLE) != 0)
        info.dwStyle = found->style;
    if ((info.fMask & MIM_MENUDATA) != 0)
        info.dwMenuData = found->data;
    return true;
}

bool setMenu(HWND hwnd, HMENU menu) {
    // A child window's menu field is its id.
    if (!isWindow(hwnd) || (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & WS_CHILD) != 0)
        return false;
    // Remembers whether a bar was there, so that only gaining or losing one recalculates the
    // frame. Replacing one menu by another leaves the band's presence unchanged and skips
    // setWindowPos.
    bool hadMenu = false;
    {
        std::lock_guard held(menuLock);
        if (menu != nullptr && findMenu(menu) == nullptr)
            return false;
        hadMenu = windowMenus.contains(hwnd);
        if (menu == nullptr) {
            windowMenus.erase(hwnd);
        } else {
            // Windows are never given the handle of a gone one again: their entries go here.
            std::erase_if(windowMenus, [](const auto& entry) { return !isWindow(entry.first); });
            // The menu that stood here before is not destroyed; its handle stays valid for the
            // caller.
            windowMenus[hwnd] = menu;
        }
        // Has to come before setWindowPos, so that the frame is worked out with the new state of
        // the bar. That call waits until the lock is released, because it can run the window's
        // procedure, which may use menus.
        markMenuBar(hwnd, menu != nullptr);
    }
    // The bar's band comes or goes above the client area.
    if (hadMenu != (menu != nullptr))
        setWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

HMENU getMenu(HWND hwnd) {
    if (!isWindow(hwnd))
        return nullptr;
    std::lock_guard held(menuLock);
    const auto found = windowMenus.find(hwnd);
    return found != windowMenus.end() ? found->second : nullptr;
}

HMENU getSystemMenu(HWND hwnd, bool revert) {
    if (!isWindow(hwnd) || (static_cast<DWORD>(getWindowLongPtr(hwnd, GWL_STYLE)) & WS_CHILD) != 0)
        return nullptr;
    HMENU menu = nullptr;
    {
        std::lock_guard held(menuLock);
        // Windows are never given the handle of a gone one again.
        std::erase_if(systemMenus, [](const auto& entry) { return !isWindow(entry.first); });
        if (const auto found = systemMenus.find(hwnd); found != systemMenus.end())
            menu = found->second;
    }
    if (revert) {
        // The default menu comes back at the next ask.
        if (menu != nullptr)
            destroyMenu(menu);
        return nullptr;
    }
    if (menu != nullptr)
        return menu;
    // Made with the lock released, since createPopupMenu and appendMenu each take it. The window's
    // entry is recorded only once the Close item is in place.
    menu = createPopupMenu();
    if (menu == nullptr || !appendMenu(menu, MF_STRING, SC_CLOSE, u"Close"))
        return nullptr;
    std::lock_guard held(menuLock);
    systemMenus[hwnd] = menu;
    return menu;
}

bool closeRequestAllowed(HWND hwnd) {
    // Only a greyed Close item refuses the request. A window whose system menu was not asked for
    // yet, or whose Close item was removed, still allows it.
    HMENU menu = nullptr;
    {
        std::lock_guard held(menuLock);
        if (const auto found = systemMenus.find(hwnd); found != systemMenus.end())
            menu = found->second;
    }
    MENUITEMINFOW info;
    info.fMask = MIIM_STATE;
    return menu == nullptr || !getMenuItemInfo(menu, SC_CLOSE, false, info) || (info.fState & MFS_GRAYED) == 0;
}

bool drawMenuBar(HWND hwnd) {
    // A window without a menu has nothing to draw and still counts as success; only a handle that
    // is no window gives false.
    if (getMenu(hwnd) == nullptr)
        return isWindow(hwnd);
    detail::invalidateMenuBar(hwnd);
    return true;
}

int trackPopupMenu(HMENU menu, UINT flags, std::int32_t x, std::int32_t y, HWND hwnd) {
    if (!isMenu(menu) || !isWindow(hwnd))
        return 0;
    // Without a scripted answer the menu shows and the user chooses.
    if (!detail::hasPopupMenuAnswer())
        return detail::trackPopupMenuShown(menu, flags, POINT{x, y}, hwnd);
    const bool notify = (flags & TPM_NONOTIFY) == 0;
    if (notify) {
        sendMessage(hwnd, WM_ENTERMENULOOP, 1, 0);
        sendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    // The menu is open while the display answers: what WM_INITMENUPOPUP
    // changed counts.
    const std::optional<UINT> answer = detail::takePopupMenuAnswer();
    std::vector<sFound> path;
    std::optional<UINT> notifyStyle;
    if (answer) {
        std::lock_guard held(menuLock);
        path = pathTo(menu, *answer);
        // The style comes from the menu that holds the chosen item, not from the root. It is read
        // now because the window procedures called below may destroy that menu before the command
        // is posted.
        if (!path.empty())
            notifyStyle = findMenu(path.back().menu)->style & MNS_NOTIFYBYPOS;
    }
    if (notify) {
        // The last step of the path is the chosen item itself and opens nothing, so a path of
        // three steps announces two submenus.
        for (std::size_t step = 0; step + 1 < path.size(); ++step) {
            HMENU submenu = nullptr;
            {
                std::lock_guard held(menuLock);
                // Looked up again at each step, because the procedure that received the previous
                // message may have destroyed the menu or shortened it. The submenu then goes out
                // as null.
                if (const sMenu* holder = findMenu(path[step].menu); holder != nullptr && path[step].position < holder->items.size())
                    submenu = holder->items[path[step].position].submenu;
            }
            sendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu),
                        makeWParam(static_cast<UINT>(path[step].position), 0));
        }
        if (!path.empty())
            sendMessage(hwnd, WM_MENUSELECT, makeWParam(*answer, 0),
                        reinterpret_cast<LPARAM>(path.back().menu));
        // Flags of 0xFFFF with a null menu tell the window that the menu has closed. This and the
        // two messages after it are sent for a dismissal as well.
        sendMessage(hwnd, WM_MENUSELECT, makeWParam(0, 0xFFFF), 0);
        sendMessage(hwnd, WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        sendMessage(hwnd, WM_EXITMENULOOP, 1, 0);
    }
    if (path.empty())
        return 0;
    // Returns before anything is posted, so the caller gets the command only as the result.
    if ((flags & TPM_RETURNCMD) != 0)
        return static_cast<int>(*answer);
    if (notify) {
        // Posted rather than sent, so the window handles the command from its queue after the
        // closing messages above. The command is cut to its low word: 0x12345 arrives as 0x2345,
        // with the high word 0 that marks a menu.
        if (notifyStyle.value_or(0) != 0)
            postMessage(hwnd, WM_MENUCOMMAND, path.back().position, reinterpret_cast<LPARAM>(path.back().menu));
        else
            postMessage(hwnd, WM_COMMAND, *answer & 0xFFFFu, 0);
    }
    return 1;
}

int trackPopupMenuEx(HMENU menu, UINT flags, std::int32_t x, std::int32_t y, HWND hwnd, const void*) {
    return trackPopupMenu(menu, flags, x, y, hwnd);
}

}  // namespace host
