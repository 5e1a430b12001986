#pragma once

#include "scenes/cCrossSectionView.h"
#include "scenes/pins/PinSetType.h"

#include "core/EventBase.h"
#include "core/math/Point2.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemCore {
template <typename T>
class Number;
}
namespace zemGraphics {
class NodeHit;
}
namespace zemUtilities {
class cTimer;
}
namespace zemVolumeApp {
class cPin;
class cPinManager;
class cPinScene;
}

namespace Lumivor {

class cToolManager;

// The product's view of one section plane, on the volume layer's cross-section
// view: the tools of the tool manager act on the structure under the pointer,
// the hovered object is published as KVRProperty::HoveredStructure, the
// dataset's and the user's pins show in the slice (new ones are placed on it
// and opened in the pin editor), the background colour and its palette set the
// look of the plane lines, and taps, holds and finger counts get the product's
// touch behaviour.
//
// Made with make_shared by its cross-section area; held by std::shared_ptr
// only; main thread only. Its property listeners are bound to the view and
// removed when it goes.
class cCrossSectionView : public zemVolumeApp::cCrossSectionView {
public:
    // The pin sets it shows and picks: {Dataset, User3D} for colour volume
    // 0, none for another volume.
    cCrossSectionView(std::int32_t axis, std::size_t colorVolumeIndex,
                      std::vector<zemVolumeApp::PinSetType> pinSetTypes);
    ~cCrossSectionView() override;

    // With the new value whenever the hover-active state changes, and with
    // the current one on every tool change.
    zemCore::EventBase<bool>& getHoverActiveEvent() { return mHoverActiveChanged; }
    const std::vector<zemVolumeApp::PinSetType>& getPinSetTypes() const { return mPinSetTypes; }
    // Never empty: a hit without a node when nothing lies under the pointer.
    const std::shared_ptr<zemGraphics::NodeHit>& getCurrentHit() const { return mCurrentHit; }
    // Set by a press-and-hold of a finger, cleared by the next touch.
    bool isPressAndHold() const { return mPressAndHold; }

    // The hit under the pixel becomes the current hit; the scene lights the
    // pin under it and the pin manager follows it with a pin being placed.
    void pickAt(const zemMath::Point2<int>& point);
    // Picks and publishes the hovered object: the mask label of the slice
    // under the point, 0 elsewhere, unchanged over the plane lines. The
    // hover timer restarts only when asked, so that touch hover clears 4
    // seconds after the last touch and mouse hover never.
    void updateHover(const zemMath::Point2<int>& point, bool restartTimer, bool repaintView);
    // The scene's plane markers for the current background colour.
    void applyBackgroundColor();
    // The marker pairs of the palette of KVRProperty::BackgroundColorChoices,
    // when KVRProperty::BackgroundColor is set.
    void applyBackgroundPalette();

    void render() override;
    void onHitTest(const zemUI::HitTestEventArg& event) override;
    void onTouch(const zemUI::TouchEventArg& event) override;
    void onTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override;
    void onDragNotification(zemUI::DragNotificationEventArg& event) override;
    void onFingerCountChanged(zemUI::FingerCountChangedEventArg& event) override;
    void onManipulation(const zemUI::ManipulationEventArg& event) override;
    void updateCursor() override;

private:
    void onHoveredNumber(const std::any& value);
    void onBackgroundColor(const std::any& value);
    void onPinManager(const std::any& value);
    void onToolManager(const std::any& value);
    void onToolChanged();
    void onPinEditRequested(const std::shared_ptr<zemVolumeApp::cPin>& pin, zemVolumeApp::PinSetType type,
                            const std::shared_ptr<zemVolumeApp::cPinScene>& scene);
    void openPinEditor(const std::shared_ptr<zemVolumeApp::cPin>& pin);
    void updateHoverActive();
    void setHovered(int value);
    // The tap steps: pins, then highlight and dissect, then the double tap,
    // the hold and the release.
    bool handlePinTap(const zemUI::TouchEventArg& event);
    void handleToolTap(const zemUI::TouchEventArg& event);
    void handleHighlightTap(int value);
    void handleDoubleTap();
    void handleHold(const zemUI::TouchEventArg& event);
    bool isPinHit() const;
    // The rotation states: a one-finger drag there turns the planes, so the
    // finger count is held at one and the rotation is kept.
    bool isRotationActionState() const;
    void leaveRotationState();
    std::uint16_t sliceMaskLabel() const;
    std::uint64_t ownerIdentity() const { return reinterpret_cast<std::uintptr_t>(this) + 1; }

    zemCore::EventBase<bool> mHoverActiveChanged;
    std::vector<zemVolumeApp::PinSetType> mPinSetTypes;
    std::shared_ptr<zemGraphics::NodeHit> mCurrentHit;
    std::shared_ptr<zemCore::Number<int>> mHovered;
    std::shared_ptr<zemVolumeApp::cPinManager> mPinManager;
    bool mLastInputFromMouse = true;
    bool mHoverActive = false;
    bool mPressAndHold = false;
    std::unique_ptr<zemUtilities::cTimer> mHoverTimer;
    std::function<void()> mPinEditorAction;
    std::function<void()> mPostRenderAction;
    // The tool manager whose tool event this view joined.
    std::weak_ptr<cToolManager> mToolManager;
};

}  // namespace Lumivor
