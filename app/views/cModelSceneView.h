#pragma once

#include "app/views/cScenePopupPointer.h"

#include "ui/views/cGraphicsView3D.h"

#include "scene/nodes/cCamera.h"
#include "scenes/pins/PinSetType.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemCore {
template <typename T>
class Number;
}
namespace zemGraphics {
class NodeHit;
class cStereoscopicCamera;
class cTextRegion;
enum class StereoEye : std::int32_t;
}  // namespace zemGraphics
namespace zemUI {
class cKeyEvent;
}
namespace zemUtilities {
class cTimer;
}
namespace zemVolumeApp {
class cPin;
class cPinManager;
class cPinScene;
}  // namespace zemVolumeApp

namespace Lumivor {

class cDissectionArea;
class cKVR3DScene;
class cLumivorDataset;
class cToolManager;
enum class KVRProperty : int;
enum class ToolType : std::int32_t;

// The value of KVRProperty::DebugOutputMode: what the 3D view writes over its
// picture.
enum class DebugOutput : int { None = 0, Performance = 1, Camera = 2 };

// The 3D view of the dissection area: the application's 3D scene of the
// active dataset with the plane manager's planes, drawn every frame by its
// own renderer (headlight, both faces lit, order-independent transparency)
// from a stereoscopic camera; render statistics or camera values over the
// picture when the option debug-output asks for them, the overlay text
// regions that others hand in, and clones that draw the same scene in
// further windows.
//
// The camera changes it makes itself (framing a dataset, fitting, a pose set
// from outside) reach the dissection area's camera event through the UI manager
// of KVRProperty::UIManager, with the camera as it was before; nothing is fired
// while there is no UI manager or it has no dissection area.
//
// Its pointer input (in cModelSceneViewInput.cpp) acts with the tool of
// KVRProperty::ToolManager: hover publishes the object under the pointer as
// KVRProperty::HoveredStructure (a touch hover clears 4 s after the last
// touch), a tap highlights (one undo step), dissects, adds or opens pins, or
// moves the section planes to a pin; drags turn or pan the camera (swapped by
// Move), the wheel zooms, two fingers twist, pinch and pan, each camera gesture
// one camera event from its start to its end; a double tap with Move or Rotate
// moves the pivot onto a model. Popups hanging in the scene take the pointer
// first.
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
    // Fired when the hover-active state of a pointer move changes, and with
    // whether the new tool hovers on every tool change.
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

    // Pointer input.
    void onHitTest(const zemUI::HitTestEventArg& event) override;
    void onTouch(const zemUI::TouchEventArg& event) override;
    void onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zemUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) override;
    void onManipulation(const zemUI::ManipulationEventArg& event) override;
    // A model hit with an object: the point a double tap turns about.
    [[nodiscard]] std::optional<zemMath::Vector3<float>> calculateInteractiveCenterOfRotation() override;
    // The manipulator's gestures, each one camera event from its start to
    // its end; the wheel does nothing while a pin is open in the editor.
    void handleDrag(const zemUI::ManipulationEventArg& event, zemGraphics::DragMode mode,
                    const zemMath::Dimension2<int>& size) override;
    void handleManipulation(const zemUI::ManipulationEventArg& event, const zemMath::Dimension2<int>& size) override;
    void handleWheel(const zemUI::ManipulationEventArg& event, const zemMath::Dimension2<int>& size) override;

    // Set by a finger's press-and-hold, cleared by the next touch.
    bool isHeld() const { return mHeld; }
    // The hit under the pixel becomes the current hit: the scene lights the
    // pin under it, a popup nearer than the hit takes the pointer (the hit
    // is then on the popup) and a pin being placed or dragged follows it.
    void pickAt(const zemMath::Point2<int>& point);
    // Picks and publishes the model's object under the point, else the
    // structure under a plane, else 0.
    void updateHover(const zemMath::Point2<int>& point, bool restartTimer, bool repaintView);
    // The hover timer restarts only when asked: touch hover clears after 4
    // seconds, mouse hover stays.
    void setHoveredObject(int id, bool restartTimer, bool repaintView);
    // Only while the pointer is inside: turning, pins, the tool's cursor
    // while hovering, then the hands of panning and the arrows of turning.
    void updateCursor();
    // The section planes through the pin, their rotation kept; false
    // without a pin or a dataset.
    bool movePlanesToPin(const std::shared_ptr<zemVolumeApp::cPin>& pin);
    // The slice of the cross-section area whose plane the pin lies on (of
    // the planes that show their image, within the pins' shown distance)
    // brought to the pin; false when there is no such slice.
    bool moveSectionToPin(const std::shared_ptr<zemVolumeApp::cPin>& pin);

    // Never empty: a hit without a node when nothing lies under the pointer.
    const std::shared_ptr<zemGraphics::NodeHit>& getCurrentHit() const { return mCurrentHit; }
    cScenePopupPointer& getPopupPointer() { return mPopupPointer; }

private:
    void onCameraChanged(zemGraphics::cCamera* camera);
    void onBackgroundColor(KVRProperty property, std::any value);
    void onPinManager(KVRProperty property, std::any value);
    void onSceneChanged(bool now);
    void repaintClones();
    void fireCameraChanged();
    void takeCameraSnapshot();
    void writeStatistics(DebugOutput output);
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }
    // Nothing while KVRProperty::UIManager holds no UI manager or it has no
    // dissection area.
    std::shared_ptr<cDissectionArea> dissectionArea() const;

    // Input (cModelSceneViewInput.cpp).
    void onToolManager(const std::any& value);
    void onToolChanged(ToolType tool);
    void onHoveredNumberChanged(const std::any& value);
    void onPinActivated(const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type,
                        const std::shared_ptr<zemVolumeApp::cPinScene>& scene, const zemMath::Vector3<float>& position);
    void openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin, const zemMath::Vector3<float>& position);
    void onPivotPointChanged(const zemMath::Vector3<float>& point, const zemMath::Vector3<float>& old);
    void onKey(const zemUI::cKeyEvent& event);
    void handleTap(const zemUI::TouchEventArg& event, bool heldBefore);
    void handleHighlightTap(int id, const zemUI::TouchEventArg& event);
    void addPinAtHit(int id);
    void handlePinTap(const zemUI::TouchEventArg& event);
    bool handlePinManipulation(const zemUI::ManipulationEventArg& event, bool onPin);
    void handlePopupManipulation(const zemUI::ManipulationEventArg& event);
    // The object id of a model hit, else the mask label of a plane hit,
    // else 0.
    int hitObject() const;
    bool isModelOrPlaneHit() const;
    // Marks a camera gesture of the event's kind (a wheel burst, or a drag or
    // touch manipulation) as running or ended. While one runs the frames are
    // drawn at one sample a pixel; when the last ends the view repaints at
    // its usual samples, so the picture at rest is the one it always was.
    void setCameraGesture(const zemUI::ManipulationEventArg& event, bool running);
    // The current hit is on a pin of the view's pin-set types.
    bool isPinHit() const;
    ToolType currentTool() const;
    zemMath::Dimension2<int> viewSize() const;

    // Whether the camera is where the dataset's framing left it.
    bool isFramed() const;
    // fitSize, the framing kept when the camera was where it left it.
    void refit(const zemMath::Vector2<float>& size);

    // Width and height; (0, 0) is none.
    zemMath::Vector2<float> mPendingFitSize{0.0f, 0.0f};
    // The region of the dataset's framing and the camera pose it left, until
    // the camera moves otherwise or another dataset comes.
    struct sFraming {
        zemMath::Vector2<float> size;
        zemMath::Vector3<float> position;
        zemMath::Quaternion orientation;
    };
    std::optional<sFraming> mFraming;
    zemGraphics::cCamera mSnapshot{zemGraphics::ProjectionType::Perspective, zemCore::cString()};
    std::shared_ptr<zemGraphics::cStereoscopicCamera> mCamera;
    std::shared_ptr<cKVR3DScene> mScene;
    std::vector<std::shared_ptr<zemGraphics::cTextRegion>> mTextRegions;
    std::vector<zemVolumeApp::PinSetType> mPinSetTypes;
    std::shared_ptr<cLumivorDataset> mDataset;
    std::vector<std::shared_ptr<cClonedModelSceneView>> mClones;
    zemCore::EventBase<bool> mHoverActiveEvent;

    std::unique_ptr<zemUtilities::cTimer> mHoverTimer;
    cScenePopupPointer mPopupPointer;
    std::shared_ptr<zemGraphics::NodeHit> mCurrentHit;
    // 0 none, 1 turning, 2 panning, while a camera drag runs.
    int mDragMode = 0;
    // A drag of the right button is being handed to handleDrag.
    bool mRightButtonDrag = false;
    // 0, or 4 + the drag kind (4 pan, 5 turn) while a drag is handed on.
    int mDragState = 0;
    // The kinds of camera gesture running (setCameraGesture), a bit each.
    int mCameraGestures = 0;
    bool mHoverActive = false;
    bool mHeld = false;
    bool mPointerIsMouse = true;
    std::shared_ptr<zemCore::Number<int>> mHovered;
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    std::weak_ptr<cToolManager> mToolManager;
    // Run once after the next frame: the pin editor of an activated pin.
    std::function<void()> mPostFrameAction;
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
