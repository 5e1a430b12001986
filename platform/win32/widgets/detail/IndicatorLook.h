#pragma once

#include "core/math/Color4.h"

#include <algorithm>

// The look check boxes and radio buttons share, in 96-DPI units: the
// indicator square at the left, centred on the item's middle row, and the
// colours both take from the native control theme.
namespace zemUI::detail {

inline constexpr float kIndicatorSize = 13.0f;
// The indicator's top, 6 units above the middle row c.
inline constexpr int kIndicatorAbove = 6;
// Where the label's box starts.
inline constexpr float kIndicatorLabelX = 15.0f;

// The selected fill, native control theme colour id.
inline constexpr int kIndicatorSelectedFill = 31;
// The fill of an unselected indicator.
inline constexpr float kIndicatorIdleGrey = 0.95f;
// The light app mode's outline of an unselected indicator.
inline constexpr float kIndicatorOutlineGrey = 0.38f;

// A pressed selected indicator shows its fill a little lighter.
inline zemMath::Color4<float> pressedFill(const zemMath::Color4<float>& fill) {
    const auto raise = [](float channel) { return std::min(channel + 0.1f, 1.0f); };
    return {raise(fill.red), raise(fill.green), raise(fill.blue), fill.alpha};
}

inline zemMath::Color4<float> indicatorGrey(float level) { return {level, level, level, 1}; }

}  // namespace zemUI::detail
