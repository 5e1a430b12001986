#pragma once

#include "scene/nodes/cSeparator.h"

#include "core/EventBase.h"
#include "core/math/cBoundingBox.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace zemGraphics {
class cMeshNodeBase;
}

namespace zemVolumeApp {

// The scene node of one anatomical object of a dataset: its identifier (the
// mask label), a highlight flag, an opacity and their events. Made on the
// model loader's threads, changed afterwards by one thread at a time (the
// main thread); no lock.
class cModel : public zemGraphics::cSeparator {
public:
    // (model, visible), when the visibility changes.
    zemCore::EventBase<cModel&, bool> visibilityChanged;
    // (model, highlighted), when the flag changes.
    zemCore::EventBase<cModel&, bool> highlightChanged;
    // (model, new, old), when the opacity moves by at least a 1/255 step.
    zemCore::EventBase<cModel&, float, float> opacityChanged;
    // (model, new mesh node).
    zemCore::EventBase<cModel&, const std::shared_ptr<zemGraphics::cMeshNodeBase>&> meshNodeChanged;

    cModel(const zemCore::cString& name, std::uint16_t identifier);
    ~cModel() override;

    virtual bool isVisible() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual zemMath::cBoundingBox<float> getBounds() = 0;
    virtual std::shared_ptr<zemGraphics::cMeshNodeBase> getMeshNode() const = 0;

    std::uint16_t getIdentifier() const { return mIdentifier; }
    bool isHighlighted() const { return mHighlighted; }
    void setHighlighted(bool highlighted);
    float getOpacity() const { return mOpacity; }
    // Changes that leave the opacity's 1/255 step (truncated) as it was are
    // ignored.
    void setOpacity(float opacity);

protected:
    // Empty until the mesh is first asked for its bounds.
    zemMath::cBoundingBox<float> mBounds{
        {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
        {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}};

private:
    std::uint16_t mIdentifier;
    bool mHighlighted = false;
    float mOpacity = 1.0f;
};

}  // namespace zemVolumeApp
