#pragma once

#include "core/math/Vector3.h"

#include <cstdint>

namespace zemGraphics {
class cCamera;
}

namespace zemVolumeApp {

class cPinScene;
class cVolumeAppDataset;

// Where a pin placed on a section plane points and where its label faces.
struct sPinOrientation {
    zemMath::Vector3<float> direction;
    zemMath::Vector3<float> textNormal;
};

// alignToAxis (a pin on a section plane seen in a 3D scene): both vectors
// are the plane's axis (0, 1, 2; any other gives zero vectors) turned by the
// dataset's plane transform, negated when faceCamera and the camera sees it
// pointing away (its z in camera coordinates below 0; the camera looks along
// its own -z). Without a dataset the planes are taken unturned.
// Otherwise (a cross-section scene): the label faces the viewer and the pin
// points out of the screen, tilted 30 degrees towards the top of the view.
// The orientation for the scene: its camera, its plane axis (in a scene
// without one, the axis of the section plane under the pointer when that is
// what the scene's current hit is), aligned to the axis in the application's
// 3D scene and the prosection scene. Zero vectors without a camera.
sPinOrientation pinOrientationForScene(cPinScene& scene);

sPinOrientation pinOrientation(std::int32_t axis, bool alignToAxis, bool faceCamera,
                               const zemGraphics::cCamera& camera, cVolumeAppDataset* dataset);

}  // namespace zemVolumeApp
