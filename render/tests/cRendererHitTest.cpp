#include "render/cRenderer.h"

#include "geometry/cTriangleMesh.h"
#include "render/sHitContext.h"
#include "render/tests/RecordingDevice.h"
#include "scene/hits/NodeHit.h"
#include "scene/hits/cHitTester.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSphere.h"
#include "scene/nodes/cSwitch.h"
#include "scene/nodes/cText.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/cTranslation.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace renderTest;
using zemMath::Vector3;

// The callers' flags: flat shapes and forced custom tests, no meshes.
constexpr int callerFlags = 6;
constexpr int allFlags = 7;

std::shared_ptr<cSphere> sphereAt(const std::shared_ptr<cNode>& parent, const Vector3<float>& where, float radius,
                                  const char* name) {
    auto move = cTranslation::create();
    move->setTranslation(where);
    auto group = cSeparator::create();
    group->addNode(move);
    auto sphere = cSphere::create(name);
    sphere->radius = radius;
    group->addNode(sphere);
    parent->addNode(group);
    return sphere;
}

// One triangle in the plane z = height, around the z axis.
std::shared_ptr<cTriangleMeshNode> triangleAt(float height) {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    mesh->vertices().append({-5, -5, height});
    mesh->vertices().append({5, -5, height});
    mesh->vertices().append({0, 5, height});
    mesh->triangles().append({0, 1, 2});
    return cTriangleMeshNode::create(mesh, "triangle");
}

const cNode* hitNode(const std::unique_ptr<ulkGeometry::HitInfo>& hit) {
    const auto* nodeHit = dynamic_cast<const NodeHit*>(hit.get());
    return nodeHit ? nodeHit->node().get() : nullptr;
}

TEST(cRendererHitTest, HitsOfDifferentKindsCompareAlongTheSameRay) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    // The mesh lies behind the sphere; its ray parameter (0.75) is smaller
    // than the sphere's distance (9) only when not scaled by the length 20.
    auto mesh = triangleAt(-5.0f);
    root->addNode(mesh);
    auto sphere = sphereAt(root, {0, 0, 0}, 1.0f, "sphere");

    const auto hit = renderer.hitTest(root, {0, 0, 10}, {0, 0, -20}, allFlags);

    ASSERT_TRUE(hit);
    EXPECT_EQ(hitNode(hit), sphere.get());
    EXPECT_FLOAT_EQ(hit->distance(), 9.0f);

    // Alone, the mesh reports its distance in the same unit: 0.75 x 20.
    root->removeNodeAt(1);
    const auto meshHit = renderer.hitTest(root, {0, 0, 10}, {0, 0, -20}, allFlags);
    ASSERT_TRUE(meshHit);
    EXPECT_EQ(hitNode(meshHit), mesh.get());
    EXPECT_FLOAT_EQ(meshHit->distance(), 15.0f);
    EXPECT_FLOAT_EQ(meshHit->location().z, -5.0f);
    EXPECT_EQ(dynamic_cast<const MeshHit&>(*meshHit).primitiveIndex, 0);
    // The program's callers do not test meshes by default.
    EXPECT_FALSE(renderer.hitTest(root, {0, 0, 10}, {0, 0, -20}, callerFlags));
}

TEST(cRendererHitTest, SpheresTiesAndTheSpheresStartPoint) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto first = sphereAt(root, {0, 0, 0}, 1.0f, "first");
    auto second = sphereAt(root, {0, 0, 0}, 1.0f, "second");
    // Beyond the segment's end still counts: there is no upper bound.
    const auto hit = renderer.hitTest(root, {0, 0, 10}, {0, 0, -2}, callerFlags);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hitNode(hit), first.get());
    EXPECT_FLOAT_EQ(hit->location().z, 1.0f);

    // From inside a sphere: no hit.
    EXPECT_FALSE(renderer.hitTest(root, {0, 0, 0}, {0, 0, -2}, callerFlags));
}

TEST(cRendererHitTest, TranslationLeafMovesTheRayForFollowingSiblingsOnly) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto group = cSeparator::create();
    root->addNode(group);
    auto move = cTranslation::create();
    move->setTranslation({3, 0, 0});
    group->addNode(move);
    auto rectangle = cRectangle::create("moved");
    group->addNode(rectangle);
    auto unmoved = cRectangle::create("unmoved");
    unmoved->hitObjectId = 42;
    unmoved->hitGroupId = 7;
    auto farGroup = cSeparator::create();
    auto back = cTranslation::create();
    back->setTranslation({0, 0, -1});
    farGroup->addNode(back);
    farGroup->addNode(unmoved);
    root->addNode(farGroup);

    // Through x = 3: only the moved rectangle, reported in root coordinates.
    auto hit = renderer.hitTest(root, {3, 0, 5}, {0, 0, -10}, callerFlags);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hitNode(hit), rectangle.get());
    EXPECT_FLOAT_EQ(hit->location().x, 3.0f);
    EXPECT_FLOAT_EQ(hit->distance(), 5.0f);
    // Ids: the root's -1 group and element become 0.
    const auto& object = dynamic_cast<const ulkGeometry::ObjectHitInfo&>(*hit);
    EXPECT_EQ(object.object(), -1);
    EXPECT_EQ(object.group(), 0);

    // Through x = 0: the moved one is missed, the later group sees the ray
    // unmoved, and its node's ids reach the hit.
    hit = renderer.hitTest(root, {0, 0, 5}, {0, 0, -10}, callerFlags);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hitNode(hit), unmoved.get());
    EXPECT_FLOAT_EQ(hit->location().z, -1.0f);
    EXPECT_EQ(dynamic_cast<const ulkGeometry::ObjectHitInfo&>(*hit).object(), 42);
    EXPECT_EQ(dynamic_cast<const ulkGeometry::ObjectHitInfo&>(*hit).group(), 7);

    // Flat shapes are tested only with flag 4.
    EXPECT_FALSE(renderer.hitTest(root, {0, 0, 5}, {0, 0, -10}, 2));
}

TEST(cRendererHitTest, EnabledFlagsAndSwitchesChooseWhatIsTested) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto choice = cSwitch::create();
    root->addNode(choice);
    auto sphere = cSphere::create("s");
    choice->addNode(sphere);
    const Vector3<float> start{0, 0, 5};
    const Vector3<float> direction{0, 0, -10};

    choice->setWhich(cSwitch::None);
    EXPECT_FALSE(renderer.hitTest(root, start, direction, callerFlags));
    choice->setWhich(cSwitch::All);
    EXPECT_TRUE(renderer.hitTest(root, start, direction, callerFlags));
    EXPECT_EQ(renderer.hitRoot, root);
    sphere->hitTestingEnabled = false;
    EXPECT_FALSE(renderer.hitTest(root, start, direction, callerFlags));
    sphere->hitTestingEnabled = true;
    root->hitTestingEnabled = false;
    EXPECT_FALSE(renderer.hitTest(root, start, direction, callerFlags));
}

class cOverridingTester : public cHitTester {
public:
    explicit cOverridingTester(bool usesDefault) : mUsesDefault(usesDefault) {}
    bool overridesHitTest() const override { return true; }
    bool usesDefaultHitTest() const override { return mUsesDefault; }
    Hit customRayHit(const std::shared_ptr<cNode>& node, const zemMath::TransformT<float>&, const Vector3<float>&,
                     const Vector3<float>&, const sHitContext&) override {
        return std::make_unique<NodeHit>(node, 1.0f, Vector3<float>{0, 0, 0});
    }

private:
    bool mUsesDefault;
};

TEST(cRendererHitTest, OverridingTesterAnswersOnlyWhenAskedTo) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto custom = cSeparator::create();
    custom->hitGroupId = 9;
    custom->setHitTester(std::make_shared<cOverridingTester>(false));
    root->addNode(custom);
    const Vector3<float> start{0, 0, 5};
    const Vector3<float> direction{0, 0, -10};

    // Flag 2 makes it answer through its own test; the context's ids finish the hit.
    const auto hit = renderer.hitTest(root, start, direction, 2);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hitNode(hit), custom.get());
    EXPECT_EQ(dynamic_cast<const ulkGeometry::ObjectHitInfo&>(*hit).group(), 9);
    EXPECT_FALSE(renderer.hitTest(root, start, direction, 4));
}

TEST(cRendererHitTest, NodeTransformReportsATargetItCannotReach) {
    cRecordingRenderer renderer;
    auto root = cSeparator::create();
    auto group = cSeparator::create();
    root->addNode(group);
    auto move = cTranslation::create();
    move->setTranslation({1, 2, 3});
    group->addNode(move);
    auto turn = cTransform::create();
    turn->setScaleFactor({2, 2, 2});
    group->addNode(turn);
    auto target = cSphere::create("target");
    group->addNode(target);

    const auto found = renderer.nodeTransform(root, target);
    ASSERT_TRUE(found);
    const Vector3<float> p = found->transformPoint(Vector3<float>{1, 0, 0});
    EXPECT_FLOAT_EQ(p.x, 3.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);

    // Nowhere below the root, or in a disabled subtree: no half-undone transform.
    EXPECT_FALSE(renderer.nodeTransform(root, cSphere::create("elsewhere")));
    group->setEnabled(false);
    EXPECT_FALSE(renderer.nodeTransform(root, target));
    // No target: the identity.
    const auto none = renderer.nodeTransform(root, nullptr);
    ASSERT_TRUE(none);
    EXPECT_FLOAT_EQ(none->transformPoint(Vector3<float>{1, 0, 0}).x, 1.0f);
}

// A billboard of 8 x 4 pixels at half a unit each, so 4 x 2 units, turned a
// quarter about z and moved to (10, 0, 0): its text runs along +y, its rows
// go down along +x. Rays come along z from either side.
TEST(cRendererHitTest, TextBillboardIsHitWhereItIsDrawn) {
    struct sCase {
        const char* name;
        float y;  // where the ray crosses the billboard's text direction
        bool fromBehind;
        bool backfaceVisible;
        bool backfaceText;
        std::optional<float> u;  // none: no hit
    };
    const sCase cases[] = {
        {"front", 1.0f, false, false, false, 0.75f},
        {"beyond its end", 2.5f, false, false, false, std::nullopt},
        {"behind, culled", 1.0f, true, false, false, std::nullopt},
        {"behind, back visible", 1.0f, true, true, false, 0.75f},
        {"behind, text for the back", 1.0f, true, false, true, 0.25f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cRecordingRenderer renderer;
        auto root = cSeparator::create();
        auto group = cSeparator::create();
        group->hitGroupId = 4;
        root->addNode(group);
        auto text = std::make_shared<cText>("label");
        const std::uint8_t pixels[8 * 4 * 4] = {};
        text->texture()->setImage(std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(8, 4),
                                                                        zemImaging::PixelFormat::RGBA,
                                                                        zemImaging::componentType8Bit, pixels));
        text->pixelWidth = text->pixelHeight = 0.5f;
        text->pose.setRotation(zemMath::Quaternion(0.0f, 0.0f, 0.70710677f, 0.70710677f));
        text->pose.setTranslation({10.0f, 0.0f, 0.0f});
        text->backfaceVisible = c.backfaceVisible;
        text->backfaceText = c.backfaceText;
        group->addNode(text);

        // Half a unit along +x is a quarter of the height down from the centre.
        const float side = c.fromBehind ? -1.0f : 1.0f;
        const auto hit = renderer.hitTest(root, {10.5f, c.y, 10.0f * side}, {0.0f, 0.0f, -20.0f * side}, callerFlags);
        if (!c.u) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        const auto& textHit = dynamic_cast<const TextHit&>(*hit);
        EXPECT_EQ(textHit.node().get(), text.get());
        EXPECT_FLOAT_EQ(textHit.distance(), 10.0f);
        EXPECT_FLOAT_EQ(textHit.location().z, 0.0f);
        EXPECT_NEAR(textHit.textureCoordinate.x, *c.u, 1e-5f);
        EXPECT_NEAR(textHit.textureCoordinate.y, 0.75f, 1e-5f);
        EXPECT_EQ(textHit.group(), 4);
    }
}

}  // namespace
