#pragma once

#include "scene/hits/cHitTester.h"

#include <memory>

namespace zemVolumeApp {

class cVolumeAppDataset;

// Answers the ray queries that reach the node holding a dataset's models from
// the dataset's partition of its meshes, instead of a test of every triangle
// of the subtree, and gives the hit on the hit model's mesh node. The
// partition holds the meshes where they were loaded, so models the user has
// moved are left out of it for the query and tested from their own root
// partitions in their own coordinates: nothing is rebuilt when a model moves.
// In prosection mode it answers for every mesh node of the dataset's active
// prosection (which carries the tester) from the partitions of its models.
//
// Owned by the scene that attaches it; its source follows the scene's
// dataset. Main thread only: a query clears and restores the visible flags
// of the moved models' meshes, so no other thread may read them meanwhile.
class cDatasetHitTester : public zemGraphics::cHitTester {
public:
    // Any other value never hits.
    enum class Mode : int { Dataset = 0, Prosection = 1 };

    explicit cDatasetHitTester(Mode mode);
    ~cDatasetHitTester() override;

    Mode mode() const { return mMode; }
    const std::shared_ptr<cVolumeAppDataset>& source() const { return mSource; }
    void setSource(std::shared_ptr<cVolumeAppDataset> source);

    bool overridesHitTest() const override { return true; }
    bool usesDefaultHitTest() const override { return false; }
    // Start and direction are in the coordinates of the node carrying the
    // tester; the accumulated transform leads from them to the query root's,
    // where the hit's location lies. The node is not used. No hit without a
    // source, without a partition of its models (dataset mode) or without an
    // active prosection with a loaded model (prosection mode). Throws cExceptionBase "Index
    // outside of array bounds" for a partition that names objects the set
    // does not have; the moved models' meshes are visible again all the same.
    Hit customRayHit(const std::shared_ptr<zemGraphics::cNode>& node,
                     const zemMath::TransformT<float>& accumulated, const zemMath::Vector3<float>& start,
                     const zemMath::Vector3<float>& direction, const zemGraphics::sHitContext& context) override;

private:
    Hit datasetRayHit(const zemMath::TransformT<float>& accumulated, const zemMath::Vector3<float>& start,
                      const zemMath::Vector3<float>& direction) const;
    Hit prosectionRayHit(const zemMath::TransformT<float>& accumulated, const zemMath::Vector3<float>& start,
                         const zemMath::Vector3<float>& direction) const;

    Mode mMode;
    std::shared_ptr<cVolumeAppDataset> mSource;
};

}  // namespace zemVolumeApp
