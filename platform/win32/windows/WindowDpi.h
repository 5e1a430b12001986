#pragma once

#include "host/window/handles.h"

namespace zemUI {

// The window's DPI as the system reports it, 96 for a handle that is no
// window.
[[nodiscard]] unsigned getWindowDpi(host::HWND window);

}  // namespace zemUI
