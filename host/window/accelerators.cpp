#include "host/window/accelerators.h"

#include "host/window/focus.h"

#include <mutex>
#include <optional>

namespace host {

namespace {

// A handle is the slot index plus one in its low 32 bits and the slot's
// generation above them.
struct sAcceleratorSlot {
    std::uint32_t generation = 0;
    std::optional<std::vector<ACCEL>> entries;
};

std::mutex tableLock;
std::vector<sAcceleratorSlot> acceleratorSlots;

std::vector<ACCEL>* findTable(HACCEL table) {
    const auto value = reinterpret_cast<std::uintptr_t>(table);
    const std::uint64_t index = (value & 0xFFFFFFFFu) - 1;
    if (index >= acceleratorSlots.size())
        return nullptr;
    sAcceleratorSlot& slot = acceleratorSlots[index];
    if (!slot.entries || slot.generation != static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32))
        return nullptr;
    return &*slot.entries;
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
    std::size_t index = 0;
    while (index < acceleratorSlots.size() && acceleratorSlots[index].entries)
        ++index;
    if (index == acceleratorSlots.size())
        acceleratorSlots.emplace_back();
    sAcceleratorSlot& slot = acceleratorSlots[index];
    ++slot.generation;
    slot.entries.emplace(entries.begin(), entries.end());
    return reinterpret_cast<HACCEL>(static_cast<std::uintptr_t>(index + 1) |
                                    (static_cast<std::uintptr_t>(slot.generation) << 32));
}

bool destroyAcceleratorTable(HACCEL table) {
    std::lock_guard held(tableLock);
    auto* entries = findTable(table);
    if (entries == nullptr)
        return false;
    acceleratorSlots[(reinterpret_cast<std::uintptr_t>(table) & 0xFFFFFFFFu) - 1].entries.reset();
    return true;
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
