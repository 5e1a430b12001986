/*
 * Finds functions by library and name in a fixed table, and implements those of them that concern
 * DPI scaling and the DPI of the system or a monitor. One atomic flag switches the whole table off
 * without changing it. The scaling mark is kept in the window's record, under the message system's
 * lock.
 */
#include "host/window/procedures.h"

#include "host/window/detail/cMessageSystem.h"
#include "host/window/icons.h"
#include "host/window/monitors.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>

namespace host {

namespace {

struct sLookedUp {
    std::string_view library;
    std::string_view name;
    LookedUpProc proc;
};

// The inner static_cast makes the compiler check each function against the type callers will cast
// back to; reinterpret_cast alone would accept a signature that does not match.
const sLookedUp kTable[] = {
    {"user32.dll", "EnableNonClientDpiScaling",
     reinterpret_cast<LookedUpProc>(static_cast<EnableNonClientDpiScalingProc>(&enableNonClientDpiScaling))},
    {"user32.dll", "GetDpiForWindow",
     reinterpret_cast<LookedUpProc>(static_cast<GetDpiForWindowProc>(&getDpiForWindow))},
    {"user32.dll", "GetDpiForSystem",
     reinterpret_cast<LookedUpProc>(static_cast<GetDpiForSystemProc>(&getDpiForSystem))},
    {"shcore.dll", "GetDpiForMonitor",
     reinterpret_cast<LookedUpProc>(static_cast<GetDpiForMonitorProc>(&getDpiForMonitorShcore))},
    {"comctl32.dll", "LoadIconMetric", reinterpret_cast<LookedUpProc>(static_cast<LoadIconMetricProc>(&loadIconMetric))},
};

std::atomic<bool>& tableAvailable() {
    static std::atomic<bool> available{true};
    return available;
}

// Only `asked` is lowered, so library names in kTable must be written in lower case or they never
// match. "User32.dll" finds "user32.dll", but "user32" does not, as the lengths differ. The casts
// to unsigned char are needed because std::tolower is undefined for negative values.
bool sameLibrary(std::string_view asked, std::string_view known) {
    return std::ranges::equal(asked, known, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == static_cast<unsigned char>(b);
    });
}

}  // namespace

LookedUpProc lookUpProc(std::string_view library, std::string_view name) {
    if (!tableAvailable().load())
        return nullptr;
    for (const auto& entry : kTable)
        if (entry.name == name && sameLibrary(library, entry.library))
            return entry.proc;
    return nullptr;
}

void setLookedUpProcsAvailable(bool available) {
    // Affects later lookups only; pointers already handed out keep working.
    tableAvailable().store(available);
}

int enableNonClientDpiScaling(HWND hwnd) {
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    // The WS_CHILD style decides here, not whether the window has a parent.
    if (window == nullptr || (window->style & WS_CHILD) != 0)
        return 0;
    window->nonClientDpiScaling = true;
    return 1;
}

bool hasNonClientDpiScaling(HWND hwnd) {
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    const auto* window = system.findWindow(hwnd);
    return window != nullptr && window->nonClientDpiScaling;
}

UINT getDpiForSystem() {
    return getDpiForMonitor(monitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

std::int32_t getDpiForMonitorShcore(void* monitor, int, UINT* dpiX, UINT* dpiY) {
    constexpr auto kInvalidArgument = static_cast<std::int32_t>(0x80070057u);
    const auto handle = static_cast<HMONITOR>(monitor);
    MONITORINFO info;
    // getMonitorInfo serves only to check the handle; what it fills in is not used. On failure the
    // out-pointers are left untouched.
    if (dpiX == nullptr || dpiY == nullptr || handle == nullptr || !getMonitorInfo(handle, info))
        return kInvalidArgument;
    *dpiX = *dpiY = getDpiForMonitor(handle);
    return 0;
}

}  // namespace host
