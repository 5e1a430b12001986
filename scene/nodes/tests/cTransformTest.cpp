/*
 * Checks the starting values of a transform node, its text dumps, and the order in which
 * setTransform takes over another transform. The dumps are compared as whole strings, so spacing,
 * precision and the order of the values all count. For setTransform a listener notes at each
 * announcement which values are already new, which makes the order of the steps visible.
 */
#include "scene/nodes/cTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemGraphics::cCoordinateAxes;
using zemGraphics::cTransform;
using zemMath::OperationsOrder;
using zemMath::Quaternion;
using zemMath::TransformT;
using zemMath::Vector3;

// Pairs are joined in their given order, each closed by a semicolon, so one string comparison
// covers keys, values and order.
std::string text(const zemGraphics::NodeProperties& pairs) {
    std::string joined;
    for (const auto& [key, value] : pairs) joined += key.toStdString() + "=" + value.toStdString() + ";";
    return joined;
}

// The axes that come with a new transform are disabled and have no name, a length of 0 and a
// thickness of 2.
void expectNewAxes(const cCoordinateAxes& axes) {
    EXPECT_EQ(axes.nodeType(), zemGraphics::NodeType::CoordinateAxes);
    EXPECT_FALSE(axes.isEnabled());
    EXPECT_TRUE(axes.name().isEmpty());
    EXPECT_EQ(axes.length, 0.0f);
    EXPECT_EQ(axes.thickness, 2.0f);
    EXPECT_FALSE(axes.positiveOnly);
}

TEST(cTransformTest, ANewTransformIsTheIdentity) {
    const auto transform = cTransform::create();
    EXPECT_EQ(transform->nodeType(), zemGraphics::NodeType::Transform);
    EXPECT_EQ(transform->describe("", cString("\n")).toStdString(),
              "  center:  (0.000, 0.000, 0.000)\n"
              "  translation:  (0.000, 0.000, 0.000)\n"
              "  rotation:  1.00 @ (0.00, 0.00, 0.00)\n"
              "  scaleFactor:  (1.000, 1.000, 1.000)\n"
              "  scaleOrientation:  1.00 @ (0.00, 0.00, 0.00)");
    EXPECT_EQ(text(transform->properties(false)),
              "nodeType=Transform;enabled=true;hitTestingEnabled=true;"
              "center=(0.000, 0.000, 0.000);translation=(0.000, 0.000, 0.000);rotation=1.00 @ (0.00, 0.00, 0.00);"
              "scaleFactor=(1.000, 1.000, 1.000);scaleOrientation=1.00 @ (0.00, 0.00, 0.00);"
              "operationsOrder=RotateScale;");
    expectNewAxes(transform->axes());
}

TEST(cTransformTest, TheDumpsShowTheValuesWithTheirOwnPrecision) {
    const auto transform = cTransform::create(cString("pose"));
    // The limit is set only to show that it leaves no line in the description expected below.
    transform->triangleRenderLimit = 100;  // the transform's text replaces the base line
    transform->setCenter(Vector3<float>(0.5f, 0.0f, -1.0f));
    transform->setTranslation(Vector3<float>(1.0f, -2.5f, 3.0f));
    // The constructor takes w last, but the dump prints it first: this value appears as 0.71 @
    // (0.00, 0.00, 0.71), and the identity as 1.00 @ (0.00, 0.00, 0.00).
    transform->setRotation(Quaternion(0.0f, 0.0f, 0.70710678f, 0.70710678f));
    transform->setScaleFactor(Vector3<float>(2.0f, 2.0f, 0.125f));
    transform->setOperationsOrder(OperationsOrder::ScaleRotate);
    EXPECT_EQ(transform->describe("\t", cString("\r\n")).toStdString(),
              "\t  center:  (0.500, 0.000, -1.000)\r\n"
              "\t  translation:  (1.000, -2.500, 3.000)\r\n"
              "\t  rotation:  0.71 @ (0.00, 0.00, 0.71)\r\n"
              "\t  scaleFactor:  (2.000, 2.000, 0.125)\r\n"
              "\t  scaleOrientation:  1.00 @ (0.00, 0.00, 0.00)");
    // The name pair appears because this transform has a name; the unnamed one in the test above
    // has no such pair.
    EXPECT_EQ(text(transform->properties(false)),
              "nodeType=Transform;name=pose;enabled=true;hitTestingEnabled=true;"
              "center=(0.500, 0.000, -1.000);translation=(1.000, -2.500, 3.000);rotation=0.71 @ (0.00, 0.00, 0.71);"
              "scaleFactor=(2.000, 2.000, 0.125);scaleOrientation=1.00 @ (0.00, 0.00, 0.00);"
              "operationsOrder=ScaleRotate;");
}

TEST(cTransformTest, SetTransformGoesThroughTheSettersInOrder) {
    TransformT<float> source;
    // Every value set on the source differs from that of a new transform. This is needed because a
    // setter given an equal value announces nothing.
    source.setOperationsOrder(OperationsOrder::ScaleRotate);
    source.setScaleFactor(Vector3<float>(3.0f, 3.0f, 3.0f));
    source.setCenter(Vector3<float>(1.0f, 1.0f, 1.0f));
    source.setScaleOrientation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    source.setTranslation(Vector3<float>(0.0f, 4.0f, 0.0f));
    source.setRotation(Quaternion(0.0f, 1.0f, 0.0f, 0.0f));

    const auto transform = cTransform::create();
    // At each announcement, which of the four announced values are already new.
    std::vector<std::string> seen;
    transform->changed.addListener(1, [&](const zemMath::RigidBodyTransformT<float>*) {
        // Capital letters stand for values whose change is announced, small ones for the centre
        // and the operations order, which change without an announcement.
        std::string state;
        state += transform->getScaleFactor().x == 3.0f ? "S" : "-";
        state += transform->getScaleOrientation().x == 1.0f ? "O" : "-";
        state += transform->getTranslation().y == 4.0f ? "T" : "-";
        state += transform->getRotation().y == 1.0f ? "R" : "-";
        state += transform->getCenter().x == 1.0f ? "c" : "-";
        state += transform->getOperationsOrder() == OperationsOrder::ScaleRotate ? "o" : "-";
        seen.push_back(state);
    });
    // The first entry, S----o, shows the order in place when the scale is announced, with the
    // centre still old. In the second, SO--co, the centre has been set before the scale
    // orientation is announced. Translation and rotation follow.
    transform->setTransform(source);
    // The order and the centre change silently, the order before the rest.
    EXPECT_EQ(seen, (std::vector<std::string>{"S----o", "SO--co", "SOT-co", "SOTRco"}));

    // The notes of the first call are dropped, so anything found afterwards comes from setting the
    // same values again.
    seen.clear();
    transform->setTransform(source);
    EXPECT_TRUE(seen.empty()) << "nothing changed";
}

}  // namespace
