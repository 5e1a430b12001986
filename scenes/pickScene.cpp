/*
 * Turns a pixel into a world ray, casts it below the root and hands the result on as a shared node
 * hit.
 */
#include "scenes/pickScene.h"

#include "render/cRenderer.h"
#include "render/sHitContext.h"
#include "scene/hits/NodeHit.h"

namespace zemVolumeApp {

std::shared_ptr<zemGraphics::NodeHit> pickScene(zemGraphics::cRenderer& renderer,
                                                const std::shared_ptr<zemGraphics::cNode>& root,
                                                const zemGraphics::cCamera& camera, std::int32_t x, std::int32_t y,
                                                const zemMath::Dimension2<int>& viewport,
                                                zemMath::Vector3<float>& origin, zemMath::Vector3<float>& end) {
    const zemMath::Vector3<float> direction = renderer.pixelRay(camera, x, y, viewport, origin);
    end = origin + direction;
    constexpr int flags = zemGraphics::sHitContext::ForceCustomHitTest | zemGraphics::sHitContext::TestFlatShapes;
    std::unique_ptr<ulkGeometry::HitInfo> hit = renderer.hitTest(root, origin, end - origin, flags);
    // The cast tells a hit on a node from a bare record, and fails for an empty result too. The
    // unique pointer has to let go of the hit, or it would delete what the shared pointer now
    // owns.
    if (auto* nodeHit = dynamic_cast<zemGraphics::NodeHit*>(hit.get())) {
        hit.release();
        return std::shared_ptr<zemGraphics::NodeHit>(nodeHit);
    }
    return std::make_shared<zemGraphics::NodeHit>(nullptr);
}

}  // namespace zemVolumeApp
