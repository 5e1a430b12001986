#pragma once

#include "ui/views/cGraphicsView3D.h"

#include "scene/nodes/cCamera.h"
#include "scenes/pins/PinSetType.h"
#include "core/math/Point2.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zemGraphics {
class NodeHit;
}
namespace zemVolumeApp {
class cDatasetHitTester;
class cPin;
class cPinManager;
class cPinScene;
class cProsectionScene;
class cProsectionInterface;
}  // namespace zemVolumeApp

namespace Lumivor {

class cDatasetManager;
class cLumivorDataset;
class cProsectionArea;
class cToolManager;
enum class KVRProperty : int;

// The 3D view of the prosection area: the dataset manager's prosection
// series in one prosection scene, drawn by its own renderer (headlight, both
// faces lit) from its own camera, with the pins of the view's pin-set kinds.
// With the Pins tool a tap on a prosection surface places a user pin (one
// undo step; the pin editor opens after the next frame unless pins are
// numbered), a press-and-hold starts a placement that the drag's end
// commits, and a pin's head drags it; a tap on a pin shows or hides its
// label. Turning, panning and zooming come from the base view.
//
// Its fits and its manipulator's pivot reach the prosection area's events
// through the UI manager of KVRProperty::UIManager; nothing is fired while
// there is no UI manager or it has no prosection area. Every property listener
// is bound to the view and removed with it.
//
// Made with make_shared by its area; main thread only.
class cProsectionSceneView : public zemUI::cGraphicsView3D {
public:
    explicit cProsectionSceneView(std::vector<zemVolumeApp::PinSetType> pinSetTypes);
    ~cProsectionSceneView() override;

    const std::shared_ptr<zemVolumeApp::cProsectionScene>& getScene() const { return mScene; }
    const std::shared_ptr<zemGraphics::cCamera>& getSceneCamera() const { return mCamera; }
    // Empty when the dataset manager had no prosection series.
    const std::shared_ptr<zemVolumeApp::cDatasetHitTester>& getDatasetHitTester() const { return mHitTester; }
    const std::vector<zemVolumeApp::PinSetType>& getPinSetTypes() const { return mPinSetTypes; }
    // Never empty: a hit without a node when nothing lies under the pointer.
    // In world coordinates; the scene hit is the same in the prosection's.
    const std::shared_ptr<zemGraphics::NodeHit>& getCurrentHit() const { return mCurrentHit; }
    const std::shared_ptr<zemGraphics::NodeHit>& getSceneHit() const { return mSceneHit; }
    // The camera as it was after the last fit.
    const zemGraphics::cCamera& getCameraSnapshot() const { return mSnapshot; }

    // The hit under the pixel becomes the current hit; the scene lights the
    // pin under it and the pin manager follows it with a pin being placed.
    void pickAt(const zemMath::Point2<int>& point);
    // While the mouse is inside: the arrow over a pin or while one is
    // edited; with the Pins tool the arrow for a selected pin while none is
    // placed, else "HighlightPlus" over a prosection surface and
    // "HighlightInvalid" elsewhere. Other tools leave the cursor.
    void updateCursor();
    // The camera backs away from its focal point until a region of that
    // size (scene units) about it fills the view. Kept for the first frame
    // while the view is not displayable or has no size.
    void fitSize(float width, float height);
    // Nothing for a position at the target or a zero up vector; otherwise
    // the camera there, looking at the target, then fitSize.
    void lookFrom(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                  const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& size);
    // 0 to 5, the manipulator's standard views; any other value is 0.
    void rotateToStandardView(int view);
    // Looks down on the prosection as the start position does (from +Y,
    // up -Z) so that its models and pins fill the view: prosections keep
    // the coordinates of their dataset, far from the origin the start
    // position looks at. Nothing for another kind of prosection or one with
    // neither models nor pins.
    void frameProsection(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& prosection);
    // Opens the pin editor for the pin last opened for editing in this view's
    // scene, at its pixel; nothing before one was.
    void showPinEditorForPin();

    void render() override;
    void onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) override;
    void onHitTest(const zemUI::HitTestEventArg& event) override;
    void onTouch(const zemUI::TouchEventArg& event) override;
    void onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zemUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) override;
    void onManipulation(const zemUI::ManipulationEventArg& event) override;
    // The current hit's point when it lies on a prosection surface.
    [[nodiscard]] std::optional<zemMath::Vector3<float>> calculateInteractiveCenterOfRotation() override;

private:
    void onCameraChanged(zemGraphics::cCamera* camera);
    void onSceneChanged(bool now);
    void onPropertyChanged(KVRProperty property, const std::any& value);
    void onPinManager(const std::any& value);
    void onToolManager(const std::any& value);
    void followDatasetManager(std::shared_ptr<cDatasetManager> manager);
    void onProsectionWillChange(const std::shared_ptr<zemVolumeApp::cProsectionInterface>& shown,
                                const std::shared_ptr<zemVolumeApp::cProsectionInterface>& previous);
    void onPinEditRequested(const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type,
                            const std::shared_ptr<zemVolumeApp::cPinScene>& scene);
    void openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin);
    bool handlePinManipulation(const zemUI::ManipulationEventArg& event, bool onPin);
    void handleCameraManipulation(const zemUI::ManipulationEventArg& event, bool onPin);
    void handleTap(const zemUI::TouchEventArg& event);
    void addPinAtSceneHit();
    bool isPinHit() const;
    bool isSurfaceHit() const;
    std::shared_ptr<cProsectionArea> prosectionArea() const;
    zemMath::Dimension2<int> viewportSize() const;
    std::uint64_t ownerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

    // Width and height; a first value of 0 is none.
    zemMath::Vector2<float> mPendingFitSize{0.0f, 0.0f};
    zemGraphics::cCamera mSnapshot{zemGraphics::ProjectionType::Perspective, zemCore::cString()};
    std::shared_ptr<zemGraphics::cCamera> mCamera;
    std::shared_ptr<zemVolumeApp::cProsectionScene> mScene;
    std::shared_ptr<zemVolumeApp::cDatasetHitTester> mHitTester;
    std::vector<zemVolumeApp::PinSetType> mPinSetTypes;
    std::shared_ptr<zemGraphics::NodeHit> mCurrentHit;
    std::shared_ptr<zemGraphics::NodeHit> mSceneHit;
    std::function<void()> mPinEditorAction;
    std::function<void()> mPostRenderAction;
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    std::weak_ptr<cDatasetManager> mDatasetManager;
    std::weak_ptr<cToolManager> mToolManager;
    bool mSeriesShown = false;
};

}  // namespace Lumivor
