#pragma once

#include "core/EventBase.h"
#include "core/math/Color4.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemVolumeApp {
class cVolumeAppDataset;
}

namespace Lumivor {

// The two events of the application's plane manager that the 3D scene
// follows. The manager pointer keeps the events alive while it is held; the
// scene holds it weakly and leaves the events only while it lives.
struct sPlaneManagerEvents {
    std::shared_ptr<const void> manager;
    // The opacity every plane takes.
    zemCore::EventBase<float>* planeOpacityChanged = nullptr;
    // Whether some plane is drawn.
    zemCore::EventBase<bool>* planesDrawnChanged = nullptr;
};

// What the application's 3D scene and its XR nodes ask of the application's
// property store, model manager and plane manager. The application installs
// its implementation at start-up (installSceneServices), tests a fake.
// Main thread only, like the property store behind it.
class cSceneServices {
public:
    using DatasetFunction = std::function<void(const std::shared_ptr<zemVolumeApp::cVolumeAppDataset>&)>;
    using PlaneManagerFunction = std::function<void(const sPlaneManagerEvents&)>;

    virtual ~cSceneServices();

    // KVRProperty::LabelBackgroundColor and KVRProperty::LabelBorderColor as
    // the store's typed read gives them: throws std::bad_any_cast when the
    // property holds no four-float colour.
    virtual zemMath::Color4<float> getLabelBackgroundColor() = 0;
    virtual zemMath::Color4<float> getLabelOutlineColor() = 0;

    // KVRProperty::ActiveDataset under the owner: the function hears the
    // current dataset on every change, and at once when the property has a
    // value.
    virtual void followCurrentDataset(std::uint64_t owner, DatasetFunction function) = 0;
    // KVRProperty::PlaneManager and KVRProperty::UIManager joined with one
    // owner-bound connection each, as connectMany does (also at once for a
    // property that has a value): the function hears the plane manager of
    // KVRProperty::PlaneManager; calls for KVRProperty::UIManager do not reach
    // it. A second follow by one owner throws cExceptionBase "Duplicate
    // identifier not allowed".
    virtual void followPlaneManager(std::uint64_t owner, PlaneManagerFunction function) = 0;
    // Every connection the owner made through the two follows leaves.
    virtual void stopFollowing(std::uint64_t owner) = 0;

    // The model manager of KVRProperty::ModelManager: shows the object's model
    // highlighted while the display state or this flag says so. Nothing for
    // object 0, an object without a model, or while no model manager is
    // published.
    virtual void setPointerHighlight(std::uint16_t object, bool highlighted) = 0;
};

// Replaces the installed services; an empty pointer removes them.
void installSceneServices(std::shared_ptr<cSceneServices> services);
// Throws cExceptionBase "No scene services installed" when none are.
[[nodiscard]] std::shared_ptr<cSceneServices> getSceneServices();

}  // namespace Lumivor
