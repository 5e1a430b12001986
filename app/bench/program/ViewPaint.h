#pragma once

#include <string>

namespace LumivorBench {

// The X connection of the view paint benchmarks' device, made before the
// process's first device, as the X11 display makes it; false when the
// server cannot be reached.
bool openViewPaintDisplay(const std::string& name);
void closeViewPaintDisplay();

}  // namespace LumivorBench
