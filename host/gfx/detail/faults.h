#pragma once

#include "host/gfx/d3dcommon.h"

#include <optional>
#include <string_view>

namespace host::gfx {

// The result a hooked call must fail with, when its fault is due now; counts
// the call otherwise.
[[nodiscard]] std::optional<HRESULT> takeFault(std::string_view call);

}  // namespace host::gfx
