/*
 * Narrows a hit on a plane to the places where the dataset's mask holds a label. filterHit carries
 * the hit point from the query root's coordinates into those of mBodySpace, maskLabelAt rounds it
 * to a voxel and reads the label there, and a PlaneHit takes the label onward. A missing dataset,
 * no path between the two nodes or label 0 each end the chain with a null hit.
 */
#include "scenes/cPlaneHitTestValidator.h"

#include "scenes/PlaneHit.h"

#include "volume/c3DImage.h"
#include "volume/cVolumeAppDataset.h"
#include "render/cRenderer.h"
#include "scene/hits/NodeHit.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace zemVolumeApp {

cPlaneHitTestValidator::cPlaneHitTestValidator(std::weak_ptr<zemGraphics::cNode> bodySpace)
    : mBodySpace(std::move(bodySpace)) {}

cPlaneHitTestValidator::~cPlaneHitTestValidator() = default;

void cPlaneHitTestValidator::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) { mDataset = std::move(dataset); }

std::uint16_t cPlaneHitTestValidator::maskLabelAt(const zemMath::Vector3<float>& bodySpacePoint) const {
    if (!mDataset) return 0;
    const std::shared_ptr<zemImaging::c3DImage> mask = mDataset->getMaskVolume();
    if (!mask) return 0;
    const zemMath::Vector3<float> voxel = mask->worldToVoxel(bodySpacePoint);
    std::array<std::uint32_t, 3> index{};
    const float coordinates[3] = {voxel.x, voxel.y, voxel.z};
    for (int i = 0; i < 3; ++i) {
        // 2.5 becomes 3 and -0.5 becomes 0, but -0.6 becomes -1 and fails the range test. That
        // test is written negated so that NaN, for which both comparisons are false, is refused
        // too.
        const float rounded = std::floor(coordinates[i] + 0.5f);
        // Wrapping a negative coordinate could land inside the volume.
        if (!(rounded >= 0.0f && rounded <= static_cast<float>(std::numeric_limits<std::uint32_t>::max()))) return 0;
        index[i] = static_cast<std::uint32_t>(rounded);
    }
    // Zeroed so that a one-byte mask leaves the high byte of the label 0. The size test has to
    // come before getVoxel, which writes into this buffer.
    std::array<std::uint8_t, 8> bytes{};
    if (mask->getBytesPerVoxel() > bytes.size() || !mask->getVoxel(index[0], index[1], index[2], bytes.data()))
        return 0;
    // Low byte first: 0x2C and 0x01 give 0x012C, label 300.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

cPlaneHitTestValidator::Hit cPlaneHitTestValidator::filterHit(Hit hit, zemGraphics::cRenderer& renderer,
                                                              const std::shared_ptr<zemGraphics::cNode>& hitRoot) {
    const auto* geometry = dynamic_cast<const zemGraphics::GeometryHit*>(hit.get());
    if (!mDataset || !geometry) return nullptr;
    const std::optional<zemMath::TransformT<float>> toRoot = renderer.nodeTransform(hitRoot, mBodySpace.lock());
    if (!toRoot) return nullptr;
    // nodeTransform leads from mBodySpace to the root, so the point needs the inverse.
    zemMath::TransformT<float> fromRoot(*toRoot);
    fromRoot.invert();
    const std::uint16_t label = maskLabelAt(fromRoot.transformPoint(geometry->location()));
    if (label == 0) return nullptr;
    return std::make_unique<PlaneHit>(*geometry, label);
}

}  // namespace zemVolumeApp
