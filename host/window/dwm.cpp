/*
 * Keeps 32-bit attributes in a map on each window, written and read under the message system's
 * lock. Arguments are checked before the handle, so a wrong size is reported even for a handle
 * that is no window.
 */
#include "host/window/dwm.h"

#include "host/window/detail/cMessageSystem.h"

#include <cstring>
#include <mutex>

namespace host {

namespace {

constexpr HRESULT kOk = 0;
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT kInvalidWindow = static_cast<HRESULT>(0x80070578u);
constexpr HRESULT kNotFound = static_cast<HRESULT>(0x80070490u);

}  // namespace

HRESULT dwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size) {
    if (value == nullptr || size != sizeof(std::uint32_t))
        return kInvalidArgument;
    std::uint32_t stored = 0;
    // Copied bytewise, so the caller's pointer need not be aligned.
    std::memcpy(&stored, value, sizeof stored);
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return kInvalidWindow;
    // The attribute number is not checked: an unfamiliar one is stored too and can be read back,
    // and setting again overwrites.
    window->dwmAttributes[attribute] = stored;
    return kOk;
}

HRESULT dwmGetWindowAttribute(HWND hwnd, DWORD attribute, void* value, DWORD size) {
    if (value == nullptr || size != sizeof(std::uint32_t))
        return kInvalidArgument;
    auto& system = detail::messageSystem();
    std::lock_guard held(system.lock);
    auto* window = system.findWindow(hwnd);
    if (window == nullptr)
        return kInvalidWindow;
    const auto found = window->dwmAttributes.find(attribute);
    if (found == window->dwmAttributes.end())
        return kNotFound;
    // Reached only on success; after an error the caller's value is unchanged.
    std::memcpy(value, &found->second, sizeof found->second);
    return kOk;
}

}  // namespace host
