/*
 * Works out where windows may lie and how large they may be: size limits, the monitor and DPI of a
 * rectangle, and the client area. Choosing a monitor goes in two stages, first by shared area and
 * then by distance, so monitorOfRect answers for a rectangle off every screen too. Functions that
 * take the system expect its lock to be held; parentOf and recalcClientArea take it themselves.
 * The monitor list must not be empty, as its front entry is the fallback.
 */
#include "host/window/detail/windowGeometry.h"

#include "host/window/monitors.h"

#include <algorithm>
#include <mutex>

namespace host::detail {

HWND parentOf(HWND hwnd) {
    auto& system = messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr ? window->parent : nullptr;
}

MINMAXINFO defaultMinMaxInfo(cMessageSystem& system, const sWindow& window) {
    const auto dpi = static_cast<std::int32_t>(window.dpi);
    const RECT frame = frameInsetsOf(system, window);
    RECT screen = system.monitors.front().rect;
    for (const auto& monitor : system.monitors)
        screen = unionRect(screen, monitor.rect);
    const RECT work = system.monitors.front().work;
    MINMAXINFO info;
    info.ptMinTrackSize = POINT{mulDiv(136, dpi, 96), mulDiv(39, dpi, 96)};
    info.ptMaxTrackSize = POINT{screen.right - screen.left + frame.left + frame.right,
                                screen.bottom - screen.top + frame.left + frame.right};
    // With a frame of 8 and a work area of 1920 by 1040 this gives 1936 by 1056 at -8,-8, so the
    // borders fall just outside the work area.
    info.ptMaxSize = POINT{work.right - work.left + 2 * frame.left, work.bottom - work.top + 2 * frame.left};
    info.ptMaxPosition = POINT{-frame.left, -frame.left};
    return info;
}

const sMonitor* overlappedMonitor(cMessageSystem& system, const RECT& rect) {
    const sMonitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const auto& monitor : system.monitors) {
        const RECT shared = intersectRect(monitor.rect, rect);
        const auto area = static_cast<std::int64_t>(shared.right - shared.left) * (shared.bottom - shared.top);
        // Starting from 0 with a strict comparison, a monitor that shares nothing is not chosen,
        // and an equal area does not displace the earlier monitor.
        if (area > bestArea) {
            bestArea = area;
            best = &monitor;
        }
    }
    if (best == nullptr && isRectEmpty(rect))
        for (const auto& monitor : system.monitors)
            if (ptInRect(monitor.rect, POINT{rect.left, rect.top}))
                return &monitor;
    return best;
}

const sMonitor& monitorOfRect(cMessageSystem& system, const RECT& rect) {
    if (const sMonitor* overlapped = overlappedMonitor(system, rect))
        return *overlapped;
    // In 64 bits: the sum of two far coordinates leaves 32.
    const std::int64_t x = (std::int64_t{rect.left} + rect.right) / 2;
    const std::int64_t y = (std::int64_t{rect.top} + rect.bottom) / 2;
    const auto distanceSquared = [&](const RECT& area) {
        // The right edge is exclusive, so the nearest point is at most right - 1: for x = 2000 and
        // a monitor from 0 to 1920 it is 1919, and dx is -81.
        const std::int64_t dx = std::clamp<std::int64_t>(x, area.left, std::int64_t{area.right} - 1) - x;
        const std::int64_t dy = std::clamp<std::int64_t>(y, area.top, std::int64_t{area.bottom} - 1) - y;
        return dx * dx + dy * dy;
    };
    const sMonitor* best = &system.monitors.front();
    for (const auto& monitor : system.monitors)
        if (distanceSquared(monitor.rect) < distanceSquared(best->rect))
            best = &monitor;
    return *best;
}

UINT dpiOfRect(cMessageSystem& system, const RECT& rect) {
    return monitorOfRect(system, rect).dpi;
}

void setDpiOfTree(cMessageSystem& system, HWND hwnd, UINT dpi) {
    std::vector<HWND> tree;
    system.collectSubtree(hwnd, tree);
    // Handles are dereferenced unchecked, so the caller's lock must cover both the collecting and
    // this loop.
    for (const HWND member : tree)
        system.findWindow(member)->dpi = dpi;
}

void recalcClientArea(HWND hwnd, WINDOWPOS* pos) {
    auto& system = messageSystem();
    NCCALCSIZE_PARAMS params;
    {
        std::lock_guard held(system.lock);
        const auto* window = system.findWindow(hwnd);
        if (window == nullptr)
            return;
        params.rgrc[0] = params.rgrc[1] = window->rect;
        params.rgrc[2] = window->rect;
        params.lppos = pos;
    }
    send(hwnd, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&params));
    std::lock_guard held(system.lock);
    // The procedure ran without the lock and may have destroyed the window, so the earlier pointer
    // cannot be used again.
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return;
    // Whatever the procedure answered stays inside the window.
    const RECT& rect = window->rect;
    RECT client = params.rgrc[0];
    client.left = std::clamp(client.left, rect.left, rect.right);
    client.top = std::clamp(client.top, rect.top, rect.bottom);
    client.right = std::clamp(client.right, client.left, rect.right);
    client.bottom = std::clamp(client.bottom, client.top, rect.bottom);
    // Kept relative to the window's corner: a window at 100,100 whose client area starts at
    // 108,130 stores 8,30.
    window->client = offsetRect(client, -rect.left, -rect.top);
}

}  // namespace host::detail
