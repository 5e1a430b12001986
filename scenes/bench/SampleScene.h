#pragma once

#include "scenes/c3DScene.h"
#include "scenes/cPlane.h"
#include "scenes/pins/cPinSet.h"

#include "scenes/testing/SampleDataset.h"
#include "volume/cVolumeAppDataset.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cSeparator.h"

#include <memory>
#include <vector>

// The 3D scene the scene benchmarks draw: the full sample dataset's models
// (all shown, the skin opaque), the three planes outlined and four labelled
// pins, with the framing camera of all the models' triangles.
namespace zemVolumeAppBench {

class cBenchScene : public zemVolumeApp::c3DScene {
public:
    zemMath::TransformT<float> getWorldTransform() override { return {}; }
};

using cBenchDataset = zemVolumeAppTest::cLoadedSampleDataset;

struct sBenchInputs {
    std::shared_ptr<cBenchDataset> dataset;
    // Every model's mesh written into one PLY and read back, as
    // render/dx11/bench/frameRate draws a model.
    std::shared_ptr<ulkGeometry::cTriangleMesh> merged;
};

// The full sample dataset loaded as the application loads it, once.
sBenchInputs& benchInputs();

class cSampleScene {
public:
    cSampleScene(sBenchInputs& inputs, const zemMath::Dimension2<int>& size);
    ~cSampleScene();
    cSampleScene(const cSampleScene&) = delete;
    cSampleScene& operator=(const cSampleScene&) = delete;

    // What a frame does before it draws.
    void prepareFrame();
    // The camera and the scene.
    [[nodiscard]] const std::shared_ptr<zemGraphics::cSeparator>& root() const { return mRoot; }

private:
    std::shared_ptr<cBenchScene> mScene = std::make_shared<cBenchScene>();
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> mPlanes;
    std::shared_ptr<zemVolumeApp::cPinSet> mPins;
    std::shared_ptr<zemGraphics::cSeparator> mRoot;
};

}  // namespace zemVolumeAppBench
