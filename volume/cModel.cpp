#include "volume/cModel.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zemVolumeApp {

cModel::cModel(const zemCore::cString& name, std::uint16_t identifier)
    : zemGraphics::cSeparator(name), mIdentifier(identifier) {}

cModel::~cModel() = default;

void cModel::setHighlighted(bool highlighted) {
    if (highlighted == mHighlighted) return;
    mHighlighted = highlighted;
    highlightChanged.fire(*this, highlighted);
}

void cModel::setOpacity(float opacity) {
    // A product beyond every 32-bit integer, or not a number, truncates to
    // the lowest integer, whose low eight bits are 0; converting it plainly
    // would be undefined.
    const auto step = [](float value) {
        const float scaled = value * 255.0f;
        const std::int32_t truncated = std::abs(scaled) < 2147483648.0f ? static_cast<std::int32_t>(scaled)
                                                                         : std::numeric_limits<std::int32_t>::min();
        return static_cast<std::uint8_t>(truncated);
    };
    if (step(opacity) == step(mOpacity)) return;
    const float old = mOpacity;
    mOpacity = opacity;
    opacityChanged.fire(*this, opacity, old);
}

}  // namespace zemVolumeApp
