#pragma once

#include "host/window/handles.h"
#include "host/window/messages.h"

#include <cstdint>
#include <span>
#include <vector>

// Accelerator tables: keys that become commands before the key message is
// dispatched. Handles carry a generation, so a destroyed table's handle is
// refused from then on. Any thread; one lock keeps the tables whole.
namespace host {


struct sOpaqueAcceleratorTable;
using HACCEL = sOpaqueAcceleratorTable*;

inline constexpr std::uint8_t FVIRTKEY = 0x01;
inline constexpr std::uint8_t FSHIFT = 0x04;
inline constexpr std::uint8_t FCONTROL = 0x08;
inline constexpr std::uint8_t FALT = 0x10;

struct ACCEL {
    std::uint8_t fVirt = 0;  // FVIRTKEY: `key` is a virtual-key code, else a character
    std::uint16_t key = 0;
    std::uint16_t cmd = 0;
    friend bool operator==(const ACCEL&, const ACCEL&) = default;
};

// Null for an empty list.
[[nodiscard]] HACCEL createAcceleratorTable(std::span<const ACCEL> entries);
bool destroyAcceleratorTable(HACCEL table);
// The table's entries; empty for a handle that is no table.
[[nodiscard]] std::vector<ACCEL> copyAcceleratorTable(HACCEL table);
// For WM_KEYDOWN and WM_SYSKEYDOWN, the first virtual-key entry whose key and
// Shift, Ctrl and Alt states (from getKeyState) match; for WM_CHAR and
// WM_SYSCHAR, the first character entry of that character. A match sends
// WM_COMMAND (HIWORD 1, LOWORD the command) to `hwnd` and answers true.
bool translateAccelerator(HWND hwnd, HACCEL table, const MSG& msg);

}  // namespace host
