#pragma once

#include <cstdint>

// The handle and integer types that the host's window and message calls speak.
// Small on purpose: any header may include it to name a window or a message
// parameter without pulling in the message system that grows behind them.
namespace host {

struct sOpaqueWindow;
// A window handle; only compared and passed back, never dereferenced. Handles
// of destroyed windows are never given out again.
using HWND = sOpaqueWindow*;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;

}  // namespace host
