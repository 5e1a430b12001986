#pragma once

#include "core/math/Dimension2.h"
#include "core/text/cString.h"

#include "host/window/handles.h"

#include <string>

// Small routines the shell's windows, views and dark-mode code share with the
// native controls. None keeps anything between calls.
namespace zemUI {

using zemCore::cString;
using zemMath::Dimension2;

// The size at which a picture of the source size is drawn into the target:
// 0 stretched to the target, 1 the target's width, 2 its height, 3 inside the
// target with the picture's proportions (the width-fitting size while its
// height fits, else the height-fitting one), any other mode the source size.
// The scaled side is the 32-bit product divided in single precision and
// truncated, as the window peer has always drawn it. A source without width
// or height gives (0, 0) in modes 1 to 3: there is nothing to draw. Any
// thread.
[[nodiscard]] Dimension2<int> fitSize(int mode, const Dimension2<int>& source, const Dimension2<int>& target);

// "Pen" for kind 0, "Touch" for 1, "Mouse" for any other: the name in the
// trace line of a mouse message made from pen or touch input. Any thread.
[[nodiscard]] cString pointerKindName(int kind);

// The window's class name, at most 254 characters (a buffer of 255 with its
// terminator); empty when the handle names no window. Any thread.
[[nodiscard]] std::u16string getWindowClassName(host::HWND window);

}  // namespace zemUI
