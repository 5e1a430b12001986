/*
 * Checks how a tester chooses between the default hit and its own, and that the base filter passes
 * a hit through. The default hit is always at distance 1 and the custom one at distance 9, so the
 * distance of the result tells which was kept. Ray and sphere queries go through the same cases.
 */
#include "scene/hits/cHitTester.h"

#include "scene/hits/NodeHit.h"
#include "scene/nodes/cNode.h"

#include <gtest/gtest.h>

namespace zemGraphics {
// The renderer defines the real context and renderer; this executable does
// not link the renderer, and the base tester only passes them on.
struct sHitContext {};
// The tests create a context and a renderer, so both need complete types, in the namespace where
// the header declares them.
class cRenderer {};
}  // namespace zemGraphics

namespace {

using zemCore::cString;
using zemGraphics::cHitTester;
using zemGraphics::cNode;
using zemGraphics::NodeHit;
using zemGraphics::NodeType;
using zemMath::TransformT;
using zemMath::Vector3;

// Answers every custom query with a hit of its own at distance 9.
class cCustomTester : public cHitTester {
public:
    // The flag is the only thing that differs between the two cases; the custom answers stay the
    // same.
    explicit cCustomTester(bool usesDefault) : mUsesDefault(usesDefault) {}
    bool overridesHitTest() const override { return true; }
    bool usesDefaultHitTest() const override { return mUsesDefault; }
    Hit customRayHit(const std::shared_ptr<cNode>& node, const TransformT<float>&, const Vector3<float>&,
                     const Vector3<float>&, const zemGraphics::sHitContext&) override {
        return std::make_unique<NodeHit>(node, 9.0f, Vector3<float>());
    }
    Hit customSphereHit(const std::shared_ptr<cNode>& node, const TransformT<float>&, const Vector3<float>&,
                        float) override {
        return std::make_unique<NodeHit>(node, 9.0f, Vector3<float>());
    }

private:
    bool mUsesDefault;
};

TEST(cHitTesterTest, KeepsTheDefaultHitOnlyWhenItUsesTheDefaultTest) {
    const auto node = cNode::create(NodeType::Separator, cString("model"));
    const TransformT<float> identity;
    const zemGraphics::sHitContext context;
    // The tester takes ownership of the hit it is given, so every call needs a fresh one; hence a
    // lambda and not a single object.
    const auto defaultHit = [&] { return std::make_unique<NodeHit>(node, 1.0f, Vector3<float>()); };

    cHitTester base;
    EXPECT_FALSE(base.overridesHitTest());
    EXPECT_FALSE(base.usesDefaultHitTest());
    EXPECT_EQ(base.rayHit(node, identity, Vector3<float>(), Vector3<float>(0, 0, 1), context, defaultHit()), nullptr)
        << "the base drops the default hit and answers none of its own";
    EXPECT_EQ(base.sphereHit(node, identity, Vector3<float>(), 1.0f, defaultHit()), nullptr);

    // (uses the default test, the distance of the hit kept)
    const struct {
        bool usesDefault;
        float kept;
    } cases[] = {{true, 1.0f}, {false, 9.0f}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.usesDefault);
        // Only the two custom queries are replaced, so rayHit and sphereHit below run the base's
        // own choice: with true they return the hit at 1, with false they drop it and return the
        // one at 9.
        cCustomTester tester(row.usesDefault);
        const auto ray = tester.rayHit(node, identity, Vector3<float>(), Vector3<float>(0, 0, 1), context, defaultHit());
        ASSERT_NE(ray, nullptr);
        EXPECT_EQ(ray->distance(), row.kept);
        const auto sphere = tester.sphereHit(node, identity, Vector3<float>(), 1.0f, defaultHit());
        ASSERT_NE(sphere, nullptr);
        EXPECT_EQ(sphere->distance(), row.kept);
    }
}

TEST(cHitTesterTest, TheBaseFilterKeepsTheHit) {
    const auto node = cNode::create(NodeType::Separator, cString());
    cHitTester base;
    zemGraphics::cRenderer renderer;
    auto hit = std::make_unique<NodeHit>(node, 3.0f, Vector3<float>());
    // The address is noted before the move empties the pointer. It is only compared, never read
    // through, and equality shows that the same object came back and not a clone.
    const NodeHit* given = hit.get();
    EXPECT_EQ(base.filterHit(std::move(hit), renderer, node).get(), given);
}

}  // namespace
