#pragma once

#include "core/EventBase.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class cCamera;
}
namespace zemVolumeApp {
class c3DScene;
}

namespace Lumivor {

// What states, undoables, menus, popups, the synchronised-state client and the
// developer tools read and change of the views, without knowing the UI manager
// that implements it (KVRProperty::StateCoordinator). The operations keep the
// order in which the application's classes were laid out against it.
//
// The value of an axis (setAxisValue, getAxisValue) is the view width of
// that cross-section view, which the three share; setting it also centres
// the view and keeps its rotation. Main thread only.
class cApplicationStateCoordinator {
public:
    // (plane axis, new value, new centre, old value, old centre) of a main
    // cross-section view.
    zemCore::EventBase<std::int32_t, float, zemMath::Vector2<float>, float, zemMath::Vector2<float>>
        crossSectionViewChanged;
    // After resetModelTransforms, showAllStructures, hideAllStructures and
    // setAllStructureBits, when they were asked to notify.
    zemCore::EventBase<bool> structureStateChanged;

    cApplicationStateCoordinator() = default;
    cApplicationStateCoordinator(const cApplicationStateCoordinator&) = delete;
    cApplicationStateCoordinator& operator=(const cApplicationStateCoordinator&) = delete;

    // Around every relayout and every view-state application.
    virtual void beginLayoutChange() = 0;
    virtual void endLayoutChange() = 0;
    virtual void reservedHook() = 0;
    virtual void setAxesVisible(bool visible) = 0;
    virtual bool areAxesVisible() = 0;
    virtual void resetCrossSectionViews() = 0;
    // Axis 0 from x, 1 from y, 2 from z.
    virtual void setPerAxisValues(const zemMath::Vector3<float>& values) = 0;
    // Axis 0 sagittal, 1 coronal, any other the axial view.
    virtual void setAxisValue(std::int32_t axis, float value) = 0;
    virtual zemMath::Vector3<float> getPerAxisValues() = 0;
    virtual float getAxisValue(std::int32_t axis) = 0;
    virtual float getSkinOpacity() = 0;
    virtual void setSkinOpacity(float opacity) = 0;
    virtual void setBackfaceCulling(bool on) = 0;
    virtual std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() = 0;
    virtual std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() const = 0;
    // The view extent is the width and height of the view at the focal
    // distance, in world units.
    virtual void get3DCameraParameters(zemMath::Vector3<float>& position, zemMath::Vector3<float>& focalPoint,
                                       zemMath::Vector3<float>& up, zemMath::Vector2<float>& viewExtent) = 0;
    // Ignored when the position equals the target or up is (0, 0, 0).
    virtual void set3DCamera(const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& target,
                             const zemMath::Vector3<float>& up, const zemMath::Vector2<float>& viewExtent) = 0;
    virtual std::shared_ptr<zemGraphics::cCamera> get3DCamera() = 0;
    virtual std::shared_ptr<zemGraphics::cCamera> get3DCamera() const = 0;
    virtual void setPivotPoint(const zemMath::Vector3<float>& point) = 0;
    virtual zemMath::Vector3<float> getPivotPoint() = 0;
    // The prosection camera back at its start; with true also the placement
    // of the 3D scene.
    virtual void resetViews(bool resetPlacement) = 0;
    virtual void getScenePlacement(zemMath::Vector3<float>& translation, zemMath::Quaternion& rotation,
                                   float& scale) = 0;
    // The scale is clamped to 1 to 3.
    virtual void setScenePlacement(const zemMath::Vector3<float>& translation, const zemMath::Quaternion& rotation,
                                   float scale) = 0;
    // The structure operations do nothing without an active dataset.
    virtual void resetModelTransforms(bool notify) = 0;
    virtual void showAllStructures(bool notify) = 0;
    virtual void hideAllStructures(bool notify) = 0;
    // Only objects whose state is not 0.
    virtual void setAllStructureBits(std::uint8_t bits, bool on, bool notify) = 0;
    virtual ~cApplicationStateCoordinator();

    // The skin-opacity event of the scene get3DScene answers. Throws
    // cExceptionBase "No 3D scene" when there is none.
    zemCore::EventBase<float>& getSceneEvent();
};

}  // namespace Lumivor
