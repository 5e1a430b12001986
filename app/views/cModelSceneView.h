#pragma once

#include "ui/views/cGraphicsView3D.h"

#include "scene/nodes/cCamera.h"
#include "scenes/pins/PinSetType.h"
#include "core/EventBase.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <any>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class cStereoscopicCamera;
class cTextRegion;
enum class StereoEye : std::int32_t;
}  // namespace zemGraphics

namespace Lumivor {

class cKVR3DScene;
class cLumivorDataset;
enum class KVRProperty : int;

// The value of property 70: what the 3D view writes over its picture.
enum class DebugOutput : int { None = 0, Performance = 1, Camera = 2 };

// The 3D view of the dissection area: the application's 3D scene of the
// active dataset with the plane manager's planes, drawn every frame by its
// own renderer (headlight, both faces lit, order-independent transparency)
// from a stereoscopic camera; render statistics or camera values over the
// picture when the option debug-output asks for them, the overlay text
// regions that others hand in, and clones that draw the same scene in
// further windows.
//
// The camera changes it makes itself (framing a dataset, fitting, a pose
// set from outside) reach the dissection area's camera event through the UI
// manager of property 40, with the camera as it was before; nothing is
// fired while there is no UI manager or it has no dissection area.
//
// Made with make_shared; main thread only.
class cModelSceneView : public zemUI::cGraphicsView3D {
public:
    class cClonedModelSceneView;

    explicit cModelSceneView(std::vector<zemVolumeApp::PinSetType> pinSetTypes);
    ~cModelSceneView() override;

    // Leaves the previous dataset's model moves, hands the dataset to the
    // scene and frames one without a default state from its +z side.
    void setDataset(std::shared_ptr<cLumivorDataset> dataset);
    const std::shared_ptr<cKVR3DScene>& getScene() const { return mScene; }
    const std::shared_ptr<zemGraphics::cStereoscopicCamera>& getStereoCamera() const { return mCamera; }
    // Fired by the view's pointer handling with whether structure labels
    // may show for it.
    zemCore::EventBase<bool>& getHoverActiveEvent() { return mHoverActiveEvent; }
    const std::vector<zemVolumeApp::PinSetType>& getPinSetTypes() const { return mPinSetTypes; }

    // Drawn over the scene after the statistics, in the order added; an
    // empty region is ignored.
    void addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);
    const std::vector<std::shared_ptr<zemGraphics::cTextRegion>>& getTextRegions() const { return mTextRegions; }
    // Numbered one more than the clones made so far.
    std::shared_ptr<cClonedModelSceneView> createClone();

    // The camera backs away from its focal point until a region of that
    // size (scene units) about it fills the view. Kept for the first frame
    // while the view is not displayable.
    void fitSize(float width, float height);
    // Nothing for a position at the target or a zero up vector; otherwise
    // the camera there, looking at the target, then fitSize.
    void lookFrom(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                  const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& size);
    void setCameraPose(const zemMath::Vector3<float>& position, const zemMath::Quaternion& orientation,
                       float focalDistance);
    // Width and height of the scene visible at the focal distance.
    zemMath::Vector2<float> getViewSizeAtFocus() const;
    // 0 to 5, the manipulator's standard views.
    void rotateToStandardView(int view);
    // The camera as it was at the start of the last change.
    const zemGraphics::cCamera& getCameraSnapshot() const { return mSnapshot; }
    const std::vector<std::shared_ptr<cClonedModelSceneView>>& getClones() const { return mClones; }

    void render() override;
    void renderLeftEye() override;
    void renderRightEye() override;
    // Every model whose mesh is visible has its node enabled first, so that
    // the image shows what a frame's limits may have left out.
    std::unique_ptr<zemImaging::cImage> renderImage(const zemMath::Dimension2<int>& size,
                                                    const zemMath::Color4<float>* background) override;
    // A view as wide (landscape monitor) or as tall as its monitor sees 45
    // degrees: the body keeps its size on screen when the window changes.
    void onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) override;

private:
    void onCameraChanged(zemGraphics::cCamera* camera);
    void onBackgroundColor(KVRProperty property, std::any value);
    void onPinManager(KVRProperty property, std::any value);
    void onSceneChanged(bool now);
    void repaintClones();
    void fireCameraChanged();
    void writeStatistics(DebugOutput output);
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

    // Width and height; (0, 0) is none.
    zemMath::Vector2<float> mPendingFitSize{0.0f, 0.0f};
    zemGraphics::cCamera mSnapshot{zemGraphics::ProjectionType::Perspective, zemCore::cString()};
    std::shared_ptr<zemGraphics::cStereoscopicCamera> mCamera;
    std::shared_ptr<cKVR3DScene> mScene;
    std::vector<std::shared_ptr<zemGraphics::cTextRegion>> mTextRegions;
    std::vector<zemVolumeApp::PinSetType> mPinSetTypes;
    std::shared_ptr<cLumivorDataset> mDataset;
    std::vector<std::shared_ptr<cClonedModelSceneView>> mClones;
    zemCore::EventBase<bool> mHoverActiveEvent;
};

// A further window on the source view's scene and camera; its own renderer
// and context, one sample per pixel.
class cModelSceneView::cClonedModelSceneView : public zemUI::cGraphicsView3D {
public:
    cClonedModelSceneView(const std::shared_ptr<cModelSceneView>& source, unsigned number);
    ~cClonedModelSceneView() override;

    unsigned getNumber() const { return mNumber; }

    void render() override;
    void renderLeftEye() override;
    void renderRightEye() override;

private:
    void renderEye(zemGraphics::StereoEye eye);

    // Not owned: the source keeps its clones, which draw nothing once it
    // is gone.
    std::weak_ptr<cModelSceneView> mSource;
    unsigned mNumber;
};

}  // namespace Lumivor
