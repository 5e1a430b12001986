/*
 * Carries camera settings from one camera to another and fits a camera's view angle to the share
 * of the monitor that the view covers. The resize policy is copied along with the rest, so a
 * snapshot keeps the axis that applyMonitorViewAngle chose.
 */
#include "app/views/SceneViewCamera.h"

#include "scene/nodes/cCamera.h"
#include "ui/cComponent.h"
#include "ui/windows/cMonitorDescriptor.h"

#include <numbers>

namespace Lumivor {

void copyCameraValues(zemGraphics::cCamera& to, const zemGraphics::cCamera& from) {
    to.projectionType = from.projectionType;
    to.setPosition(from.position());
    to.setOrientation(from.orientation());
    to.focalDistance = from.focalDistance;
    to.orthographicViewSize = from.orthographicViewSize;
    to.setPerspectiveViewAngle(from.perspectiveViewAngle());
    to.setFarDistance(from.farDistance());
    to.setNearDistance(from.nearDistance());
    to.setViewResizePolicy(from.viewResizePolicy());
}

void applyMonitorViewAngle(const zemUI::cComponent& view, const zemMath::Rectangle<int>& bounds,
                           zemGraphics::cCamera& camera) {
    constexpr float kQuarterTurn = std::numbers::pi_v<float> / 4.0f;
    const zemMath::Rectangle<int> monitor = zemUI::cMonitorDescriptor(view).bounds;
    const zemMath::Rectangle<int> pixels = view.getBoundsInPixels();
    // Leaves the camera untouched on a zero size, which also keeps the divisions below from
    // dividing by zero.
    if (monitor.width == 0 || monitor.height == 0 || bounds.width == 0 || bounds.height == 0) return;
    // A square monitor counts as portrait.
    const bool landscape = monitor.height < monitor.width;
    camera.setViewResizePolicy(landscape ? zemGraphics::ViewResizePolicy::Width : zemGraphics::ViewResizePolicy::Height);
    // A view 960 pixels wide on a landscape monitor 1920 wide gets half of 45 degrees, 22.5.
    camera.setPerspectiveViewAngle(
        landscape ? static_cast<float>(pixels.width) * kQuarterTurn / static_cast<float>(monitor.width)
                  : static_cast<float>(pixels.height) * kQuarterTurn / static_cast<float>(monitor.height));
}

}  // namespace Lumivor
