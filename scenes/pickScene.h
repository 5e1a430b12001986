#pragma once

#include "core/math/Dimension2.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {
class NodeHit;
class cCamera;
class cNode;
class cRenderer;
}  // namespace zemGraphics

namespace zemVolumeApp {

// The hit under a pixel below a scene's root, as every scene picks: the
// nodes' testers are always asked, flat shapes count, bare meshes do not.
// A hit without a node when nothing (or nothing but a bare record) was hit,
// never an empty pointer. Writes the pixel's ray in world coordinates.
std::shared_ptr<zemGraphics::NodeHit> pickScene(zemGraphics::cRenderer& renderer,
                                                const std::shared_ptr<zemGraphics::cNode>& root,
                                                const zemGraphics::cCamera& camera, std::int32_t x, std::int32_t y,
                                                const zemMath::Dimension2<int>& viewport,
                                                zemMath::Vector3<float>& origin, zemMath::Vector3<float>& end);

}  // namespace zemVolumeApp
