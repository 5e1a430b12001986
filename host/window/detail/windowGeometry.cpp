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
    const RECT frame = frameInsets(window.style, window.exStyle, window.dpi);
    RECT screen = system.monitors.front().rect;
    for (const auto& monitor : system.monitors)
        screen = unionOf(screen, monitor.rect);
    const RECT work = system.monitors.front().work;
    MINMAXINFO info;
    info.ptMinTrackSize = POINT{mulDiv(136, dpi, 96), mulDiv(39, dpi, 96)};
    info.ptMaxTrackSize = POINT{screen.right - screen.left + frame.left + frame.right,
                                screen.bottom - screen.top + frame.left + frame.right};
    info.ptMaxSize = POINT{work.right - work.left + 2 * frame.left, work.bottom - work.top + 2 * frame.left};
    info.ptMaxPosition = POINT{-frame.left, -frame.left};
    return info;
}

UINT dpiOfRect(cMessageSystem& system, const RECT& rect) {
    const sMonitor* best = &system.monitors.front();
    std::int64_t bestArea = -1;
    for (const auto& monitor : system.monitors) {
        const RECT shared = intersection(monitor.rect, rect);
        const auto area = static_cast<std::int64_t>(shared.right - shared.left) * (shared.bottom - shared.top);
        if (area > bestArea) {
            bestArea = area;
            best = &monitor;
        }
    }
    if (bestArea <= 0) {
        // Off every monitor: the nearest one's, by its centre.
        const POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        std::int64_t bestDistance = -1;
        for (const auto& monitor : system.monitors) {
            const auto dx = static_cast<std::int64_t>(std::clamp(centre.x, monitor.rect.left, monitor.rect.right - 1)) - centre.x;
            const auto dy = static_cast<std::int64_t>(std::clamp(centre.y, monitor.rect.top, monitor.rect.bottom - 1)) - centre.y;
            if (bestDistance < 0 || dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = &monitor;
            }
        }
    }
    return best->dpi;
}

void setDpiOfTree(cMessageSystem& system, HWND hwnd, UINT dpi) {
    std::vector<HWND> tree;
    system.collectSubtree(hwnd, tree);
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
    window->client = offset(client, -rect.left, -rect.top);
}

}  // namespace host::detail
