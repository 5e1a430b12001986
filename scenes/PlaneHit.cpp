/*
 * Adds a mask label to a geometry hit, keeps it in clones and sets it back to 0 on reset.
 */
#include "scenes/PlaneHit.h"

namespace zemVolumeApp {

PlaneHit::PlaneHit(const zemGraphics::GeometryHit& source, std::uint16_t maskLabel)
    : GeometryHit(source), mMaskLabel(maskLabel) {}

PlaneHit::~PlaneHit() = default;

std::unique_ptr<ulkGeometry::HitInfo> PlaneHit::clone() const { return std::make_unique<PlaneHit>(*this); }

void PlaneHit::reset() {
    // The base resets its own state, which leaves only the label to clear here.
    GeometryHit::reset();
    mMaskLabel = 0;
}

}  // namespace zemVolumeApp
