#pragma once

#include "core/math/Point2.h"
#include "scene/hits/NodeHit.h"

#include <cstdint>
#include <memory>

namespace zemVolumeApp {

class cGraphicalPin;
class cPin;

// What of a graphical pin a PinHit lies on, held in the hit's element id.
enum PinPart : std::int32_t {
    PinPartHead = 1,
    PinPartLabel = 2,
    PinPartEditButton = 3,
};

// A hit on a graphical pin's head or label, made from the node hit by
// cPinHitValidator: its node is the graphical pin, its object the pin's
// structure id, its group the graphical pin's hit group and its element the
// PinPart. Shares the pin with its clones; a reset keeps the pin.
class PinHit : public zemGraphics::NodeHit {
public:
    // The source is a valid hit on a graphical pin's head or label, whose
    // object id is the graphical pin; that pin must be held by a shared
    // pointer (std::bad_weak_ptr otherwise).
    explicit PinHit(const zemGraphics::NodeHit& source);
    PinHit(const PinHit& other) = default;
    ~PinHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;

    std::shared_ptr<cPin> pin;
    // For a label hit, the pixel of the label's image, truncated; (-1, -1)
    // otherwise.
    zemMath::Point2<int> textPoint{-1, -1};

private:
    PinHit(const zemGraphics::NodeHit& source, const std::shared_ptr<cGraphicalPin>& graphicalPin);
};

}  // namespace zemVolumeApp
