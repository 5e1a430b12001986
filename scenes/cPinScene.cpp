#include "scenes/cPinScene.h"

#include "scenes/pins/cPin.h"
#include "volume/cVolumeAppDataset.h"
#include "scene/hits/NodeHit.h"
#include "core/math/RigidBodyTransformT.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace zemVolumeApp {

cPinScene::cPinScene(bool followsModels)
    : mFollowsModels(followsModels), mCurrentHit(std::make_shared<zemGraphics::NodeHit>(nullptr)) {}

cPinScene::~cPinScene() = default;

bool cPinScene::showsPinSetType(PinSetType kind) const {
    return std::find(mShownPinSetTypes.begin(), mShownPinSetTypes.end(), kind) != mShownPinSetTypes.end();
}

float cPinScene::pinPlaneOffset(const cPin& pin, std::int32_t axis, bool signedOffset) {
    if (axis < 0 || axis > 2) return 0.0f;
    const zemMath::RigidBodyTransformT<float> toPlanes = getDataset()->getPlaneTransform().inverse();
    const zemMath::Vector3<float> inFrame = toPlanes.transformPoint(pin.getPosition());
    const float offset = axis == 0 ? inFrame.x : axis == 1 ? inFrame.y : inFrame.z;
    return signedOffset ? offset : std::abs(offset);
}

std::int32_t cPinScene::nearestPlaneAxis(const cPin& pin, const std::vector<std::int32_t>& axes) {
    std::int32_t bestAxis = NoPlaneAxis;
    float bestDistance = FLT_MAX;
    for (const std::int32_t axis : axes) {
        const float distance = pinPlaneOffset(pin, axis, false);
        if (distance < bestDistance) {
            bestAxis = axis;
            bestDistance = distance;
        }
    }
    return bestAxis;
}

}  // namespace zemVolumeApp
