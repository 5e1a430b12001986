#pragma once

#include "scenes/PlaneStates.h"
#include "scenes/cPinScene.h"
#include "scenes/pins/HitGroup.h"
#include "scenes/cSceneChangeRelay.h"
#include "scenes/sImageGeneratorSet.h"

#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/math/Dimension2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/TransformT.h"
#include "core/math/Vector3.h"
#include "core/threads/cMutex.h"
#include "core/threads/cThreadBoundary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class RenderState;
class cMaterial;
class cMeshNodeBase;
class NodeHit;
class cNode;
class cRenderer;
class cSeparator;
class cShaderProgram;
class cSwitch;
class cText;
class cTransform;
}  // namespace zemGraphics
namespace zemImaging {
class cImage;
}

namespace zemVolumeApp {

class cDatasetHitTester;
class cPlaneHitTestValidator;
class cMeshModel;
class cPlane;

// The scene graph of one loaded dataset as the 3D view shows it: the
// dataset's models under "Body Space" (one dataset node in a switch, the
// model collection and then the skin), the section planes with their slice
// images, the clip planes that cut the skin, and the pin sets' graphs.
//
// Held by shared pointers; the application's 3D scene derives from it and
// gives it the world transform. Main thread, except the dataset's model
// loader and slice generators, which report on their workers: loaded meshes
// wait in a list under the scene's lock until the next frame, and every
// scene change they cause reaches the listeners on the main thread.
class c3DScene : public cPinScene {
public:
    static constexpr std::int32_t MaxClipPlanes = 5;
    static constexpr std::int32_t ModelHitGroup = static_cast<std::int32_t>(HitGroup::DatasetModel);
    static constexpr std::int32_t PlaneHitGroup = static_cast<std::int32_t>(HitGroup::SectionPlane);

    // The skin opacity, on every change.
    zemCore::EventBase<float> skinOpacityChanged;

    c3DScene();
    ~c3DScene() override;

    std::shared_ptr<cVolumeAppDataset> getDataset() override { return mDataset; }
    std::shared_ptr<zemGraphics::cCamera> getCamera() override { return mCamera; }
    // Fires sceneChanged: the planes that show their image moved or changed.
    void refresh() override;
    void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) override;
    void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) override;
    // From the scene's space to the space in which the camera stands.
    virtual zemMath::TransformT<float> getWorldTransform() = 0;
    // Takes the current dataset down (its listeners, generators and node)
    // and builds the new one's; nothing for the current one.
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    // Once per frame before drawing: the clip planes of this frame, and the
    // meshes loaded since the last frame join the model collection in load
    // order. The value is the view's renderer's and not used here.
    virtual void updateClipPlanes(std::uintptr_t value);
    // Enables a plane's generator the first time it shows its image.
    virtual void planeDrawStateChanged(cPlane& plane, PlaneDrawState newState, PlaneDrawState oldState);

    const std::shared_ptr<zemGraphics::cSeparator>& getRootNode() const { return mRootNode; }
    void setCamera(std::shared_ptr<zemGraphics::cCamera> camera) { mCamera = std::move(camera); }
    const std::shared_ptr<zemGraphics::cMaterial>& getModelMaterial() const { return mModelMaterial; }
    const std::shared_ptr<zemGraphics::cTransform>& getProsectionSpaceNode() const { return mProsectionSpaceNode; }
    const std::shared_ptr<zemGraphics::cSwitch>& getDatasetSwitch() const { return mDatasetSwitch; }
    const std::shared_ptr<zemGraphics::cShaderProgram>& getClippingProgram() const { return mClippingProgram; }
    const std::shared_ptr<cMeshModel>& getSkinModel() const { return mSkinModel; }
    // Answers ray queries on the model collection from the dataset's partition.
    const std::shared_ptr<cDatasetHitTester>& getDatasetHitTester() const { return mDatasetHitTester; }
    const std::shared_ptr<cPlaneHitTestValidator>& getPlaneHitValidator() const { return mPlaneHitValidator; }

    // What lies under the pixel: a model, plane or pin hit, or a hit without
    // a node when there is none, never an empty pointer. Hands back the
    // pixel's ray in the camera's world.
    std::shared_ptr<zemGraphics::NodeHit> pick(zemGraphics::cRenderer& renderer, const zemGraphics::cCamera& camera,
                                               std::int32_t x, std::int32_t y,
                                               const zemMath::Dimension2<int>& viewport,
                                               zemMath::Vector3<float>& origin, zemMath::Vector3<float>& end);

    float getSkinOpacity() const;
    // Culls the skin's back faces above 0.9, where nothing behind it shows.
    void setSkinOpacity(float opacity);

    // Ignores an empty plane and one added before.
    void addPlane(std::shared_ptr<cPlane> plane);
    const std::vector<std::shared_ptr<cPlane>>& getPlanes() const { return mPlanes; }
    // The axes of the planes that show their slice image, in plane order.
    std::vector<std::int32_t> getImagePlaneAxes() const;

    // Near and far distances that hold the first colour volume (with 1000
    // to spare) in front of a view's camera, in the scene's own space. Needs
    // a dataset with a colour volume.
    void updateCameraClipping(zemGraphics::cCamera& camera);
    // The scene keeps no culling structure.
    void updateCulling(const zemMath::RigidBodyTransformT<float>&, const zemMath::Matrix4&, bool) {}

    void setLabelColors(const zemMath::Color4<float>& text, const zemMath::Color4<float>& background,
                        const zemMath::Color4<float>& outline);
    std::shared_ptr<zemGraphics::cText> createLabelText() const;

    // Before each frame: planes that show their image take their
    // generator's finished image.
    void applyPlaneImages();
    // Refits every plane's rectangle and generator to the planes' transform;
    // announces a change only while some plane is shown or clips.
    void fitPlanes(const zemMath::RigidBodyTransformT<float>& planes);

    // The clip planes of the current frame.
    std::int32_t getClipPlaneCount() const { return mClipPlaneCount; }
    const std::array<zemMath::Vector3<float>, MaxClipPlanes>& getClipPlanePositions() const {
        return mClipPlanePositions;
    }
    const std::array<zemMath::Vector3<float>, MaxClipPlanes>& getClipPlaneNormals() const {
        return mClipPlaneNormals;
    }
    // Index as in getPlanes; empty while the dataset has no colour volume.
    sImageGeneratorSet* getImageGeneratorSet(std::size_t index) const;
    std::size_t getImageGeneratorSetCount() const { return mImageGeneratorSets.size(); }

protected:
    // Handlers of the render events, connected by the scene.
    void onClippingProgramBound(zemGraphics::cShaderProgram* program, unsigned pass);
    void onCollectionRender(zemGraphics::cNode& node, zemGraphics::RenderState& state);
    void onSkinRender(zemGraphics::cNode& node, zemGraphics::RenderState& state);

private:
    struct sDatasetLoad;

    std::uint64_t listenerIdentity() const;
    // "Prosection Space" for the prosection kinds, "Pins" for the others.
    std::shared_ptr<zemGraphics::cNode> pinSetParent(const cPinSet& pinSet) const;
    void takeDatasetDown();
    void onModelLoaded(const std::shared_ptr<sDatasetLoad>& load, const std::shared_ptr<cMeshModel>& model);
    void onModelsLoaded(const std::shared_ptr<sDatasetLoad>& load, bool loadedNow);
    std::shared_ptr<zemGraphics::cNode> currentDatasetNode() const;
    void createImageGeneratorSet(const std::shared_ptr<cPlane>& plane);
    void removeImageGeneratorSet(const std::shared_ptr<cPlane>& plane, std::size_t index);
    void applyPlaneImage(sImageGeneratorSet& set, cPlane& plane);
    void setClipPlaneCount(std::int32_t count);

    std::shared_ptr<zemGraphics::cCamera> mCamera;
    std::shared_ptr<zemGraphics::cSeparator> mRootNode;
    std::shared_ptr<zemGraphics::cSeparator> mBodySpaceNode;
    std::shared_ptr<cDatasetHitTester> mDatasetHitTester;
    std::shared_ptr<cPlaneHitTestValidator> mPlaneHitValidator;
    std::shared_ptr<zemGraphics::cTransform> mProsectionSpaceNode;
    std::shared_ptr<cMeshModel> mSkinModel;
    float mStoredSkinOpacity = 0.0f;
    // Guards mPendingMeshes and the current load between the model loader's
    // threads and the main thread.
    mutable zemCore::cMutex mMutex;
    std::vector<std::shared_ptr<cPlane>> mPlanes;
    std::shared_ptr<zemGraphics::cSeparator> mPlanesNode;
    std::array<zemMath::Vector3<float>, MaxClipPlanes> mClipPlanePositions{};
    std::array<zemMath::Vector3<float>, MaxClipPlanes> mClipPlaneNormals{};
    std::int32_t mClipPlaneCount = 0;
    std::shared_ptr<zemGraphics::cSeparator> mModelsRootNode;
    std::shared_ptr<zemGraphics::cSeparator> mPinsNode;
    std::shared_ptr<zemGraphics::cSwitch> mDatasetSwitch;
    std::shared_ptr<zemGraphics::cMaterial> mModelMaterial;
    std::shared_ptr<zemGraphics::cShaderProgram> mClippingProgram;
    std::vector<std::shared_ptr<zemGraphics::cMeshNodeBase>> mPendingMeshes;
    // The load whose meshes may still reach the dataset node; replaced when
    // the dataset is taken down, so that a load of another dataset drops
    // what it delivers late.
    std::shared_ptr<sDatasetLoad> mCurrentLoad;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    // One per plane, at fixed addresses: each generator's result handler is
    // bound to its own set.
    std::vector<std::unique_ptr<sImageGeneratorSet>> mImageGeneratorSets;
    std::unique_ptr<zemImaging::cImage> mGreySampleImage;
    zemMath::Color4<float> mLabelTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    zemMath::Color4<float> mLabelBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};
    zemMath::Color4<float> mLabelOutlineColor{0.0f, 0.0f, 0.0f, 0.0f};
    // Last: destroyed first, dropping hand-overs that have not run yet.
    cSceneChangeRelay mSceneChangeRelay{sceneChanged};
    zemCore::cThreadBoundary mBoundary;
};

}  // namespace zemVolumeApp
