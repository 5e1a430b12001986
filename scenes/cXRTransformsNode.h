#pragma once

#include "scene/nodes/cSeparator.h"

#include "core/math/TransformT.h"
#include "core/math/cBoundingBox.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class cRenderer;
class cTransform;
}  // namespace zemGraphics
namespace zemVolumeApp {
class cVolumeAppDataset;
}

namespace Lumivor {

class cSceneServices;

// "XRTransforms": the chain that places the dataset in the room for a
// head-mounted display, ending in the content node (the application 3D
// scene's "VR_KVR"). Only "DatasetHeight" and the content's own transform
// are written here, by the dataset; the others are where the user's
// navigation and the tracked pose belong. Distances in the room are metres,
// the dataset's millimetres.
//
// Made with make_shared and held by its 3D scene, outside the scene's tree.
// Main thread only.
class cXRTransformsNode : public zemGraphics::cSeparator {
public:
    static constexpr float metresPerMillimetre = 0.001f;
    // Where a specimen smaller than a full body has its centre.
    static constexpr float specimenHeight = 1.22f;

    cXRTransformsNode();
    ~cXRTransformsNode() override;

    // Once: the six transforms and then the content as children, and the
    // dataset followed from the application's current dataset on.
    void setUp(std::shared_ptr<zemGraphics::cRenderer> renderer, std::shared_ptr<zemGraphics::cTransform> content);
    // Puts the dataset's first colour volume in metres, z up, its centre
    // at the origin, and lifts it by "DatasetHeight". An empty dataset, or
    // one without a colour volume, only resets the content's transform.
    // The dataset held already changes nothing. Nothing before setUp.
    void datasetChanged(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& dataset);
    // From this node down to the content, computed again only after a
    // dataset change. Throws std::bad_weak_ptr when the node is not held by
    // a shared pointer.
    const zemMath::TransformT<float>& getWorldTransform();

    const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>& getDataset() const { return mDataset; }
    // Empty until a dataset with a colour volume came.
    const zemMath::cBoundingBox<float>& getDatasetBounds() const { return mDatasetBounds; }
    const std::shared_ptr<zemGraphics::cTransform>& getUserScale() const { return mUserScale; }
    const std::shared_ptr<zemGraphics::cTransform>& getUserTranslation() const { return mUserTranslation; }
    const std::shared_ptr<zemGraphics::cTransform>& getUserRotation() const { return mUserRotation; }
    const std::shared_ptr<zemGraphics::cTransform>& getUserHeight() const { return mUserHeight; }
    const std::shared_ptr<zemGraphics::cTransform>& getDatasetHeight() const { return mDatasetHeight; }
    const std::shared_ptr<zemGraphics::cTransform>& getPose() const { return mPose; }

private:
    std::uint64_t listenerOwner() const;

    std::shared_ptr<zemGraphics::cRenderer> mRenderer;
    std::shared_ptr<zemVolumeApp::cVolumeAppDataset> mDataset;
    zemMath::cBoundingBox<float> mDatasetBounds{{3.4028235e38f, 3.4028235e38f, 3.4028235e38f},
                                                {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f}};
    zemMath::TransformT<float> mWorldTransform;
    bool mStale = true;
    std::shared_ptr<zemGraphics::cTransform> mContent;
    std::shared_ptr<zemGraphics::cTransform> mUserScale;
    std::shared_ptr<zemGraphics::cTransform> mUserTranslation;
    std::shared_ptr<zemGraphics::cTransform> mUserRotation;
    std::shared_ptr<zemGraphics::cTransform> mUserHeight;
    std::shared_ptr<zemGraphics::cTransform> mDatasetHeight;
    std::shared_ptr<zemGraphics::cTransform> mPose;
    // The services the dataset is followed through, left at destruction.
    std::weak_ptr<cSceneServices> mServices;
};

}  // namespace Lumivor
