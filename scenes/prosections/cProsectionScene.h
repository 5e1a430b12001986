#pragma once

#include "scenes/cPinScene.h"

#include "core/math/Dimension2.h"
#include "core/math/TransformT.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class cRenderer;
class cSeparator;
class cTransform;
}  // namespace zemGraphics

namespace zemVolumeApp {

// The scene of the prosection view: the prosection series' models and the
// prosection pin sets' graphs, without dataset or section plane. Its fixed
// tree turns the prosections' own coordinates so that their +Z is the
// scene's +Y: a prosection point (x, y, z) lies at (x, z, -y).
//
//   "Prosection Scene"
//     "Prosection Space" (-90 degrees about +X)
//       "Pins"             (the pin sets' graphs)
//       ...                (the series' nodes, hung by the view)
//
// The view installs the hit testers of the nodes below. Owned by a shared
// pointer (the view's); main thread only.
class cProsectionScene : public cPinScene {
public:
    cProsectionScene();
    ~cProsectionScene() override;

    std::shared_ptr<cVolumeAppDataset> getDataset() override { return nullptr; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return mCamera; }
    std::int32_t getSceneKind() override { return ProsectionSceneKind; }
    // Throws std::bad_weak_ptr when the scene is not owned by a shared
    // pointer; adding a set without a graph in this scene throws cNode's
    // null-node error.
    void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) override;
    // Nothing for a set whose graph is not under "Pins".
    void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) override;

    void setCamera(std::shared_ptr<zemGraphics::cCamera> camera) { mCamera = std::move(camera); }
    const std::shared_ptr<zemGraphics::cSeparator>& getRootNode() const { return mRootNode; }
    const std::shared_ptr<zemGraphics::cTransform>& getProsectionSpaceNode() const { return mProsectionSpaceNode; }
    const std::shared_ptr<zemGraphics::cSeparator>& getPinsNode() const { return mPinsNode; }
    // Prosection coordinates to the scene's.
    const zemMath::TransformT<float>& getProsectionSpaceTransform() const;
    // The scene's coordinates to the prosection's.
    const zemMath::TransformT<float>& getSceneToProsectionTransform() const { return mSceneToProsection; }

    // Near 1 (perspective: at least a thousandth of the far distance it
    // had) and far 5000, written without the camera's events.
    void updateCameraClipping(zemGraphics::cCamera& camera) const;

    // As the 3D scene's pick, from "Prosection Scene".
    std::shared_ptr<zemGraphics::NodeHit> pick(zemGraphics::cRenderer& renderer, const zemGraphics::cCamera& camera,
                                               std::int32_t x, std::int32_t y,
                                               const zemMath::Dimension2<int>& viewport,
                                               zemMath::Vector3<float>& origin, zemMath::Vector3<float>& end);

private:
    std::shared_ptr<zemGraphics::cCamera> mCamera;
    std::shared_ptr<zemGraphics::cSeparator> mRootNode;
    std::shared_ptr<zemGraphics::cTransform> mProsectionSpaceNode;
    // Computed once: the prosection-space node never changes.
    zemMath::TransformT<float> mSceneToProsection;
    std::shared_ptr<zemGraphics::cSeparator> mPinsNode;
};

}  // namespace zemVolumeApp
