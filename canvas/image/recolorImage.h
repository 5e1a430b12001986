#pragma once

#include "canvas/image/cImage.h"

#include "core/math/Color3.h"

#include <memory>
#include <optional>

namespace zemImaging {

// A copy of the picture in which every visible pixel (alpha above 0) of an
// 8-bit picture with alpha (RGBA, or BGRA as pictures are loaded here) takes
// the colour's red, green and blue, its alpha kept: every such pixel without
// either option; with an except colour only those of another colour; with an
// only colour only those of that colour. Pictures of other layouts are
// copied unchanged.
[[nodiscard]] std::shared_ptr<cImage> recolorImage(const cImage& image, const zemMath::Color3<unsigned char>& color,
                                                   const std::optional<zemMath::Color3<unsigned char>>& exceptColor,
                                                   const std::optional<zemMath::Color3<unsigned char>>& onlyColor);

}  // namespace zemImaging
