#pragma once

#include "core/math/Color4.h"

// The look check boxes and radio buttons share: the indicator's size and
// colours by state, in logical units.
namespace zemUI::detail {

inline constexpr float kIndicatorSize = 13.0f;
// Between the indicator and the label.
inline constexpr float kIndicatorGap = 5.0f;

struct sIndicatorColors {
    zemMath::Color4<float> fill;
    zemMath::Color4<float> outline;
    zemMath::Color4<float> mark;
};

inline sIndicatorColors indicatorColors(bool enabled, bool pressed) {
    if (!enabled) return {{0.94f, 0.94f, 0.94f, 1}, {0.72f, 0.72f, 0.72f, 1}, {0.60f, 0.60f, 0.60f, 1}};
    if (pressed) return {{0.80f, 0.85f, 0.92f, 1}, {0.27f, 0.39f, 0.55f, 1}, {0.10f, 0.10f, 0.10f, 1}};
    return {{1, 1, 1, 1}, {0.33f, 0.33f, 0.33f, 1}, {0.10f, 0.10f, 0.10f, 1}};
}

}  // namespace zemUI::detail
