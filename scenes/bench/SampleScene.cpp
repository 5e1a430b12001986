/*
 * Prepares the benchmark data once per process and assembles a drawable scene from it. benchInputs
 * loads the dataset and joins its models' triangles into a single mesh, which a bare renderer can
 * draw for comparison. cSampleScene shows the dataset itself and takes from the merged mesh the
 * pins' positions and the camera's framing. A frame calls prepareFrame first and then draws root.
 */
#include "scenes/bench/SampleScene.h"

#include "scenes/pins/cPin.h"

#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"
#include "volume/c3DImage.h"
#include "volume/cMeshModel.h"
#include "scene/nodes/cCamera.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scenes/testing/SampleDataset.h"

#include <filesystem>
#include <string>

namespace zemVolumeAppBench {

sBenchInputs& benchInputs() {
    // The lambda runs on the first call; later calls return the same object, so whatever a caller
    // changes in it is seen by the next.
    static sBenchInputs inputs = [] {
        sBenchInputs made;
        made.dataset = zemVolumeAppTest::loadSampleDataset(zemTest::SampleSet::Full);

        std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models = made.dataset->getModels();
        // The list is a copy, so adding the skin leaves the dataset's own models as they were.
        if (made.dataset->getSkinModel()) models.push_back(made.dataset->getSkinModel());
        auto merged = std::make_shared<ulkGeometry::cTriangleMesh>();
        for (const auto& model : models) {
            model->setVisible(true);
            const auto& mesh = *model->getTriangleMeshNode()->mesh();
            // Taken before this mesh's vertices are appended: after a first mesh of 100 vertices,
            // index 5 of the second becomes 105.
            const auto base = static_cast<std::uint32_t>(merged->vertices().count());
            for (std::uint64_t i = 0; i < mesh.vertices().count(); ++i) merged->vertices().append(mesh.vertices().at(i));
            for (std::uint64_t i = 0; i < mesh.triangles().count(); ++i) {
                const auto& t = mesh.triangles().at(i);
                // The vertices of a deleted triangle were still copied, which keeps the remaining
                // indices valid without renumbering.
                if (t.isDeleted()) continue;
                merged->triangles().append({base + t.index[0], base + t.index[1], base + t.index[2]});
            }
        }
        const auto ply = std::filesystem::temp_directory_path() / "lumivor-scene3d-bench.ply";
        renderBench::writeBinaryPly(*merged, ply.string());
        made.merged = renderBench::readPly(ply.string());
        std::filesystem::remove(ply);
        return made;
    }();
    return inputs;
}

cSampleScene::cSampleScene(sBenchInputs& inputs, const zemMath::Dimension2<int>& size) {
    for (int axis = 0; axis < 3; ++axis) {
        mPlanes.push_back(std::make_shared<zemVolumeApp::cPlane>(axis, zemVolumeApp::planeColorForAxis(axis),
                                                                 zemVolumeApp::axisNameForAxis(axis),
                                                                 zemCore::cString()));
        mPlanes.back()->setDrawState(zemVolumeApp::PlaneDrawState::Outlined);
        mScene->addPlane(mPlanes.back());
    }
    mScene->setDataset(inputs.dataset);
    mScene->setSkinOpacity(1.0f);
    // A few user pins with labels about the head.
    mPins = std::make_shared<zemVolumeApp::cPinSet>("User3DPins", zemVolumeApp::PinSetType::User3D, nullptr,
                                                    inputs.dataset);
    const auto bounds = inputs.merged->bounds(true);
    const zemMath::Vector3<float> centre = (bounds.minimum + bounds.maximum) * 0.5f;
    const zemMath::Vector3<float> extent = bounds.maximum - bounds.minimum;
    for (int i = 0; i < 4; ++i) {
        auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
        // The pins stand at -0.3, -0.1, 0.1 and 0.3 of the width from the centre. At 0.45 of the
        // height they lie just inside the top of the box, which is at 0.5.
        pin->setPosition(centre + zemMath::Vector3<float>((i - 1.5f) * 0.2f * extent.x, 0.0f, 0.45f * extent.z));
        pin->setLabel(zemCore::cString("Pin ") + zemCore::cString(std::to_string(i + 1)));
        pin->setVisible(true);
        pin->setTextVisible(true);
        mPins->addPin(pin);
    }
    mPins->addToScene(mScene);
    mScene->addPinSetGraph(mPins);

    mRoot = zemGraphics::cSeparator::create(zemCore::cString("root"));
    // The camera goes in ahead of the scene's root so that it is in effect when the scene is
    // traversed.
    mRoot->addNode(renderBench::framingCamera(*inputs.merged, size));
    mRoot->addNode(mScene->getRootNode());
}

cSampleScene::~cSampleScene() {
    // Undoes the constructor's registrations, pins before dataset. The dataset belongs to the
    // shared inputs and goes on to serve the next scene.
    mScene->removePinSetGraph(mPins);
    mScene->setDataset(nullptr);
}

void cSampleScene::prepareFrame() {
    mScene->applyPlaneImages();
    mScene->updateClipPlanes(0);
}

}  // namespace zemVolumeAppBench
