#include "volume/cModel.h"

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
    const auto step = [](float value) { return static_cast<std::uint8_t>(static_cast<std::int32_t>(value * 255.0f)); };
    if (step(opacity) == step(mOpacity)) return;
    const float old = mOpacity;
    mOpacity = opacity;
    opacityChanged.fire(*this, opacity, old);
}

}  // namespace zemVolumeApp
