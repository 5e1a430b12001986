/*
 * Sets up the fixed node tree of the prosection view and answers for what hangs in it. The
 * constructor builds root, rotated space node and pins node once. Pin set graphs are then hung
 * under the pins node or taken off it, each looked up through its set with this scene as the key.
 * Picking starts at the root, so it covers the pins as well as whatever else hangs below.
 */
#include "scenes/prosections/cProsectionScene.h"

#include "scenes/pickScene.h"
#include "scenes/pins/cPinSet.h"

#include "scene/hits/NodeHit.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTransform.h"

#include <algorithm>

namespace zemVolumeApp {

using zemCore::cString;

namespace {

constexpr float kProsectionNearDistance = 1.0f;
constexpr float kProsectionFarDistance = 5000.0f;

std::shared_ptr<zemGraphics::cTransform> prosectionSpaceNode() {
    auto node = zemGraphics::cTransform::create(cString("Prosection Space"));
    // The components are x, y, z, w: sin(-45°) and cos(-45°) for a turn of -90 degrees about X.
    // The point (1, 2, 3) lands at (1, 3, -2).
    node->setRotation(zemMath::Quaternion(-0.70710677f, 0.0f, 0.0f, 0.70710677f));
    return node;
}

std::shared_ptr<zemGraphics::cNode> prosectionPinSetRoot(const std::shared_ptr<cPinSet>& pinSet,
                                                         const std::shared_ptr<cPinScene>& scene) {
    const std::shared_ptr<sPinSetGraph> graph = pinSet->getSceneGraph(scene);
    return graph ? graph->root : nullptr;
}

}  // namespace

// The inverse is taken from the space node during initialization, so mProsectionSpaceNode must
// stay declared before mSceneToProsection in the class.
cProsectionScene::cProsectionScene()
    : cPinScene(false),
      mRootNode(zemGraphics::cSeparator::create(cString("Prosection Scene"))),
      mProsectionSpaceNode(prosectionSpaceNode()),
      mSceneToProsection(mProsectionSpaceNode->inverse()),
      mPinsNode(zemGraphics::cSeparator::create(cString("Pins"))) {
    mRootNode->addNode(mProsectionSpaceNode);
    mProsectionSpaceNode->addNode(mPinsNode);
}

cProsectionScene::~cProsectionScene() = default;

const zemMath::TransformT<float>& cProsectionScene::getProsectionSpaceTransform() const {
    return *mProsectionSpaceNode;
}

void cProsectionScene::addPinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    const std::shared_ptr<cPinScene> self(weak_from_this());
    mPinsNode->addNode(prosectionPinSetRoot(pinSet, self));
}

void cProsectionScene::removePinSetGraph(std::shared_ptr<cPinSet> pinSet) {
    const std::shared_ptr<cPinScene> self(weak_from_this());
    // The set must still have its graph for this scene when this runs; without one the lookup
    // gives null and nothing is removed.
    if (const auto root = prosectionPinSetRoot(pinSet, self)) mPinsNode->removeNode(root);
}

void cProsectionScene::updateCameraClipping(zemGraphics::cCamera& camera) const {
    // Uses the far distance the camera has on entry, before it is replaced below. In perspective,
    // a far distance of 20000 gives max(1, 20) = 20, and one of 800 gives max(1, 0.8) = 1.
    const float nearDistance = camera.projectionType == zemGraphics::ProjectionType::Orthographic
                                   ? kProsectionNearDistance
                                   : std::max(kProsectionNearDistance, 0.001f * camera.farDistance());
    // The setters fire nothing; the near one's floor (a thousandth of the
    // far distance) is what was just computed, so the values go in as they are.
    if (nearDistance != camera.nearDistance()) camera.setNearDistance(nearDistance);
    if (camera.farDistance() != kProsectionFarDistance) camera.setFarDistance(kProsectionFarDistance);
}

std::shared_ptr<zemGraphics::NodeHit> cProsectionScene::pick(zemGraphics::cRenderer& renderer,
                                                             const zemGraphics::cCamera& camera, std::int32_t x,
                                                             std::int32_t y, const zemMath::Dimension2<int>& viewport,
                                                             zemMath::Vector3<float>& origin,
                                                             zemMath::Vector3<float>& end) {
    return pickScene(renderer, mRootNode, camera, x, y, viewport, origin, end);
}

}  // namespace zemVolumeApp
