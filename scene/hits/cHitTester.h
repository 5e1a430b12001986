#pragma once

#include "core/math/TransformT.h"
#include "core/math/Vector3.h"

#include <memory>

namespace ulkGeometry {
class HitInfo;
}

namespace zemGraphics {

class cNode;
// Defined by the renderer: the hit traversal's state and the renderer itself,
// which a tester only passes on or reads through the renderer's layer.
class cRenderer;
struct sHitContext;

// The base of the per-node testers through which the application takes over
// or filters the hit test of a subtree (the dataset hit tester, the pin and
// plane validators). A node holds its tester by shared pointer and names its
// class in its property dump. The hit traversal decides when each operation
// is called; this base takes over nothing and filters nothing. Main thread
// only.
class cHitTester {
public:
    using Hit = std::unique_ptr<ulkGeometry::HitInfo>;

    virtual ~cHitTester();

    // True: the tester answers for the node instead of the default test.
    virtual bool overridesHitTest() const;
    // True: the default test's hit is kept by sphereHit and rayHit.
    virtual bool usesDefaultHitTest() const;
    // The default hit when usesDefaultHitTest, else customSphereHit (the
    // default hit is then dropped). The sphere is its centre and radius.
    virtual Hit sphereHit(const std::shared_ptr<cNode>& node, const zemMath::TransformT<float>& accumulated,
                          const zemMath::Vector3<float>& centre, float extent, Hit defaultHit);
    virtual Hit customSphereHit(const std::shared_ptr<cNode>& node, const zemMath::TransformT<float>& accumulated,
                                const zemMath::Vector3<float>& centre, float extent);
    // The default hit when usesDefaultHitTest, else customRayHit (the default
    // hit is then dropped).
    virtual Hit rayHit(const std::shared_ptr<cNode>& node, const zemMath::TransformT<float>& accumulated,
                       const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& direction,
                       const sHitContext& context, Hit defaultHit);
    virtual Hit customRayHit(const std::shared_ptr<cNode>& node, const zemMath::TransformT<float>& accumulated,
                             const zemMath::Vector3<float>& start, const zemMath::Vector3<float>& direction,
                             const sHitContext& context);
    // The hit found in the node's subtree, to keep, replace or drop.
    virtual Hit filterHit(Hit hit, cRenderer& renderer, const std::shared_ptr<cNode>& hitRoot);
};

}  // namespace zemGraphics
