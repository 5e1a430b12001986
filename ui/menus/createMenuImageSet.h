#pragma once

#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <memory>

namespace zemUI {

class cMenuImageSet;

// The image set of a menu item from a built-in picture (with its "-2x" or
// "@2x" variant): the picture tinted with `tint` as state 0 and, when
// `secondTint` is given, tinted with it as state 1; pixels of the colour
// `exclude` keep theirs. Empty when no picture has that name. The tinted
// copies are not shared with other sets.
std::unique_ptr<cMenuImageSet> createMenuImageSet(const zemCore::cString& name, const zemMath::Color3<float>& tint,
                                                  const std::shared_ptr<zemMath::Color3<float>>& secondTint,
                                                  std::shared_ptr<zemMath::Color3<unsigned char>> exclude);

}  // namespace zemUI
