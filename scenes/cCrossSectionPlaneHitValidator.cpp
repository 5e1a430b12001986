/*
 * Narrows a ray hit on a section plane to the pixels whose mask value is not zero. The ray is
 * picked again on the slice to find its pixel, and the resulting PlaneHit joins the mask label and
 * the axis to the geometry of the default hit.
 */
#include "scenes/cCrossSectionPlaneHitValidator.h"

#include "scenes/PlaneHit.h"
#include "scenes/pins/HitGroup.h"

#include "render/cSliceVisualization.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cSeparator.h"

#include <utility>

namespace zemVolumeApp {

cCrossSectionPlaneHitValidator::cCrossSectionPlaneHitValidator(
    std::int32_t axis, std::shared_ptr<zemGraphics::cSliceVisualization> slice)
    : mAxis(axis), mSlice(std::move(slice)) {}

cCrossSectionPlaneHitValidator::~cCrossSectionPlaneHitValidator() = default;

cCrossSectionPlaneHitValidator::Hit cCrossSectionPlaneHitValidator::rayHit(
    const std::shared_ptr<zemGraphics::cNode>&, const zemMath::TransformT<float>&,
    const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& direction,
    const zemGraphics::sHitContext&, Hit defaultHit) {
    const auto* geometry = dynamic_cast<const zemGraphics::GeometryHit*>(defaultHit.get());
    // The cast also yields null for an empty default hit, so that case ends here too.
    if (!mSlice || !geometry) return nullptr;
    float t = 0.0f;
    zemMath::Point2<std::int32_t> pixel;
    if (!mSlice->pickPixel(start, start + direction, t, pixel)) return nullptr;
    const std::uint16_t label = mSlice->maskValueAt(pixel);
    if (label == 0) return nullptr;
    // Distance, location and normal come from the default hit, not from t; geometry points into
    // defaultHit, which must stay alive until here.
    const zemGraphics::GeometryHit onSlice(mSlice->branches[0], geometry->distance(), geometry->location(),
                                           geometry->normal());
    auto hit = std::make_unique<PlaneHit>(onSlice, label);
    hit->setObject(mAxis, static_cast<std::int32_t>(HitGroup::SectionPlane), -1);
    return hit;
}

}  // namespace zemVolumeApp
