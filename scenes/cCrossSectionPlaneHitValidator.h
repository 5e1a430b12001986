#pragma once

#include "scene/hits/cHitTester.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class cSliceVisualization;
}

namespace zemVolumeApp {

// Sits on the separator of a cross-section scene's slice and keeps a hit on
// the slice only where the slice's label image has a structure: the pins
// are placed and dropped on structures, never on the empty parts of the
// section. The kept hit becomes a PlaneHit on the slice's colour branch
// with the label under it. Owned by its scene; main thread only.
class cCrossSectionPlaneHitValidator : public zemGraphics::cHitTester {
public:
    cCrossSectionPlaneHitValidator(std::int32_t axis, std::shared_ptr<zemGraphics::cSliceVisualization> slice);
    ~cCrossSectionPlaneHitValidator() override;

    bool overridesHitTest() const override { return true; }
    // The slice quad's own hit is what this tester filters.
    bool usesDefaultHitTest() const override { return true; }
    // Start and direction are in the coordinates of the separator that
    // carries the tester, where the slice's transform applies. No hit
    // without a slice or a default hit, off the quad, or on label 0.
    Hit rayHit(const std::shared_ptr<zemGraphics::cNode>& node, const zemMath::TransformT<float>& accumulated,
               const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& direction,
               const zemGraphics::sHitContext& context, Hit defaultHit) override;

private:
    std::int32_t mAxis;
    std::shared_ptr<zemGraphics::cSliceVisualization> mSlice;
};

}  // namespace zemVolumeApp
