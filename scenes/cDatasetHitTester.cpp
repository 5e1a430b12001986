/*
 * Answers a ray query with the nearest triangle of a dataset's models or of its active prosection,
 * and turns it into a hit on the mesh node that owns the triangle. customRayHit picks the path by
 * mode. The dataset path searches the shared partition with the moved meshes hidden, then searches
 * each of those alone with the ray carried into its own coordinates, and keeps the nearest. The
 * prosection path compares the results of separate partitions. Both collect their best candidate
 * in the same small record and build the hit through one helper, which maps location and normal
 * into the query root's frame.
 */
#include "scenes/cDatasetHitTester.h"

#include "scenes/prosections/cProsection.h"

#include "volume/cMeshModel.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"

#include <cstdint>
#include <vector>

namespace zemVolumeApp {

using zemMath::TransformT;
using zemMath::Vector3;

namespace {

// Hides the moved models' meshes from the partition for one query and shows
// them again however the query ends, a throw included. The mesh flag is used,
// not the model's, so no visibility event reaches the views.
class cDatasetHitHiddenMeshes {
public:
    cDatasetHitHiddenMeshes() = default;
    // A copy would show the same meshes again at its own end, perhaps in the middle of another
    // object's query, so copying is ruled out.
    cDatasetHitHiddenMeshes(const cDatasetHitHiddenMeshes&) = delete;
    cDatasetHitHiddenMeshes& operator=(const cDatasetHitHiddenMeshes&) = delete;
    ~cDatasetHitHiddenMeshes() {
        // Sets the flag without asking what it was before, so only meshes that were visible may be
        // handed to hide().
        for (const sHidden& hidden : mHidden) hidden.mesh->setVisible(true);
    }

    // The model index is kept beside the mesh because it names both the object in the partition
    // set and the entry in the dataset's model list.
    struct sHidden {
        unsigned model;
        std::shared_ptr<ulkGeometry::cTriangleMesh> mesh;
    };

    void hide(unsigned model, std::shared_ptr<ulkGeometry::cTriangleMesh> mesh) {
        mesh->setVisible(false);
        mHidden.push_back({model, std::move(mesh)});
    }
    const std::vector<sHidden>& hidden() const { return mHidden; }

private:
    std::vector<sHidden> mHidden;
};

// The best candidate so far. A negative triangle means no hit, and the distance starts at the
// no-hit value, so a first real hit has something to be compared with.
struct sDatasetHitNearest {
    std::int32_t object = -1;
    std::int32_t triangle = -1;
    float distance = ulkGeometry::cAABBPartitionedSet::NoHitDistance;
    // The placement of a moved model that was hit; null for the others.
    const TransformT<float>* placement = nullptr;
};

// Dereferences the node's own transform, so it may be called only for a model that has one. The
// result is a reference into the node, which lets the nearest record keep a pointer to it until
// the hit is built.
const TransformT<float>& datasetHitPlacementOf(const cMeshModel& model) {
    return *model.getTriangleMeshNode()->ownTransform();
}

// The hit on the node at the distance along the ray, in the query root's
// frame; the normal is in the node's coordinates.
cDatasetHitTester::Hit datasetHitOn(zemGraphics::cMeshNodeBase& node, const sDatasetHitNearest& nearest,
                                    std::int32_t index, const Vector3<float>& normal,
                                    const TransformT<float>& accumulated, const Vector3<float>& start,
                                    const Vector3<float>& direction) {
    // The distance counts along the unit direction, so a direction of any length gives the same
    // point: from (0,0,10) along (0,0,-2) at distance 4 the point is (0,0,6), which the
    // accumulated transform then takes to the root's frame.
    const Vector3<float> location = accumulated.transformPoint(start + direction.normalized() * nearest.distance);
    // The distance is converted with the x scale factor alone, so it agrees with the location when
    // the accumulated scale is uniform.
    return node.createHit(nearest.distance * accumulated.getScaleFactor().x, location,
                          accumulated.transformVector(normal), index, nearest.triangle,
                          std::make_shared<zemGraphics::HitTypeInfoRay>(accumulated, start, direction));
}

}  // namespace

cDatasetHitTester::cDatasetHitTester(Mode mode) : mMode(mode) {}

cDatasetHitTester::~cDatasetHitTester() = default;

void cDatasetHitTester::setSource(std::shared_ptr<cVolumeAppDataset> source) { mSource = std::move(source); }

cDatasetHitTester::Hit cDatasetHitTester::customRayHit(const std::shared_ptr<zemGraphics::cNode>&,
                                                       const TransformT<float>& accumulated,
                                                       const Vector3<float>& start, const Vector3<float>& direction,
                                                       const zemGraphics::sHitContext&) {
    switch (mMode) {
    case Mode::Dataset:
        return datasetRayHit(accumulated, start, direction);
    case Mode::Prosection:
        return prosectionRayHit(accumulated, start, direction);
    }
    return nullptr;
}

cDatasetHitTester::Hit cDatasetHitTester::datasetRayHit(const TransformT<float>& accumulated,
                                                        const Vector3<float>& start,
                                                        const Vector3<float>& direction) const {
    if (!mSource) return nullptr;
    const std::shared_ptr<ulkGeometry::cPartitionedMeshSet>& set = mSource->getModelPartitions();
    if (!set) return nullptr;
    const std::vector<std::shared_ptr<cMeshModel>>& models = mSource->getModels();

    cDatasetHitHiddenMeshes hiddenMeshes;
    const zemCore::cArray<unsigned>& moved = mSource->getMovedModels();
    for (std::uint64_t i = 0; i < moved.count(); ++i) {
        const unsigned index = moved.at(i);
        // An index beyond the model list is passed over, as it has no mesh to hide.
        if (index >= models.size()) continue;
        const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh = models[index]->getTriangleMeshNode()->mesh();
        // A mesh that is already invisible is not recorded, so it is neither tested below nor
        // shown afterwards. An index listed twice is likewise recorded once, since its mesh is
        // hidden by the second visit.
        if (mesh->isVisible()) hiddenMeshes.hide(index, mesh);
    }

    sDatasetHitNearest best;
    // This pass sees only the models that still lie where they were loaded; its distance is the
    // one the moved models have to beat.
    best.object = set->findNearestAlongRay(start, direction, best.triangle, best.distance);

    for (const auto& hidden : hiddenMeshes.hidden()) {
        const std::int32_t root = set->object(hidden.model).rootPartition;
        // The mesh has to be visible again before its own search, or the search would pass over
        // it. Meshes shown in earlier rounds do not disturb this one, because it starts at this
        // model's root partition.
        hidden.mesh->setVisible(true);
        if (root < 0) continue;  // a model without triangles
        const TransformT<float>& placement = datasetHitPlacementOf(*models[hidden.model]);
        const TransformT<float> inverse = placement.inverse();
        sDatasetHitNearest own;
        own.placement = &placement;
        // The ray goes into the model's coordinates instead of the triangles coming out. The
        // resulting distance is compared directly with the others, which relies on a placement
        // that turns and shifts but keeps lengths.
        own.object = set->findNearestAlongRay(inverse.transformPoint(start), inverse.transformVector(direction),
                                              own.triangle, own.distance, static_cast<std::uint64_t>(root));
        // Strictly nearer: at a tie the model drawn where it was loaded wins.
        if (own.triangle >= 0 && own.distance < best.distance) best = own;
    }
    if (best.triangle < 0) return nullptr;

    // The object number of the partition is also the index into the model list; at() throws if the
    // two do not match.
    const cMeshModel& model = *models.at(static_cast<std::size_t>(best.object));
    const std::shared_ptr<zemGraphics::cTriangleMeshNode>& node = model.getTriangleMeshNode();
    Vector3<float> normal = node->mesh()->triangleNormal(static_cast<std::uint32_t>(best.triangle), true);
    // The triangle lies in the model's own coordinates; the location is on
    // the ray as drawn, so a moved model's normal turns with its placement.
    if (best.placement) normal = best.placement->transformVector(normal);
    return datasetHitOn(*node, best, best.object, normal, accumulated, start, direction);
}

cDatasetHitTester::Hit cDatasetHitTester::prosectionRayHit(const TransformT<float>& accumulated,
                                                           const Vector3<float>& start,
                                                           const Vector3<float>& direction) const {
    if (!mSource) return nullptr;
    // The cast gives null both when no prosection is active and when the active one is of another
    // type; either way there is no hit.
    const auto prosection = std::dynamic_pointer_cast<cProsection>(mSource->getActiveProsection());
    if (!prosection) return nullptr;
    // Every model has its own partition; the nearest wins, a tie going to
    // the earlier model.
    sDatasetHitNearest best;
    std::size_t bestNode = 0;
    for (const sProsectionMeshPartition& partition : prosection->getMeshPartitions()) {
        sDatasetHitNearest own;
        own.object = partition.set->findNearestAlongRay(start, direction, own.triangle, own.distance);
        if (own.triangle >= 0 && own.distance < best.distance) {
            best = own;
            // Object numbers start anew in each partition, so the partition's first node index is
            // added: object 2 of a partition starting at node 4 is node 6.
            bestNode = partition.firstMeshNode + static_cast<std::size_t>(own.object);
        }
    }
    if (best.triangle < 0) return nullptr;
    zemGraphics::cTriangleMeshNode& node = *prosection->getMeshNodes().at(bestNode);
    // The index reported here is the position among all of the prosection's mesh nodes, not the
    // object number within one partition.
    return datasetHitOn(node, best, static_cast<std::int32_t>(bestNode),
                        node.mesh()->triangleNormal(static_cast<std::uint32_t>(best.triangle), true), accumulated,
                        start, direction);
}

}  // namespace zemVolumeApp
