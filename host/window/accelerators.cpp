#include "host/window/accelerators.h"

#include "host/window/cHandleTable.h"
#include "host/window/focus.h"

#include <mutex>
#include <optional>

namespace host {

namespace {

std::mutex tableLock;
cHandleTable<std::vector<ACCEL>> acceleratorTables;

std::vector<ACCEL>* findTable(HACCEL table) {
    return acceleratorTables.find(reinterpret_cast<std::uintptr_t>(table));
}

bool isDown(int virtualKey) {
    return getKeyState(virtualKey) < 0;
}

bool matches(const ACCEL& entry, const MSG& msg) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
        return (entry.fVirt & FVIRTKEY) != 0 && entry.key == msg.wParam &&
               ((entry.fVirt & FSHIFT) != 0) == isDown(VK_SHIFT) &&
               ((entry.fVirt & FCONTROL) != 0) == isDown(VK_CONTROL) &&
               ((entry.fVirt & FALT) != 0) == isDown(VK_MENU);
    }
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
        return (entry.fVirt & FVIRTKEY) == 0 && entry.key == msg.wParam;
    return false;
}

}  // namespace

HACCEL createAcceleratorTable(std::span<const ACCEL> entries) {
    if (entries.empty())
        return nullptr;
    std::lock_guard held(tableLock);
    return reinterpret_cast<HACCEL>(acceleratorTables.add(std::vector<ACCEL>(entries.begin(), entries.end())));
}

bool destroyAcceleratorTable(HACCEL table) {
    std::lock_guard held(tableLock);
    return acceleratorTables.remove(reinterpret_cast<std::uintptr_t>(table)).has_value();
}

std::vector<ACCEL> copyAcceleratorTable(HACCEL table) {
    std::lock_guard held(tableLock);
    const auto* entries = findTable(table);
    return entries != nullptr ? *entries : std::vector<ACCEL>{};
}

bool translateAccelerator(HWND hwnd, HACCEL table, const MSG& msg) {
    std::optional<std::uint16_t> command;
    {
        std::lock_guard held(tableLock);
        const auto* entries = findTable(table);
        if (entries == nullptr || !isWindow(hwnd))
            return false;
        for (const ACCEL& entry : *entries)
            if (matches(entry, msg)) {
                command = entry.cmd;
                break;
            }
    }
    if (!command)
        return false;
    sendMessage(hwnd, WM_COMMAND, (WPARAM{1} << 16) | *command, 0);
    return true;
}

}  // namespace host
