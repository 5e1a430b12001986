#pragma once

#include "host/window/detail/cMessageSystem.h"

// Which top-level window is active, and how input leaves a window that goes.
namespace host::detail {

// Before a window goes: the capture, the focus and the activation leave it and
// its children, with the messages that go with that.
void leaveInputOf(HWND hwnd);

// Moves the activation to `target` (null: to none); `how` is WA_ACTIVE or
// WA_CLICKACTIVE. Answers the window that was active.
HWND activateWindow(HWND target, WPARAM how);

// The top-level window to activate when `leaving` stops being active: its
// owner when that can be activated, else the first other one that can.
// Needs the lock.
HWND nextToActivate(cMessageSystem& system, HWND leaving);
bool canActivate(cMessageSystem& system, HWND hwnd);

}  // namespace host::detail
