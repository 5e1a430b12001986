/*
 * Keeps the process's list of monitors in the shared message system and answers which monitor a
 * point, rectangle or window belongs to. setMonitors replaces the list, then tells top-level
 * windows about the change; the queries only read it. The first entry is the primary monitor, and
 * handles follow position in the list. The helpers in the unnamed namespace take no lock
 * themselves: their callers hold system.lock for as long as they use a monitor pointer or
 * reference, since replacing the list invalidates it.
 */
#include "host/window/monitors.h"

#include "host/window/detail/cMessageSystem.h"
#include "host/window/detail/windowGeometry.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <string>

namespace host {

using detail::messageSystem;

namespace {

const detail::sMonitor* findMonitor(detail::cMessageSystem& system, HMONITOR handle) {
    for (const auto& monitor : system.monitors)
        if (monitor.handle == handle)
            return &monitor;
    return nullptr;
}

// Right and bottom edges are exclusive, so the nearest pixel inside is at most right - 1: for x
// from 0 to 1920, a point at 1925 clamps to 1919 and adds 36. The rectangle must be at least one
// pixel each way, as std::clamp needs ordered bounds.
std::int64_t distanceSquared(const RECT& rect, POINT point) {
    const std::int64_t dx = std::clamp(point.x, rect.left, rect.right - 1) - point.x;
    const std::int64_t dy = std::clamp(point.y, rect.top, rect.bottom - 1) - point.y;
    return dx * dx + dy * dy;
}

// Needs a non-empty list because of front(), which is why setMonitors refuses an empty one. At
// equal distance the earlier monitor wins; flags other than the two tested give null.
HMONITOR fallback(detail::cMessageSystem& system, UINT flags, POINT near) {
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return system.monitors.front().handle;
    if (flags != MONITOR_DEFAULTTONEAREST)
        return nullptr;
    const detail::sMonitor* best = &system.monitors.front();
    for (const auto& monitor : system.monitors)
        if (distanceSquared(monitor.rect, near) < distanceSquared(best->rect, near))
            best = &monitor;
    return best->handle;
}

HMONITOR fromRect(detail::cMessageSystem& system, const RECT& rect, UINT flags) {
    if (flags == MONITOR_DEFAULTTONEAREST)
        return detail::monitorOfRect(system, rect).handle;
    if (const auto* monitor = detail::overlappedMonitor(system, rect))
        return monitor->handle;
    // The nearest case has returned above, so the point passed here is never looked at.
    return fallback(system, flags, POINT{});
}

void fillInfo(const detail::cMessageSystem& system, const detail::sMonitor& monitor, MONITORINFO& info) {
    info.rcMonitor = monitor.rect;
    info.rcWork = monitor.work;
    // Compares addresses, so `monitor` must be the element in the list itself; a copy would never
    // count as primary.
    info.dwFlags = &monitor == &system.monitors.front() ? MONITORINFOF_PRIMARY : 0;
}

}  // namespace

bool setMonitors(const std::vector<sMonitorSetup>& monitors) {
    if (monitors.empty())
        return false;
    auto& system = messageSystem();
    std::vector<std::pair<HWND, UINT>> dpiChanges;
    std::vector<HWND> topLevels;
    {
        std::lock_guard held(system.lock);
        system.monitors.clear();
        // Handles run 0x10, 0x20 and so on by position, so after a replacement an old handle names
        // whichever monitor now has that place.
        std::uintptr_t handle = 0x10;
        for (const auto& setup : monitors) {
            system.monitors.push_back(detail::sMonitor{reinterpret_cast<HMONITOR>(handle), setup.rect,
                                                       isRectEmpty(setup.work) ? setup.rect : setup.work,
                                                       setup.dpi});
            handle += 0x10;
        }
        topLevels = system.topLevels();
        for (const HWND hwnd : topLevels) {
            const auto* window = system.findWindow(hwnd);
            const UINT dpi = detail::dpiOfRect(system, window->rect);
            if (dpi != window->dpi)
                dpiChanges.emplace_back(hwnd, window->dpi);
        }
    }
    for (const auto& [hwnd, oldDpi] : dpiChanges) {
        RECT suggested;
        UINT newDpi = oldDpi;
        {
            // The lock is not held across send, so windows may have gone or moved since the first
            // pass; each is looked up again and its DPI worked out afresh.
            std::lock_guard held(system.lock);
            auto* window = system.findWindow(hwnd);
            if (window == nullptr)
                continue;
            newDpi = detail::dpiOfRect(system, window->rect);
            // Stored before the message goes out, so getDpiForWindow already gives the new value
            // inside the window procedure.
            detail::setDpiOfTree(system, hwnd, newDpi);
            suggested = window->rect;
        }
        // Keeps the top left corner and scales the size: 800 wide going from 96 to 144 DPI becomes
        // 1200. This is only a proposal; the window's stored rectangle is not changed here.
        suggested.right = suggested.left + mulDiv(suggested.right - suggested.left, static_cast<std::int32_t>(newDpi),
                                                  static_cast<std::int32_t>(oldDpi));
        suggested.bottom = suggested.top + mulDiv(suggested.bottom - suggested.top, static_cast<std::int32_t>(newDpi),
                                                  static_cast<std::int32_t>(oldDpi));
        detail::send(hwnd, WM_DPICHANGED, (static_cast<WPARAM>(newDpi) << 16) | newDpi,
                     reinterpret_cast<LPARAM>(&suggested));
    }
    // As Windows: the bits per pixel, and the primary screen's size in pixels.
    const RECT& primary = monitors.front().rect;
    // Height in the high word, width in the low: 1920 by 1080 gives 0x04380780.
    const auto screenSize = static_cast<LPARAM>(
        (static_cast<std::uint32_t>(primary.bottom - primary.top) & 0xFFFF) << 16 |
        (static_cast<std::uint32_t>(primary.right - primary.left) & 0xFFFF));
    for (const HWND hwnd : topLevels)
        detail::send(hwnd, WM_DISPLAYCHANGE, 32, screenSize);
    return true;
}

HMONITOR monitorFromPoint(POINT point, UINT flags) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    for (const auto& monitor : system.monitors)
        if (ptInRect(monitor.rect, point))
            return monitor.handle;
    return fallback(system, flags, point);
}

HMONITOR monitorFromRect(const RECT& rect, UINT flags) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    return fromRect(system, rect, flags);
}

HMONITOR monitorFromWindow(HWND hwnd, UINT flags) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    // An unknown window is treated as the point (0, 0) when the nearest monitor is asked for.
    if (system.findWindow(hwnd) == nullptr)
        return fallback(system, flags, POINT{});
    return fromRect(system, system.screenRect(system.rootOf(hwnd)), flags);
}

bool getMonitorInfo(HMONITOR handle, MONITORINFO& info) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* monitor = findMonitor(system, handle);
    if (monitor == nullptr)
        return false;
    fillInfo(system, *monitor, info);
    return true;
}

bool getMonitorInfo(HMONITOR handle, MONITORINFOEXW& info) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* monitor = findMonitor(system, handle);
    if (monitor == nullptr)
        return false;
    fillInfo(system, *monitor, info);
    // The position in the list counted from 1, so the second monitor is named \\.\DISPLAY2.
    const auto number = std::to_string(monitor - system.monitors.data() + 1);
    std::u16string name = u"\\\\.\\DISPLAY";
    name.append(number.begin(), number.end());
    std::fill(std::begin(info.szDevice), std::end(info.szDevice), u'\0');
    // Copies at most CCHDEVICENAME - 1 units over the zeroed array, so a terminator always
    // remains.
    std::copy_n(name.begin(), std::min(name.size(), CCHDEVICENAME - 1), info.szDevice);
    return true;
}

void enumDisplayMonitors(const std::function<bool(HMONITOR, const RECT&)>& callback) {
    // Works on a copy so the callback runs without the lock and may itself call functions that
    // take it, even setMonitors; the walk then still goes through the old list.
    std::vector<detail::sMonitor> monitors;
    {
        auto& system = messageSystem();
        std::lock_guard held(system.lock);
        monitors = system.monitors;
    }
    for (const auto& monitor : monitors)
        if (!callback(monitor.handle, monitor.rect))
            return;
}

UINT getDpiForMonitor(HMONITOR handle) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* monitor = findMonitor(system, handle);
    return monitor != nullptr ? monitor->dpi : 0;
}

UINT getDpiForWindow(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? window->dpi : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace host
