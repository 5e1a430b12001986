#pragma once

#include "scene/hits/NodeHit.h"

#include <cstdint>
#include <memory>

namespace zemVolumeApp {

// A hit on a section plane with the mask volume's label at the hit point,
// 0 outside every structure. Made by the planes' hit testers from the
// geometry hit they found.
class PlaneHit : public zemGraphics::GeometryHit {
public:
    PlaneHit(const zemGraphics::GeometryHit& source, std::uint16_t maskLabel);
    PlaneHit(const PlaneHit& other) = default;
    ~PlaneHit() override;

    std::unique_ptr<ulkGeometry::HitInfo> clone() const override;
    void reset() override;

    std::uint16_t getMaskLabel() const { return mMaskLabel; }

private:
    std::uint16_t mMaskLabel;
};

}  // namespace zemVolumeApp
