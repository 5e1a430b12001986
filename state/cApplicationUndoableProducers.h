#pragma once

#include "scenes/PlaneStates.h"
#include "core/cUndoableProducer.h"
#include "core/math/Color4.h"
#include "core/math/Point2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace zemGraphics {
class cCamera;
}
namespace zemVolumeApp {
class c3DScene;
class cPlane;
class cProsectionInterface;
class cProsectionSeriesInterface;
}  // namespace zemVolumeApp

// The producers of the application's view edits (cApplicationUndoables.h):
// each watches its models and publishes one edit per observed change. Made
// with make_shared by the application's undo manager and kept as long as it;
// each removes its listeners when it goes. Main thread only.
namespace Lumivor {

class cCrossSectionAreaInterface;
class cDissectionAreaInterface;
class cLumivorDataset;
class cStateServices;

// The planes' transform and the view width of the current dataset, and each
// cross-section area's in-plane rotation. While a gesture runs in an area
// nothing is published; its end publishes what it changed, the width and
// the planes together as one group.
class cCrossSectionAreaUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    using Transform = zemMath::RigidBodyTransformT<float>;

    // Follows KVRProperty::ActiveDataset from here on.
    cCrossSectionAreaUndoableProducer();
    ~cCrossSectionAreaUndoableProducer() override;

    // An empty area is ignored.
    void attachArea(std::shared_ptr<cCrossSectionAreaInterface> area);
    // Leaves every attached area, before the areas of another UI manager
    // are attached.
    void detachAreas();

private:
    void onCurrentDataset(std::shared_ptr<cLumivorDataset> dataset);
    void onPlaneTransformChanged(const Transform& transform, const Transform& previous);
    void onViewWidthChanged(float width, float previous);
    void onViewRotationChanged(std::size_t area, float angle, float previous);
    void onGestureBegan(std::size_t area);
    void onGestureEnded(std::size_t area);
    float rotationOf(std::size_t area) const;
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    // Held so that the destructor can leave the property without looking
    // the services up.
    std::shared_ptr<cStateServices> mServices;
    std::vector<std::shared_ptr<cCrossSectionAreaInterface>> mAreas;
    float mGestureWidth = 0.0f;
    Transform mGestureTransform;
    float mGestureAngle = 0.0f;
    bool mGestureInProgress = false;
    std::shared_ptr<cLumivorDataset> mDataset;
};

// The dissection view's camera and centre of rotation, and the skin
// opacity of the 3D scene.
class cDissectionAreaUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    cDissectionAreaUndoableProducer();
    ~cDissectionAreaUndoableProducer() override;

    // Leaves the area attached before; none attaches nothing.
    void attachArea(std::shared_ptr<cDissectionAreaInterface> area);

private:
    void detach();
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cDissectionAreaInterface> mArea;
    std::shared_ptr<zemVolumeApp::c3DScene> mScene;
    float mLastSkinOpacity = 0.0f;
};

// Dataset and prosection switches, as the undo manager reports them.
class cDatasetsUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    using Series = std::shared_ptr<zemVolumeApp::cProsectionSeriesInterface>;
    using Prosection = std::shared_ptr<zemVolumeApp::cProsectionInterface>;

    void recordDatasetChange(const std::shared_ptr<cLumivorDataset>& dataset,
                             const std::shared_ptr<cLumivorDataset>& previous);
    void recordProsectionChange(const Prosection& active, Series seriesBefore, Prosection prosectionBefore);
};

// Custom highlight colours, as the current colour table reports them (the
// previous colour of every object it changed).
class cHighlightColorUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    void recordColorChange(const std::map<std::uint16_t, zemMath::Color4<unsigned char>>& previous);
};

// A model's transform, by the structure that owns the model.
class cModelTransformUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    void recordTransformChange(std::int32_t structureId, const zemMath::RigidBodyTransformT<float>& previous);
};

// The draw and clip states of the plane manager's planes, as they were when
// the producer was made.
class cPlaneStateUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    cPlaneStateUndoableProducer();
    ~cPlaneStateUndoableProducer() override;

private:
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::vector<std::shared_ptr<zemVolumeApp::cPlane>> mPlanes;
};

}  // namespace Lumivor
