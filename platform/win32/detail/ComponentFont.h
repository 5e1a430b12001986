#pragma once

#include "host/gdi/fonts.h"

namespace zemUI {

class cComponent;

// The GDI font a peer draws its component's text with at the given DPI: the
// component's own font, else the desktop's message font. The handle belongs
// to the font's native peer, which may delete it when asked for another
// scale or after a change: use it at once or hand it on with every change.
// Null when neither font can be made. Main thread only.
[[nodiscard]] host::HFONT componentFontHandle(const cComponent& component, unsigned dpi);

}  // namespace zemUI
