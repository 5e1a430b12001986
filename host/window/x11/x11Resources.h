#pragma once

#include "host/window/handles.h"

#include <string_view>

namespace host::x11 {

// The DPI of the X resources (the root window's RESOURCE_MANAGER text):
// `Xft.dpi`, else 96. A value that is no positive number counts as missing.
[[nodiscard]] UINT dpiOfResources(std::string_view resources);

}  // namespace host::x11
