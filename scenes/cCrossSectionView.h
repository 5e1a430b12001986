#pragma once

#include "scenes/cCrossSectionScene.h"

#include "ui/views/cGraphicsView3D.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zemUI {
class cWindow;
}

namespace zemVolumeApp {

class cVolumeAppDataset;

// The view of one cross-section scene: it routes hover, drag and wheel input
// to the scene (which decides and carries out the action), shows the cursor
// of the action on offer, renders the scene with its frame drawn in pixel
// space, and keeps the scene's viewport, pixel scale and slice generators in
// step with the component: the generators run only while the view is shown.
//
// Held by std::shared_ptr only; main thread only.
class cCrossSectionView : public zemUI::cGraphicsView3D {
public:
    // Shows the given scene, or a new one of (axis, colorVolumeIndex,
    // shaderName) when it is empty.
    cCrossSectionView(std::int32_t axis, std::size_t colorVolumeIndex, std::shared_ptr<cCrossSectionScene> scene,
                      const zemCore::cString& shaderName);
    ~cCrossSectionView() override;

    zemCore::EventBase<> manipulationBegan;
    zemCore::EventBase<> manipulationEnded;

    const std::shared_ptr<cCrossSectionScene>& getScene() const { return mScene; }
    std::shared_ptr<cVolumeAppDataset> getDataset() const { return mScene->getDataset(); }
    // A dataset starts both generators.
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    virtual void setFrameHighlighted(bool highlighted);
    // Ignored off the main thread.
    virtual void setGeneratorsEnabled(bool enabled);
    // Gives the scene the logical size and the pixel scale of the component;
    // starts the generators of a shown view. Ignored off the main thread and
    // for a zero size.
    virtual void resize();
    // The cursor of the action state: open hand, closed hand, "RotateCursor",
    // or the arrow over the plane lines.
    virtual void updateCursor();

    void setFrameShown(bool shown);
    // The scene's axis-colour group drawn or not.
    void setAxisColorGroupEnabled(bool enabled);
    // While suspended, drags and gestures do not reach the scene; wheel
    // turns still do.
    bool areSceneGesturesSuspended() const { return mSceneGesturesSuspended; }
    void setSceneGesturesSuspended(bool suspended) { mSceneGesturesSuspended = suspended; }
    CrossSectionActionState getActionState() const { return mActionState; }

    // Nothing without a dataset.
    void render() override;
    void onDisplayableChanged(bool displayable) override;
    void onBoundsChanged(const zemMath::Rectangle<int>& bounds, const zemMath::Rectangle<int>& old) override;
    void onHitTest(const zemUI::HitTestEventArg& event) override;
    // A press on a handle or in the rotation zone turns about the view's
    // centre.
    void onDragNotification(zemUI::DragNotificationEventArg& event) override;
    void onManipulation(const zemUI::ManipulationEventArg& event) override;

private:
    void onScaleFactorChanged(float scale);
    std::uint64_t listenerIdentity() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cCrossSectionScene> mScene;
    CrossSectionActionState mActionState = CrossSectionActionState::PanAvailable;
    bool mSceneGesturesSuspended = false;
    // The window whose scale factor this view follows while displayable.
    std::weak_ptr<zemUI::cWindow> mWindow;
};

}  // namespace zemVolumeApp
