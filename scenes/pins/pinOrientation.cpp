/*
 * Works out the two direction vectors for a pin from the camera and, where there is one, a plane
 * axis. The scene overload gathers the axis, scene kind, camera and dataset, and the other does
 * the geometry. Application and prosection scenes align the pin to the axis; other kinds lean it
 * from the direction towards the viewer.
 */
#include "scenes/pins/pinOrientation.h"

#include "scenes/PlaneHit.h"
#include "scenes/cPinScene.h"

#include "volume/cVolumeAppDataset.h"
#include "scene/nodes/cCamera.h"
#include "core/math/Quaternion.h"

#include <cmath>

namespace zemVolumeApp {

namespace {

// Half of the 30-degree tilt towards the top of a cross-section view,
// negated: the quaternion turns by -30 degrees about the view's right axis.
constexpr float pinOrientationHalfTilt = -0.2617994f;

zemMath::Vector3<float> pinOrientationAxis(std::int32_t axis) {
    switch (axis) {
    case 0: return {1.0f, 0.0f, 0.0f};
    case 1: return {0.0f, 1.0f, 0.0f};
    case 2: return {0.0f, 0.0f, 1.0f};
    default: return {};
    }
}

}  // namespace

// Without a camera there is nothing to orient by, and a default result is returned.
sPinOrientation pinOrientationForScene(cPinScene& scene) {
    const std::shared_ptr<zemGraphics::cCamera> camera = scene.getCamera();
    if (!camera) return {};
    std::int32_t axis = scene.getPlaneAxis();
    if (axis == cPinScene::NoPlaneAxis) {
        // The 3D scene's plane nodes carry their axis as the hit's object.
        if (const auto* hit = dynamic_cast<const PlaneHit*>(scene.getCurrentHit().get()))
            axis = static_cast<std::int32_t>(hit->object());
    }
    const std::int32_t kind = scene.getSceneKind();
    const std::shared_ptr<cVolumeAppDataset> dataset = scene.getDataset();
    return pinOrientation(axis, kind == cPinScene::ApplicationSceneKind || kind == cPinScene::ProsectionSceneKind, true,
                          *camera, dataset.get());
}

sPinOrientation pinOrientation(std::int32_t axis, bool alignToAxis, bool faceCamera,
                               const zemGraphics::cCamera& camera, cVolumeAppDataset* dataset) {
    using zemMath::Vector3;
    const zemMath::Quaternion view = camera.orientation();
    if (alignToAxis) {
        Vector3<float> d = pinOrientationAxis(axis);
        // The axis is given in the dataset's plane frame, so the plane rotation is applied;
        // without a dataset it is used as it stands.
        if (dataset) d = dataset->getPlaneTransform().getRotation().rotate(d);
        // In camera space the view runs along negative z, so a negative z points away from the
        // viewer and the vector is flipped. For a camera looking along +z, (0, 0, 1) becomes (0,
        // 0, -1).
        if (faceCamera && camera.transform().inverse().getRotation().rotate(d).z < 0.0f) d = -d;
        return {d, d};
    }
    // Normalized because the tilt below is a unit quaternion only if its axis has length 1.
    const Vector3<float> right = view.rotate({1.0f, 0.0f, 0.0f}).normalized();
    const Vector3<float> toViewer = -view.rotate({0.0f, 0.0f, -1.0f});
    const float s = std::sin(pinOrientationHalfTilt);
    const zemMath::Quaternion tilt(right.x * s, right.y * s, right.z * s, std::cos(pinOrientationHalfTilt));
    // With an unrotated camera, toViewer is (0, 0, 1) and the tilted vector about (0, 0.5, 0.866),
    // leaning towards the top of the view. The second vector stays untilted.
    return {tilt.rotate(toViewer), toViewer};
}

}  // namespace zemVolumeApp
