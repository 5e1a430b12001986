#pragma once

#include "core/EventBase.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemGraphics {
class cCamera;
}
namespace zemMorphidex {
class cMorphidex;
}
namespace zemImaging {
class cImage;
}
namespace zemUI {
class cMenuItem;
}
namespace zemVolumeApp {
class c3DScene;
class cCrossSectionView;
class cPinManager;
class cPlane;
}  // namespace zemVolumeApp

namespace Lumivor {

class cDatasetManager;
class cLumivorDataset;
class cUndoManager;
class cViewState;

// The properties whose changes the undo manager and its producers follow.
enum class StateProperty : std::int32_t {
    CurrentDataset = 9,
    DatasetManager = 29,
    MenuManager = 31,
    UIManager = 40,
    PinManager = 44,
};

// What undo asks of the application's dissection area, the area of the 3D
// view, which implements it. Main thread.
class cDissectionAreaInterface {
public:
    // (new camera, previous camera) of the area's model scene view.
    zemCore::EventBase<const zemGraphics::cCamera&, const zemGraphics::cCamera&> cameraChanged;
    // (new point, previous point) the view turns about.
    zemCore::EventBase<const zemMath::Vector3<float>&, const zemMath::Vector3<float>&> centerOfRotationChanged;

    virtual ~cDissectionAreaInterface();
    virtual void setCamera(const zemMath::Vector3<float>& position, const zemMath::Quaternion& orientation,
                           float focalDistance) = 0;
    virtual void setPivotPoint(const zemMath::Vector3<float>& point, bool animate) = 0;
};

// What undo asks of a cross-section area of the application: its view.
class cCrossSectionAreaInterface {
public:
    virtual ~cCrossSectionAreaInterface();
    virtual std::shared_ptr<zemVolumeApp::cCrossSectionView> getView() = 0;
};

// A 3D camera as the state coordinator and the UI manager hand it over.
struct sStateCamera {
    zemMath::Vector3<float> position;
    zemMath::Vector3<float> target;
    zemMath::Vector3<float> up;
    float viewPlaneWidth = 0.0f;
    float viewPlaneHeight = 0.0f;
};

// What saved views ask of the application above them: its property store,
// the state coordinator, the UI manager and the plane manager. The
// application installs its implementation at start-up
// (installStateServices); tests install a recording one.
//
// Main thread only, like the property store behind it, except
// getTermDatabase and getUserPinsEnabled, which the state reader also calls
// on the shared-state manager's worker thread and which therefore answer
// from any thread.
class cStateServices {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    virtual ~cStateServices();

    // KVRProperty::TermDatabase; any thread.
    virtual std::shared_ptr<zemMorphidex::cMorphidex> getTermDatabase() = 0;
    // KVRProperty::ModelTransform, the cross-section pose. Throws
    // std::bad_any_cast when the property is unset or holds another type, as
    // the property store does.
    virtual Transform getCrossSectionPose() = 0;
    // Stores the pose in KVRProperty::ModelTransform and notifies its
    // listeners.
    virtual void setCrossSectionPose(const Transform& pose) = 0;
    // KVRProperty::SliceWidth, the cross-section view width in millimetres;
    // throws std::bad_any_cast as getCrossSectionPose does.
    virtual float getCrossSectionViewWidth() = 0;
    virtual void setCrossSectionViewWidth(float width) = 0;
    // KVRProperty::ActiveDataset; empty when no dataset is current.
    virtual std::shared_ptr<cLumivorDataset> getCurrentDataset() = 0;
    // KVRProperty::StateApplyFlag: whether applying a state may change the view
    // layout.
    virtual bool getViewStateEnabled() = 0;
    // KVRProperty::DatasetManager; empty when none.
    virtual std::shared_ptr<cDatasetManager> getDatasetManager() = 0;
    // KVRProperty::PinManager; empty when none.
    virtual std::shared_ptr<zemVolumeApp::cPinManager> getPinManager() = 0;
    // KVRProperty::PinsEnabled: whether states carry the user's pins and the
    // dataset pins' labels. Any thread.
    virtual bool getUserPinsEnabled() = 0;

    // The plane manager of KVRProperty::PlaneManager: its three planes in its
    // order, and the plane of a kind (0 sagittal, 1 coronal, 2 transverse),
    // empty for another number.
    virtual std::vector<std::shared_ptr<zemVolumeApp::cPlane>> getPlanes() = 0;
    virtual std::shared_ptr<zemVolumeApp::cPlane> getPlane(std::int32_t kind) = 0;

    // The state coordinator of KVRProperty::StateCoordinator.
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // The view width of the cross-section view of the axis; the setter
    // also centres the view.
    virtual float getAxisValue(std::int32_t axis) = 0;
    virtual void setAxisValue(std::int32_t axis, float width) = 0;
    virtual float getSkinOpacity() = 0;
    virtual void setSkinOpacity(float opacity) = 0;
    // The dissection view's camera; the setter ignores a position equal to
    // the target and a zero up vector.
    virtual sStateCamera get3DCamera() = 0;
    virtual void set3DCamera(const sStateCamera& camera) = 0;
    virtual zemMath::Vector3<float> getCenterOfRotation() = 0;
    virtual void setCenterOfRotation(const zemMath::Vector3<float>& center) = 0;
    // The prosection view's camera back at its start; with true also the
    // placement of the 3D scene.
    virtual void resetProsectionView(bool resetScene) = 0;
    // The active dataset's moved models back to the transforms they were
    // loaded with; with true the scene is told.
    virtual void resetModelTransforms(bool notify) = 0;

    // The UI manager of KVRProperty::UIManager. applyViewState throws when the
    // manager refuses the layout.
    virtual void applyViewState(const cViewState& viewState) = 0;
    virtual cViewState getViewState() = 0;
    virtual sStateCamera getProsectionCamera() = 0;
    virtual void setProsectionCamera(const sStateCamera& camera) = 0;
    // A picture of the current 3D view at thumbnail size, for a bookmark;
    // null when no view can render.
    virtual std::shared_ptr<zemImaging::cImage> makeThumbnail() = 0;

    // What the undo manager and its producers use besides. The areas of the UI
    // manager of KVRProperty::UIManager throw std::bad_any_cast when the
    // property holds no UI manager; the cross-section area of an axis 0 to 2.
    virtual std::shared_ptr<cDissectionAreaInterface> getDissectionArea() = 0;
    virtual std::shared_ptr<cCrossSectionAreaInterface> getCrossSectionArea(std::int32_t axis) = 0;
    // The state coordinator's 3D scene, whose skin opacity undo follows.
    virtual std::shared_ptr<zemVolumeApp::c3DScene> get3DScene() = 0;
    // The menu manager's item under its fixed English key ("Undo",
    // "Redo"); empty when absent.
    virtual std::shared_ptr<zemUI::cMenuItem> getMenuItem(const zemCore::cString& key) = 0;
    // KVRProperty::UndoManager; empty before the start-up has made it.
    virtual std::shared_ptr<cUndoManager> getUndoManager() = 0;
    // Calls the function on every change of the property, and at once when
    // it has a value, until the owner's listeners are removed.
    virtual void addPropertyListener(std::uint64_t owner, StateProperty property, std::function<void()> function) = 0;
    virtual void removePropertyListeners(std::uint64_t owner) = 0;
};

// Replaces the installed services; an empty pointer removes them.
void installStateServices(std::shared_ptr<cStateServices> services);
// Throws cExceptionBase "No state services installed" when none are. The
// services are installed once before any thread reads states, so a worker
// thread may call this too; the pointer keeps them alive while it reads.
[[nodiscard]] std::shared_ptr<cStateServices> getStateServices();

}  // namespace Lumivor
