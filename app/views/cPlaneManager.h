#pragma once

#include "scenes/PlaneStates.h"

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemVolumeApp {
class cPlane;
}

namespace Lumivor {

// The three section planes (sagittal, coronal, transverse) that the 3D view
// shows and that the cross-section views, the planes popup, the saved views and
// the classroom work on: their names and colours, one opacity for all, and two
// summaries of their states, whether some plane is drawn (the planes-drawn
// event) and whether some plane clips (KVRProperty::AnyPlaneFlagged).
//
// One instance, made at start-up and published as KVRProperty::PlaneManager; it
// keeps the planes to the end of the process. Main thread only.
class cPlaneManager {
public:
    // The new opacity of every plane.
    zemCore::EventBase<float> planeOpacityChanged;
    // Whether some plane is drawn, only when that changes.
    zemCore::EventBase<bool> planesDrawnChanged;

    // The planes of axes 0, 1 and 2 at opacity 0.35, hidden;
    // KVRProperty::AnyPlaneFlagged false.
    cPlaneManager();
    cPlaneManager(const cPlaneManager&) = delete;
    cPlaneManager& operator=(const cPlaneManager&) = delete;
    virtual ~cPlaneManager();

    // The first plane of the axis; empty for any number but 0, 1 and 2.
    std::shared_ptr<zemVolumeApp::cPlane> getPlane(std::int32_t axis) const;
    // In axis order.
    const std::vector<std::shared_ptr<zemVolumeApp::cPlane>>& getPlanes() const { return mPlanes; }
    float getPlaneOpacity() const { return mPlaneOpacity; }
    // Nothing for the current opacity; otherwise stores it, announces it and
    // gives it to every plane.
    void setPlaneOpacity(float opacity);

private:
    void addPlane(std::int32_t axis, const zemCore::cString& name);
    void onDrawStateChanged(zemVolumeApp::cPlane& plane, zemVolumeApp::PlaneDrawState now,
                            zemVolumeApp::PlaneDrawState before);
    void onClipStateChanged(zemVolumeApp::cPlane& plane, zemVolumeApp::PlaneClipState now,
                            zemVolumeApp::PlaneClipState before);
    // Writes KVRProperty::AnyPlaneFlagged every time, also when unchanged.
    void updateClippingProperty();
    void updatePlanesDrawn();

    float mPlaneOpacity = 0.35f;
    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> mPlanes;
    // The value last announced.
    bool mPlanesDrawn = false;
};

}  // namespace Lumivor
