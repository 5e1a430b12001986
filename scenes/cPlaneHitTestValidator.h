#pragma once

#include "scene/hits/cHitTester.h"

#include <cstdint>
#include <memory>

namespace zemVolumeApp {

class cVolumeAppDataset;

// The hit tester of the section planes' image representations in a 3D
// scene: a plane counts as hit only where the dataset's mask volume labels a
// structure, and the hit becomes a PlaneHit with that label. Elsewhere the
// hit is dropped, so the models and pins behind the plane are found. Without
// a dataset (before its models have loaded) planes are never hit.
//
// One per scene, shared by its planes. It holds the scene's "Body Space"
// weakly: the planes below that node hold the validator. Main thread only.
class cPlaneHitTestValidator : public zemGraphics::cHitTester {
public:
    explicit cPlaneHitTestValidator(std::weak_ptr<zemGraphics::cNode> bodySpace);
    ~cPlaneHitTestValidator() override;

    const std::shared_ptr<cVolumeAppDataset>& dataset() const { return mDataset; }
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);

    // The hit's location is in the coordinates of the query's root, which
    // must hold "Body Space".
    Hit filterHit(Hit hit, zemGraphics::cRenderer& renderer, const std::shared_ptr<zemGraphics::cNode>& hitRoot) override;

    // The mask label at a point of "Body Space", 0 outside the volume and
    // outside every structure. Voxel coordinates round half up.
    std::uint16_t maskLabelAt(const zemMath::Vector3<float>& bodySpacePoint) const;

private:
    std::weak_ptr<zemGraphics::cNode> mBodySpace;
    std::shared_ptr<cVolumeAppDataset> mDataset;
};

}  // namespace zemVolumeApp
