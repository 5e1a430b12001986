/*
 * Checks the hit records that refer to a scene node: where their ids come from, what cloning
 * shares, what a reset clears and how a transform acts on location and normal. Two helpers build
 * the inputs, a node with chosen ids and a ray query with recognisable vectors. A record takes its
 * ids from its node only when its distance makes it valid, so most expectations follow from the
 * node's three id fields and the distance given to the constructor. The last test goes the other
 * way and lets the node build the hit.
 */
#include "scene/hits/NodeHit.h"

#include "scene/hits/HitTypeInfo.h"
#include "scene/nodes/cNode.h"
#include "scene/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace {

using sceneTest::messageOf;
using ulkGeometry::HitInfo;
using zemCore::cString;
using zemGraphics::cNode;
using zemGraphics::GeometryHit;
using zemGraphics::HitTypeInfoRay;
using zemGraphics::MeshHit;
using zemGraphics::NodeHit;
using zemGraphics::NodeType;
using zemGraphics::TextHit;
using zemMath::TransformT;
using zemMath::Vector2;
using zemMath::Vector3;

// The ids are plain fields filled in after creation, so a hit that should carry them is built from
// the finished node. Type and name play no part in the expectations.
std::shared_ptr<cNode> nodeWithIds(std::int64_t object, std::int32_t group, std::int32_t element) {
    auto node = cNode::create(NodeType::Sphere, cString("ball"));
    node->hitObjectId = object;
    node->hitGroupId = group;
    node->hitElementId = element;
    return node;
}

// Each call makes a new query, so comparing the returned pointers tells a shared query from an
// equal one. The three vectors differ, which would reveal a mix-up of translation, start and
// direction.
std::shared_ptr<HitTypeInfoRay> rayQuery() {
    TransformT<float> accumulated;
    accumulated.setTranslation(Vector3<float>(1, 2, 3));
    return std::make_shared<HitTypeInfoRay>(accumulated, Vector3<float>(0, 0, 5), Vector3<float>(0, 0, -1));
}

TEST(NodeHitTest, TakesTheIdsOfItsNode) {
    const struct {
        std::shared_ptr<cNode> node;
        std::int64_t object;
        std::int32_t group, element;
    } cases[] = {
        {nodeWithIds(12, 1, 0), 12, 1, 0},
        {nodeWithIds(-1, 5, -1), -1, 5, -1},
        {nullptr, -1, -1, -1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.object);
        // Validity comes from the distance alone: the row with a null node still gives a valid
        // hit, with -1 for all three ids.
        const NodeHit hit(row.node, 2.0f, Vector3<float>(1, 2, 3));
        EXPECT_TRUE(hit.isValid());
        EXPECT_EQ(hit.node(), row.node);
        EXPECT_EQ(hit.distance(), 2.0f);
        EXPECT_EQ(hit.location(), Vector3<float>(1, 2, 3));
        EXPECT_EQ(hit.object(), row.object);
        EXPECT_EQ(hit.group(), row.group);
        EXPECT_EQ(hit.element(), row.element);
    }
}

TEST(NodeHitTest, AnEmptyHitIsInvalid) {
    const NodeHit empty(nullptr);
    EXPECT_FALSE(empty.isValid());
    EXPECT_EQ(empty.object(), -1);

    const NodeHit onNode(nodeWithIds(12, 1, 0));
    EXPECT_FALSE(onNode.isValid());
    EXPECT_EQ(onNode.object(), -1) << "an invalid record carries no ids";

    // FLT_MAX is not strictly nearer than the empty record's own FLT_MAX, so the record stays
    // invalid and the constructor fails when it sets the location.
    EXPECT_EQ(messageOf([] { NodeHit(nodeWithIds(1, 1, 1), FLT_MAX, Vector3<float>()); }),
              "Location cannot set on invalid hit.");
}

TEST(NodeHitTest, ClonesKeepTheirClassAndShareNodeAndQuery) {
    const auto node = nodeWithIds(3, 2, 1);
    const auto query = rayQuery();

    MeshHit mesh(node, 4.0f, Vector3<float>(1, 0, 0), Vector3<float>(0, 1, 0));
    // Both indices default to -1, so 17 and 2 would show a clone that left them behind.
    mesh.primitiveIndex = 17;
    mesh.meshIndex = 2;
    mesh.setHitTypeInfo(query);

    TextHit text(node, 6.0f, Vector3<float>(0, 1, 0), Vector2<float>(0.25f, 0.75f), true);
    text.setHitTypeInfo(query);

    const std::unique_ptr<HitInfo> meshCopy = mesh.clone();
    const auto* meshClone = dynamic_cast<const MeshHit*>(meshCopy.get());
    ASSERT_NE(meshClone, nullptr);
    // Shared pointers compare by address: the clone must refer to the very same node and, in the
    // next check, the same query, not to copies of them.
    EXPECT_EQ(meshClone->node(), node);
    EXPECT_EQ(meshClone->hitTypeInfo(), query);
    EXPECT_EQ(meshClone->normal(), Vector3<float>(0, 1, 0));
    EXPECT_EQ(meshClone->primitiveIndex, 17);
    EXPECT_EQ(meshClone->meshIndex, 2);
    EXPECT_EQ(meshClone->distance(), 4.0f);
    // Group 2 and element 1 come from the node, built with the ids (3, 2, 1).
    EXPECT_TRUE(meshClone->matches(2, 1));

    const std::unique_ptr<HitInfo> textCopy = text.clone();
    const auto* textClone = dynamic_cast<const TextHit*>(textCopy.get());
    ASSERT_NE(textClone, nullptr);
    EXPECT_EQ(textClone->textureCoordinate, Vector2<float>(0.25f, 0.75f));
    EXPECT_TRUE(textClone->onIcon);
    EXPECT_EQ(textClone->normal(), Vector3<float>()) << "a text hit has no surface normal";

    const NodeHit plain(node, 1.0f, Vector3<float>());
    const auto plainClone = plain.clone();
    const ulkGeometry::HitInfo& plainCopy = *plainClone;
    // typeid on a reference to a polymorphic object gives its exact dynamic class, whereas a
    // dynamic_cast would also accept a class derived from it.
    EXPECT_EQ(typeid(plainCopy), typeid(NodeHit));
    const GeometryHit geometry(node, 1.0f, Vector3<float>(), Vector3<float>(0, 0, 1));
    const auto geometryClone = geometry.clone();
    const ulkGeometry::HitInfo& geometryCopy = *geometryClone;
    EXPECT_EQ(typeid(geometryCopy), typeid(GeometryHit));
}

TEST(NodeHitTest, ResetGoesBackToANewInvalidRecord) {
    // The query is kept in a local so that the pointer can still be compared after the reset,
    // which lets go of the node but not of the query.
    const auto query = rayQuery();
    MeshHit mesh(nodeWithIds(3, 2, 1), 4.0f, Vector3<float>(1, 0, 0), Vector3<float>(0, 1, 0));
    mesh.primitiveIndex = 17;
    mesh.meshIndex = 2;
    mesh.setHitTypeInfo(query);
    mesh.reset();
    EXPECT_FALSE(mesh.isValid());
    EXPECT_EQ(mesh.location(), Vector3<float>());
    EXPECT_EQ(mesh.node(), nullptr);
    EXPECT_EQ(mesh.normal(), Vector3<float>());
    EXPECT_EQ(mesh.primitiveIndex, -1);
    EXPECT_EQ(mesh.meshIndex, -1);
    EXPECT_EQ(mesh.object(), -1);
    EXPECT_EQ(mesh.group(), -1);
    EXPECT_EQ(mesh.hitTypeInfo(), query) << "the query outlives a reset";

    // The fields a text hit adds must return to their defaults too, so both start out with other
    // values.
    TextHit text(nodeWithIds(3, 2, 1), 6.0f, Vector3<float>(), Vector2<float>(0.25f, 0.75f), true);
    text.reset();
    EXPECT_FALSE(text.isValid());
    EXPECT_EQ(text.textureCoordinate, Vector2<float>());
    EXPECT_FALSE(text.onIcon);
}

TEST(NodeHitTest, TransformMovesLocationAndNormal) {
    GeometryHit hit(nullptr, 1.0f, Vector3<float>(1, 0, 0), Vector3<float>(0, 0, 1));
    TransformT<float> transform;
    transform.setTranslation(Vector3<float>(5, 0, 0));
    transform.setScaleFactor(Vector3<float>(1, 1, 3));
    hit.transform(transform);
    // Scaling leaves x at 1 and the translation adds 5, giving 6. The normal takes the scale, 1 *
    // 3 = 3 in z, but not the translation, or its x would be 5.
    EXPECT_EQ(hit.location(), Vector3<float>(6, 0, 0));
    EXPECT_EQ(hit.normal(), Vector3<float>(0, 0, 3)) << "a direction, not made unit length again";
}

TEST(NodeHitTest, TheNodeMakesGeometryHitsOnItself) {
    const auto node = nodeWithIds(8, 1, 4);
    const auto query = rayQuery();
    const std::unique_ptr<GeometryHit> hit =
        node->createGeometryHit(2.0f, Vector3<float>(0, 0, 1), Vector3<float>(0, 0, 1), query);
    EXPECT_EQ(hit->node(), node);
    EXPECT_EQ(hit->hitTypeInfo(), query);
    EXPECT_EQ(hit->normal(), Vector3<float>(0, 0, 1));
    EXPECT_EQ(hit->primitiveIndex, -1);
    EXPECT_EQ(hit->object(), 8);
    EXPECT_TRUE(hit->matches(1, 4));

    // A node on the stack has no shared owner, so it cannot hand out a shared pointer to itself
    // for the hit to hold, and the call throws.
    cNode unshared(NodeType::Sphere, cString());
    EXPECT_THROW(unshared.createGeometryHit(1.0f, Vector3<float>(), Vector3<float>(), query), std::bad_weak_ptr);

    // The hit gives its query back as the general type, so the ray's own fields can be read only
    // after this cast.
    const auto ray = std::dynamic_pointer_cast<HitTypeInfoRay>(hit->hitTypeInfo());
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->getTranslation(), Vector3<float>(1, 2, 3));
    EXPECT_EQ(ray->rayStart, Vector3<float>(0, 0, 5));
    EXPECT_EQ(ray->rayDirection, Vector3<float>(0, 0, -1));
}

}  // namespace
