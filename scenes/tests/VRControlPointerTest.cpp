/*
 * Drives a VR pointer through its setters and reads the outcome back from its scene nodes, without
 * rendering. Poses and the ray length end up in the head and ray transforms, while the two colours
 * are painted into a texture 16 pixels wide and 1 high, the ray's colour on the left half and the
 * tip's on the right. The tip's opacity also decides the root node's pass mode. Two helpers
 * compare the texture pixel by pixel and vectors within a small tolerance.
 */
#include "scenes/VRControlPointer.h"

#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "canvas/image/cImage.h"
#include "geometry/cCylindricalSpline.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Lumivor::sXRPose;
using Lumivor::VRControlPointer;
using zemMath::Vector3;

using sPointerPixel = std::array<std::uint8_t, 4>;

sPointerPixel pointerPixel(const VRControlPointer& pointer, std::uint32_t x) {
    // Starts as zeros, so a failed read is reported and then compared as zeros, not as leftover
    // memory. The bytes come in the order red, green, blue, alpha.
    sPointerPixel pixel{};
    EXPECT_TRUE(pointer.getTube()->texture()->image()->getPixel(x, 0, pixel.data()));
    return pixel;
}

// Every pixel of the left half is `left`, of the right half `right`.
void expectPointerTexture(const VRControlPointer& pointer, const sPointerPixel& left, const sPointerPixel& right) {
    for (std::uint32_t x = 0; x < VRControlPointer::textureWidth; ++x) {
        SCOPED_TRACE(x);
        // 8 is half of textureWidth, which the first test pins at 16.
        EXPECT_EQ(pointerPixel(pointer, x), x < 8 ? left : right);
    }
}

void expectPointerVectorNear(const Vector3<float>& actual, const Vector3<float>& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

TEST(VRControlPointerTest, StartsAsAHiddenWhiteRayOfNoLength) {
    VRControlPointer pointer;
    const auto& root = *pointer.getRootNode();
    EXPECT_EQ(root.name().toStdString(), "VRControlPointer");
    EXPECT_FALSE(root.isEnabled());
    EXPECT_EQ(root.passMode(), 3);
    ASSERT_EQ(root.childCount(), 2u);
    const auto head = root.child(0);
    const auto ray = root.child(1);
    EXPECT_EQ(head->name().toStdString(), "sepHMD");
    ASSERT_EQ(head->childCount(), 1u);
    EXPECT_EQ(head->child(0), pointer.getHeadTransform());
    EXPECT_EQ(ray->name().toStdString(), "sepRay");
    ASSERT_EQ(ray->childCount(), 2u);
    EXPECT_EQ(ray->child(0), pointer.getRayTransform());
    EXPECT_EQ(ray->child(1), pointer.getTube());

    const auto& tube = *pointer.getTube();
    const auto& spline = *tube.tubeSpline();
    ASSERT_EQ(spline.controlPointCount(), 4u);
    for (std::uint64_t i = 0; i < 4; ++i) {
        // The centres run down the z axis at 1, 0, -1 and -2, so the stretch between the middle
        // two is one unit long and the z scale can serve as the ray's length.
        EXPECT_EQ(spline.controlPoint(i).centre, Vector3<float>(0.0f, 0.0f, 1.0f - static_cast<float>(i)));
        EXPECT_EQ(spline.controlPoint(i).radius, 1.0f);
    }
    EXPECT_EQ(tube.segmentsPerControlPoint, 5);
    EXPECT_EQ(tube.verticesPerLoop, 10);
    EXPECT_EQ(tube.textureRepeatLength(), 1.0f);

    const auto& texture = *tube.texture();
    EXPECT_EQ(texture.updateMode, 2);
    EXPECT_EQ(texture.image()->dimensions(), zemMath::Dimension2<int>(16, 1));
    // Four bytes for each of the 16 pixels, with no padding at the end of the row.
    EXPECT_EQ(texture.image()->rowBytes(), 16u * 4u);
    expectPointerTexture(pointer, {255, 255, 255, 255}, {255, 255, 255, 255});

    const auto& rayTransform = *pointer.getRayTransform();
    EXPECT_EQ(rayTransform.getOperationsOrder(), zemMath::OperationsOrder::ScaleRotate);
    // The tube's radius of 1 is scaled to 0.002, and the z scale of 0 is the missing length.
    expectPointerVectorNear(rayTransform.getScaleFactor(), {0.002f, 0.002f, 0.0f});
}

TEST(VRControlPointerTest, PointsAtItsObjectOnlyWhileShown) {
    VRControlPointer pointer;
    // The object is kept even while the pointer is hidden. The getter answers 0 until the pointer
    // is shown and then gives the 12 set earlier.
    pointer.setPointedObject(12);
    EXPECT_EQ(pointer.getPointedObject(), 0);
    pointer.setVisible(true);
    EXPECT_TRUE(pointer.getRootNode()->isEnabled());
    EXPECT_EQ(pointer.getPointedObject(), 12);
    pointer.setVisible(false);
    EXPECT_EQ(pointer.getPointedObject(), 0);
}

// Each step runs on the pointer the steps before it left.
TEST(VRControlPointerTest, RayLengthStretchesTheTubeAndKeepsTheTextureSize) {
    VRControlPointer pointer;
    struct sStep {
        const char* name;
        float length;
        float repeatLength;
    };
    // The repeat length is 1 / length, so the texture keeps its size while the tube is stretched:
    // 2 gives 0.5 and 4 gives 0.25. A length of 0 has no reciprocal, so the 0.5 of the step before
    // stays; on a fresh pointer it would be 1.
    const sStep steps[] = {
        {"two long", 2.0f, 0.5f},
        {"no length keeps the repeat length", 0.0f, 0.5f},
        {"four long", 4.0f, 0.25f},
    };
    const sXRPose pose{{0.1f, 1.2f, -0.3f}, zemMath::Quaternion::fromAxisAngle(0.5f, {0.0f, 1.0f, 0.0f})};
    for (const sStep& step : steps) {
        SCOPED_TRACE(step.name);
        pointer.setRayPose(pose, step.length);
        const auto& ray = *pointer.getRayTransform();
        // Only the z scale follows the length; the ray's thickness stays the same.
        expectPointerVectorNear(ray.getScaleFactor(), {0.002f, 0.002f, step.length});
        expectPointerVectorNear(ray.getTranslation(), pose.position);
        EXPECT_FALSE(ray.getRotation() != pose.rotation);
        EXPECT_FLOAT_EQ(pointer.getTube()->textureRepeatLength(), step.repeatLength);
    }
}

TEST(VRControlPointerTest, TexturePaintsBothColoursAsTruncatedBytes) {
    struct sCase {
        const char* name;
        zemMath::Color3<float> color;
        zemMath::Color4<float> tip;
        sPointerPixel left, right;
        int passMode;
    };
    // The ray's colour has no alpha, so its left half is always written with 255. The tip's alpha
    // is written like the other channels, and a tip of alpha 0 still keeps its red of 255. Any tip
    // alpha below 1 expects pass mode 1, full opacity 3.
    const sCase cases[] = {
        // 0.5 × 255 = 127.5 and 0.999 × 255 = 254.7 are cut, not rounded.
        {"fractions", {0.5f, 0.25f, 1.0f}, {0.1f, 0.999f, 0.0f, 0.5f}, {127, 63, 255, 255}, {25, 254, 0, 127}, 1},
        {"remote blue", {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0, 0, 255, 255}, {0, 0, 255, 255}, 3},
        {"see-through tip", {1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {255, 255, 255, 255}, {255, 0, 0, 0}, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        VRControlPointer pointer;
        pointer.setColor(c.color);
        pointer.setTipColor(c.tip);
        expectPointerTexture(pointer, c.left, c.right);
        EXPECT_EQ(pointer.getRootNode()->passMode(), c.passMode);
    }
}

TEST(VRControlPointerTest, TipOpacityChoosesThePasses) {
    VRControlPointer pointer;
    pointer.setTipColor({1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_EQ(pointer.getRootNode()->passMode(), 1);
    // Making the tip opaque again must bring back the mode the pointer started with.
    pointer.setTipColor({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(pointer.getRootNode()->passMode(), 3);
}

TEST(VRControlPointerTest, UnchangedColoursLeaveTheTextureAlone) {
    VRControlPointer pointer;
    pointer.setColor({0.0f, 0.0f, 1.0f});
    int changes = 0;
    // Added after the first setColor, so that real change is not counted.
    pointer.getTube()->texture()->image()->imageChanged.addHandler(
        [&changes](zemImaging::cImage*, unsigned, unsigned) { ++changes; });
    pointer.setColor({0.0f, 0.0f, 1.0f});
    // White and opaque is the tip's starting colour, so this call changes nothing either.
    pointer.setTipColor({1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(changes, 0);
    pointer.setTipColor({0.0f, 0.0f, 1.0f, 1.0f});
    // One notice for the whole repaint, not one for each of the eight pixels.
    EXPECT_EQ(changes, 1);
    expectPointerTexture(pointer, {0, 0, 255, 255}, {0, 0, 255, 255});
}

TEST(VRControlPointerTest, HeadTakesThePoseAndStaysIdentityForTheOrigin) {
    VRControlPointer pointer;
    pointer.setHMDPose({{0.0f, 0.0f, 0.0f}, zemMath::Quaternion()});
    // Held across all three poses, so the checks also need setHMDPose to update this same
    // transform and not put another in its place.
    const auto& head = *pointer.getHeadTransform();
    EXPECT_EQ(head.getTranslation(), Vector3<float>(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(head.isRotationIdentity());
    EXPECT_TRUE(head.isScaleOne());

    const sXRPose pose{{0.0f, 1.7f, 0.0f}, zemMath::Quaternion::fromAxisAngle(0.3f, {0.0f, 1.0f, 0.0f})};
    pointer.setHMDPose(pose);
    expectPointerVectorNear(head.getTranslation(), pose.position);
    EXPECT_FALSE(head.getRotation() != pose.rotation);

    // Going back to the origin must clear the earlier pose completely, which is why the
    // translation is compared exactly.
    pointer.setHMDPose({{0.0f, 0.0f, 0.0f}, zemMath::Quaternion()});
    EXPECT_EQ(head.getTranslation(), Vector3<float>(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(head.isRotationIdentity());
}

}  // namespace
