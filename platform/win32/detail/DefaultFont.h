#pragma once

#include "host/gdi/fonts.h"

namespace zemUI::detail {

// The stock DEFAULT_GUI_FONT at a DPI: its height scaled from the system's
// DPI (GetDpiForSystem, 96 when the function is missing) to the given one.
// One font per DPI for the whole process, kept until exit; main thread only.
[[nodiscard]] host::HFONT defaultFont(unsigned dpi);

}  // namespace zemUI::detail
