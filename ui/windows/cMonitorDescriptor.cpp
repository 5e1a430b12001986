#include "ui/windows/cMonitorDescriptor.h"

#include "ui/cComponent.h"

#include "host/window/windowPos.h"

#include <cstdint>

namespace zemUI {

namespace {

std::vector<cMonitorDescriptor>& monitorList() {
    static std::vector<cMonitorDescriptor> list;
    return list;
}

const std::vector<cMonitorDescriptor>& filledMonitorList() {
    if (monitorList().empty())
        cMonitorDescriptor::refreshMonitors();
    return monitorList();
}

bool isAt(MonitorPosition position, const Rectangle<int>& bounds) {
    switch (position) {
    case MonitorPosition::Primary:
        return bounds.x == 0 && bounds.y == 0;
    case MonitorPosition::Left:
        return bounds.x < 0;
    case MonitorPosition::Above:
        return bounds.y < 0;
    case MonitorPosition::Right:
        return bounds.x > 0;
    case MonitorPosition::Below:
        return bounds.y > 0;
    case MonitorPosition::Secondary:
        return bounds.x != 0 || bounds.y != 0;
    }
    return false;
}

}  // namespace

cMonitorDescriptor::cMonitorDescriptor(host::HWND window) {
    const host::HMONITOR nearest = host::monitorFromWindow(window, host::MONITOR_DEFAULTTONEAREST);
    if (nearest == nullptr)
        return;
    for (const auto& monitor : filledMonitorList())
        if (monitor.handle == nearest) {
            *this = monitor;
            return;
        }
}

cMonitorDescriptor::cMonitorDescriptor(const cComponent& component) {
    if (const host::HWND window = component.getNativeHandle())
        *this = cMonitorDescriptor(window);
}

cMonitorDescriptor::cMonitorDescriptor(MonitorPosition position) {
    for (const auto& monitor : filledMonitorList())
        if (isAt(position, monitor.bounds)) {
            *this = monitor;
            return;
        }
}

unsigned cMonitorDescriptor::getDpi() const {
    const host::UINT dpi = host::getDpiForMonitor(handle);
    return dpi != 0 ? dpi : host::USER_DEFAULT_SCREEN_DPI;
}

Rectangle<int> cMonitorDescriptor::getLogicalBounds() const {
    const auto dpi = static_cast<std::int32_t>(getDpi());
    const auto logical = [dpi](int value) { return host::mulDiv(value, 96, dpi); };
    return {logical(bounds.x), logical(bounds.y), logical(bounds.width), logical(bounds.height)};
}

const std::vector<cMonitorDescriptor>& cMonitorDescriptor::getMonitors() {
    return filledMonitorList();
}

void cMonitorDescriptor::refreshMonitors() {
    auto& list = monitorList();
    list.clear();
    host::enumDisplayMonitors([&list](host::HMONITOR monitor, const host::RECT& rect) {
        std::erase_if(list, [monitor](const cMonitorDescriptor& known) { return known.handle == monitor; });
        cMonitorDescriptor descriptor;
        descriptor.bounds = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
        descriptor.handle = monitor;
        host::MONITORINFOEXW info;
        if (host::getMonitorInfo(monitor, info))
            descriptor.name = cString(info.szDevice);
        list.push_back(descriptor);
        return true;
    });
}

}  // namespace zemUI
