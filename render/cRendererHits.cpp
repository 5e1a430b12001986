/*
 * Finds the nearest hit of a ray in a scene tree and, by a similar walk, the accumulated transform
 * of one node. hitTest sets up a context that keeps the caller's ray, and hitTestNode recurses
 * with a working ray (s, d) that transform nodes carry into their local space. The direction is
 * never normalised, so a ray parameter found in local space also holds for the caller's ray, from
 * which hit points are computed. The working ray and the accumulated transform are shared by
 * reference between siblings, so a childless transform acts on the siblings after it;
 * accumulateTransform keeps the same rule.
 */
#include "render/cRenderer.h"

#include "geometry/Intersections.h"
#include "canvas/image/cImage.h"
#include "geometry/cTriangleMesh.h"
#include "render/sHitContext.h"
#include "scene/hits/HitTypeInfo.h"
#include "scene/hits/NodeHit.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cStateInvariantMeshCollection.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

// The hit traversal and the node transforms of cRenderer.

namespace zemGraphics {

using ulkGeometry::HitInfo;
using zemMath::TransformT;
using zemMath::Vector3;

namespace {

using Hit = std::unique_ptr<HitInfo>;

// Fills in the object, group and element ids only where the object id is still -1, so a hit that
// already carries ids, for instance from a deeper node, keeps them. A null hit or one of another
// kind passes through unchanged, because the cast then gives null.
Hit finish(const sHitContext& context, Hit hit) {
    auto* object = dynamic_cast<ulkGeometry::ObjectHitInfo*>(hit.get());
    if (object && object->object() == -1)
        object->setObject(context.hitObjectId, context.hitGroupId, context.hitElementId);
    return hit;
}

// A later hit wins only when strictly nearer, so ties go to the earlier one.
void keepNearer(Hit& best, Hit candidate) {
    if (candidate && (!best || candidate->distance() < best->distance())) best = std::move(candidate);
}

// Appends the node's transform on the right of accumulated, so it acts in the space reached so
// far. The operations order survives only if both sides agree; two different orders give a result
// marked ScaleRotate.
void applyTransformNode(TransformT<float>& accumulated, const cTransform& node) {
    // Worked out before the multiplication, which replaces accumulated and with it the order
    // compared here.
    const auto order = node.getOperationsOrder() != accumulated.getOperationsOrder()
                           ? zemMath::OperationsOrder::ScaleRotate
                           : accumulated.getOperationsOrder();
    accumulated = accumulated.multiply(node);
    accumulated.setOperationsOrder(order);
}

// Calls visit(child) for the node's children as the traversals choose them
// (a switch only its chosen child unless it shows all) until visit returns
// true; true when it did. No list is made: every pick runs through here for
// every node of the scene.
template <typename Visit>
bool visitChosenChildren(const cNode& node, Visit&& visit) {
    // A switch without a chosen child visits nothing and reports false; one set to All goes on to
    // the loop below.
    if (const auto* switchNode = dynamic_cast<const cSwitch*>(&node); switchNode && switchNode->which() != cSwitch::All) {
        const std::shared_ptr<cNode> chosen = switchNode->whichChild();
        return chosen && visit(chosen);
    }
    for (std::uint64_t i = 0; i < node.childCount(); ++i) {
        const std::shared_ptr<cNode> child = node.child(i);
        if (visit(child)) return true;
    }
    return false;
}

// Where the ray meets the billboard as drawTextBillboard draws it: the ray
// parameter and the texture coordinate (row 0 at the top). Seen from behind
// it is met only where it is drawn, and its own back face, drawn for text
// that reads from behind, is the texture mirrored.
std::optional<std::pair<float, zemMath::Vector2<float>>> hitTextBillboard(cText& text, const Vector3<float>& s,
                                                                           const Vector3<float>& d) {
    const std::shared_ptr<zemImaging::cImage> image = text.texture()->image();
    if (!image || image->width() == 0 || image->height() == 0) return std::nullopt;
    // The pose is undone on the ray instead of applied to the billboard, which then lies in the
    // plane z = 0, centred on the origin. Start and direction go through the same transform, so t
    // also holds for s and d.
    const zemMath::RigidBodyTransformT<float> toBillboard = text.pose.inverse();
    const Vector3<float> start = toBillboard.transformPoint(s);
    const Vector3<float> direction = toBillboard.transformVector(d);
    // A ray parallel to the plane has no single crossing, and the division below would be by zero.
    if (direction.z == 0.0f) return std::nullopt;
    const bool fromBehind = direction.z > 0.0f;
    if (fromBehind && !text.backfaceVisible && !text.backfaceText) return std::nullopt;
    const float t = -start.z / direction.z;
    // The negated form also rejects a NaN, which a plain test for t <= 0 would let through.
    if (!(t > 0.0f)) return std::nullopt;
    const float width = static_cast<float>(image->width()) * text.pixelWidth;
    const float height = static_cast<float>(image->height()) * text.pixelHeight;
    const Vector3<float> p = start + t * direction;
    if (std::abs(p.x) > width / 2.0f || std::abs(p.y) > height / 2.0f) return std::nullopt;
    // With a width of 4 and p.x = 1, across is 0.25: the coordinate is 0.75 from the front and
    // 0.25 on the mirrored back. With a height of 2, p.y = 1 gives 0, the top edge.
    const float across = p.x / width;
    return std::pair{t, zemMath::Vector2<float>(fromBehind && text.backfaceText ? 0.5f - across : 0.5f + across,
                                                0.5f - p.y / height)};
}

}  // namespace

Hit cRenderer::hitTest(const std::shared_ptr<cNode>& root, const Vector3<float>& start,
                       const Vector3<float>& direction, int flags) {
    // Stored before the null check, so a null root also replaces the root of the previous pick.
    // filterHit is given this root later in the walk.
    hitRoot = root;
    if (!root) return nullptr;
    const sHitContext context = sHitContext::forRoot(*root, start, direction, flags);
    TransformT<float> accumulated;
    // The walk rewrites these copies; hit positions are taken from the ray in the context instead.
    Vector3<float> s = start;
    Vector3<float> d = direction;
    return hitTestNode(root, accumulated, s, d, context);
}

// Tests one node and its subtree: the node's own shape, then its children, then the tester's
// filter or custom test. accumulated, s and d are in-out: on entry they describe the parent's
// space as earlier siblings left it, and on return a childless transform has changed them for the
// siblings that follow. A disabled node returns before touching them, so a disabled transform
// moves nothing.
Hit cRenderer::hitTestNode(const std::shared_ptr<cNode>& node, TransformT<float>& accumulated, Vector3<float>& s,
                           Vector3<float>& d, const sHitContext& context) {
    if (!node->isEnabled() || !node->hitTestingEnabled) return nullptr;
    cHitTester* tester = node->hitTester().get();
    const bool overrides = tester && tester->overridesHitTest();
    Hit hit;
    // A tester that overrides without using the default test cuts off this whole block: neither
    // the node's shape nor its children are tested here, and a transform node leaves the ray
    // alone.
    if (!(overrides && !tester->usesDefaultHitTest())) {
        const TransformT<float> savedTransform(accumulated);
        const Vector3<float> savedStart = s;
        const Vector3<float> savedDirection = d;
        const Vector3<float> end = s + d;
        // Distances of every kind of hit are ray parameters times the length
        // of the caller's direction, so that hits of different kinds compare.
        const float unit = zemMath::length(context.direction);
        // Evaluated only when a hit is made and with captures by reference, so it records the
        // transform and ray as they stand at that moment.
        const auto query = [&] { return std::make_shared<HitTypeInfoRay>(accumulated, s, d); };

        switch (node->nodeType()) {
            case NodeType::Rectangle:
                if (const auto* rectangle = dynamic_cast<const cRectangle*>(node.get());
                    rectangle && (context.flags & sHitContext::TestFlatShapes)) {
                    float t = 0.0f;
                    // The segment ends at s + d, so this range limits rectangles to the length of
                    // the caller's direction, whereas text and triangle meshes accept any t above
                    // zero. With a direction of length 10, t = 0.3 gives a distance of 3.
                    if (ulkGeometry::intersectSegmentPlane(s, end, {0, 0, 1}, 0.0f, t) && t >= 0.0f && t <= 1.0f) {
                        const Vector3<float> p = s + t * d;
                        if (std::abs(p.x) <= rectangle->halfExtents.x && std::abs(p.y) <= rectangle->halfExtents.y)
                            hit = finish(context,
                                         node->createGeometryHit(t * unit, context.origin + t * context.direction,
                                                                 accumulated.transformVector(Vector3<float>{0, 0, 1}),
                                                                 query()));
                    }
                }
                break;
            case NodeType::Sphere:
                if (const auto* sphere = dynamic_cast<const cSphere*>(node.get())) {
                    float tNear = 0.0f;
                    float tFar = 0.0f;
                    // A near crossing at or behind the start of the ray is no hit. The hit that is
                    // made carries a zero normal.
                    if (ulkGeometry::intersectSegmentSphere(s, end, {0, 0, 0}, sphere->radius, tNear, tFar) &&
                        tNear > 0.0f)
                        hit = finish(context, node->createGeometryHit(tNear * unit,
                                                                      context.origin + tNear * context.direction,
                                                                      {0, 0, 0}, query()));
                }
                break;
            case NodeType::Text:
                if (auto* text = dynamic_cast<cText*>(node.get())) {
                    if (auto textHit = hitTextBillboard(*text, s, d)) {
                        const float t = textHit->first;
                        hit = finish(context, text->createTextHit(t * unit, context.origin + t * context.direction,
                                                                  textHit->second, query()));
                    }
                }
                break;
            case NodeType::TriangleMesh:
                if (const auto* meshNode = dynamic_cast<const cTriangleMeshNode*>(node.get());
                    meshNode && meshNode->mesh() && (context.flags & sHitContext::TestMeshes)) {
                    const ulkGeometry::cTriangleMesh& mesh = *meshNode->mesh();
                    // The mesh's own transform applies to its triangles alone: it goes into a
                    // separate local ray, not into s, d or accumulated, which the node's children
                    // still use.
                    const std::shared_ptr<cTransform>& own = meshNode->ownTransform();
                    Vector3<float> localStart = s;
                    Vector3<float> localDirection = d;
                    if (own) {
                        const TransformT<float> inverse = own->inverse();
                        localStart = inverse.transformPoint(s);
                        localDirection = inverse.transformVector(d);
                    }
                    // best is a ray parameter, not yet a distance. The strict comparison below
                    // keeps the first of several triangles met at the same t.
                    float best = FLT_MAX;
                    std::int32_t index = -1;
                    for (std::uint32_t i = 0; i < mesh.triangleCount(); ++i) {
                        const ulkGeometry::cTriangleSimplex& triangle = mesh.triangle(i);
                        // A deleted triangle is known by its first index, which must be checked
                        // before the indices are used to look up vertices.
                        if (triangle.index[0] == ulkGeometry::cTriangleSimplex::DeletedMarker) continue;
                        float t = 0.0f;
                        float u = 0.0f;
                        float v = 0.0f;
                        if (ulkGeometry::rayTriangleIntersection(
                                localStart, localDirection, mesh.vertices().at(triangle.index[0]),
                                mesh.vertices().at(triangle.index[1]), mesh.vertices().at(triangle.index[2]), true, t,
                                u, v) &&
                            t > 0.0f && t < best) {
                            best = t;
                            index = static_cast<std::int32_t>(i);
                        }
                    }
                    if (index >= 0) {
                        // The normal leaves mesh space through the own transform first and the
                        // accumulated one after it, the reverse of the way the ray came in.
                        const TransformT<float> toRoot = own ? accumulated.multiply(*own) : accumulated;
                        const Vector3<float> normal =
                            toRoot.transformVector(mesh.triangleNormal(static_cast<std::uint32_t>(index), true));
                        hit = finish(context, std::static_pointer_cast<cTriangleMeshNode>(node)->createHit(
                                                  best * unit, context.origin + best * context.direction, normal,
                                                  -1, index, query()));
                    }
                }
                break;
            case NodeType::StateInvariantMeshCollection:
                if (auto* collection = dynamic_cast<cStateInvariantMeshCollection*>(node.get());
                    collection && (context.flags & sHitContext::TestMeshes)) {
                    // Members are reached through meshes(), apart from the child visit below, and
                    // the nearest of them stands as the collection's own hit.
                    for (std::uint64_t i = 0; i < collection->meshes().count(); ++i) {
                        const std::shared_ptr<cNode> mesh = collection->meshes().at(i);
                        keepNearer(hit, hitTestNode(mesh, accumulated, s, d, sHitContext::forChild(context, *mesh)));
                    }
                }
                break;
            case NodeType::Transform:
                if (const auto* transform = dynamic_cast<const cTransform*>(node.get())) {
                    // The node moves its content forward, so the ray moves by the inverse. Under a
                    // scale of 2 both s and d are halved and t is unchanged; normalising d here
                    // would break that.
                    applyTransformNode(accumulated, *transform);
                    const TransformT<float> inverse = transform->inverse();
                    s = inverse.transformPoint(s);
                    d = inverse.transformVector(d);
                }
                break;
            case NodeType::Translation:
                if (const auto* translation = dynamic_cast<const cTranslation*>(node.get())) {
                    // A translation shifts points but not directions, so d stays as it is.
                    accumulated.translate(translation->translation(), TransformT<float>::LocalSpace);
                    s = s - translation->translation();
                }
                break;
            default:
                break;
        }

        Hit nearestChild;
        // Returning false keeps the visit going through all chosen children, since a later one may
        // be nearer.
        visitChosenChildren(*node, [&](const std::shared_ptr<cNode>& child) {
            keepNearer(nearestChild, hitTestNode(child, accumulated, s, d, sHitContext::forChild(context, *child)));
            return false;
        });
        keepNearer(hit, std::move(nearestChild));

        // A node with children confines its own change and theirs to its subtree. A childless
        // transform keeps its change for later siblings, and a switch lets through what its chosen
        // child did. For example, a childless translation by (1, 0, 0) shifts a sphere that
        // follows it by one unit.
        if (node->childCount() > 0 && node->nodeType() != NodeType::Switch) {
            accumulated = savedTransform;
            s = savedStart;
            d = savedDirection;
        }
        // The filter sees only the nearest hit of the node and its subtree. If it returns null, no
        // farther hit takes the place of the lost one.
        if (hit && tester) hit = tester->filterHit(std::move(hit), *this, hitRoot);
    }
    // overrides implies a non-null tester. A tester that uses the default test is handed the
    // default hit; one that does not runs only under ForceCustomHitTest, and without that flag the
    // node reports nothing.
    if (overrides && ((context.flags & sHitContext::ForceCustomHitTest) || tester->usesDefaultHitTest())) {
        hit = tester->rayHit(node, accumulated, s, d, context, std::move(hit));
        if (hit) hit = finish(context, std::move(hit));
    }
    return hit;
}

// Gives the transform accumulated from root down to target. A null target yields the starting
// transform, even with a null root; a target that is not reached yields nullopt, which keeps it
// apart from a target with no transforms above it.
std::optional<TransformT<float>> cRenderer::nodeTransform(const std::shared_ptr<cNode>& root,
                                                          const std::shared_ptr<cNode>& target) {
    TransformT<float> accumulated;
    if (!target) return accumulated;
    if (!root || !accumulateTransform(root, *target, accumulated)) return std::nullopt;
    return accumulated;
}

// Depth-first search that carries the transform along and stops at the target. On true,
// accumulated is the answer and is left alone on the way back up; on false it is put back, except
// where a childless node or a switch passes a change on to the next sibling, as in hitTestNode. A
// disabled node hides its whole subtree from the search.
bool cRenderer::accumulateTransform(const std::shared_ptr<cNode>& node, const cNode& target,
                                    TransformT<float>& accumulated) {
    if (!node->isEnabled()) return false;
    const TransformT<float> saved(accumulated);
    switch (node->nodeType()) {
        case NodeType::Translation:
            if (const auto* translation = dynamic_cast<const cTranslation*>(node.get()))
                accumulated.translate(translation->translation(), TransformT<float>::LocalSpace);
            break;
        case NodeType::Transform:
            if (const auto* transform = dynamic_cast<const cTransform*>(node.get()))
                applyTransformNode(accumulated, *transform);
            break;
        case NodeType::StateInvariantMeshCollection:
            if (auto* collection = dynamic_cast<cStateInvariantMeshCollection*>(node.get())) {
                // A member is matched by address and gets the transform of its collection; its own
                // transform is not added.
                for (std::uint64_t i = 0; i < collection->meshes().count(); ++i)
                    if (collection->meshes().at(i).get() == &target) return true;
            }
            break;
        default:
            break;
    }
    // Checked after the node's transform is applied, so a target that is itself a transform
    // includes its own effect.
    if (node.get() == &target) return true;
    if (visitChosenChildren(*node, [&](const std::shared_ptr<cNode>& child) {
            return accumulateTransform(child, target, accumulated);
        }))
        return true;
    if (node->childCount() > 0 && node->nodeType() != NodeType::Switch) accumulated = saved;
    return false;
}

}  // namespace zemGraphics
