/*
 * Supplies the default behaviour of a hit tester that subclasses adapt. The sphere and ray entry
 * points receive the hit already found by default and either return it or ask the matching custom
 * method, as usesDefaultHitTest decides.
 */
#include "scene/hits/cHitTester.h"

#include "scene/hits/HitInfo.h"

namespace zemGraphics {

using zemMath::TransformT;
using zemMath::Vector3;

cHitTester::~cHitTester() = default;

bool cHitTester::overridesHitTest() const {
    return false;
}

bool cHitTester::usesDefaultHitTest() const {
    return false;
}

cHitTester::Hit cHitTester::sphereHit(const std::shared_ptr<cNode>& node, const TransformT<float>& accumulated,
                                      const Vector3<float>& centre, float extent, Hit defaultHit) {
    // With the base class answers this test is false and the custom method returns null, so the
    // default hit is dropped unless a subclass overrides one of the two.
    if (usesDefaultHitTest()) return defaultHit;
    return customSphereHit(node, accumulated, centre, extent);
}

cHitTester::Hit cHitTester::customSphereHit(const std::shared_ptr<cNode>&, const TransformT<float>&,
                                            const Vector3<float>&, float) {
    return nullptr;
}

cHitTester::Hit cHitTester::rayHit(const std::shared_ptr<cNode>& node, const TransformT<float>& accumulated,
                                   const Vector3<float>& start, const Vector3<float>& direction,
                                   const sHitContext& context, Hit defaultHit) {
    if (usesDefaultHitTest()) return defaultHit;
    return customRayHit(node, accumulated, start, direction, context);
}

cHitTester::Hit cHitTester::customRayHit(const std::shared_ptr<cNode>&, const TransformT<float>&,
                                         const Vector3<float>&, const Vector3<float>&, const sHitContext&) {
    return nullptr;
}

// Passes the hit through unchanged, null included; the renderer and node are there for overrides.
cHitTester::Hit cHitTester::filterHit(Hit hit, cRenderer&, const std::shared_ptr<cNode>&) {
    return hit;
}

}  // namespace zemGraphics
