/*
 * Checks the default sizes of the three shape nodes and the exact text of their dumps. Default and
 * altered nodes go into one table, and a single loop compares type, describe text and own property
 * pairs for every row.
 */
#include "scene/nodes/cCylinder.h"
#include "scene/nodes/cRectangle.h"
#include "scene/nodes/cSphere.h"

#include "scene/nodes/tests/AppearanceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zemCore::cString;
using zemGraphics::cCylinder;
using zemGraphics::cNode;
using zemGraphics::cRectangle;
using zemGraphics::cSphere;
using zemGraphics::NodeType;

// One expected dump. The node is held through its base class, so different shapes fit one table
// and the calls on it dispatch virtually.
struct sShapeCase {
    std::shared_ptr<cNode> node;
    NodeType type;
    std::string text;                // describe("\t", "|")
    std::vector<std::string> pairs;  // after the base pairs
};

TEST(ShapeNodesTest, DefaultsAndDumps) {
    const auto sphere = cSphere::create(cString("pin head"));
    const auto cylinder = cCylinder::create(cString());
    const auto rectangle = cRectangle::create(cString("slice"));
    EXPECT_EQ(sphere->radius, 0.5f);
    EXPECT_EQ(cylinder->radius, 0.5f);
    EXPECT_EQ(cylinder->height, 1.0f);
    EXPECT_EQ(rectangle->halfExtents, zemMath::Vector2<float>(0.5f, 0.5f));

    const auto wide = cRectangle::create(cString());
    wide->halfExtents = zemMath::Vector2<float>(256.0f, 0.126f);
    const auto thin = cCylinder::create(cString());
    // The sizes are chosen to show rounding to two decimals: 0.006 becomes 0.01, 0.126 becomes
    // 0.13, and 12.345, stored as a float slightly above that value, becomes 12.35.
    thin->radius = 0.006f;
    thin->height = 12.345f;
    const auto large = cSphere::create(cString());
    // A negative radius is kept and dumped as it was set. The triangle limit set next must not
    // show up in the dump.
    large->radius = -3.0f;
    large->triangleRenderLimit = 10;

    const sShapeCase cases[] = {
        {sphere, NodeType::Sphere, "\t  radius:     0.50", {"radius=0.50"}},
        {large, NodeType::Sphere, "\t  radius:     -3.00", {"radius=-3.00"}},
        {cylinder, NodeType::Cylinder, "\t  height:     1.00|\t  radius:     0.50", {"height=1.00", "radius=0.50"}},
        {thin, NodeType::Cylinder, "\t  height:     12.35|\t  radius:     0.01", {"height=12.35", "radius=0.01"}},
        {rectangle, NodeType::Rectangle, "\t  halfExtents:     (0.50, 0.50)", {"halfExtents=(0.50, 0.50)"}},
        {wide, NodeType::Rectangle, "\t  halfExtents:     (256.00, 0.13)", {"halfExtents=(256.00, 0.13)"}},
    };
    for (const sShapeCase& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(row.node->nodeType(), row.type);
        EXPECT_EQ(row.node->describe("\t", cString("|")).toStdString(), row.text) << "no base text";
        EXPECT_EQ(sceneTest::ownProperties(*row.node), row.pairs);
    }
    // The name is the second of the base pairs, which ownProperties strips off above.
    EXPECT_EQ(sphere->properties(false).at(1).second.toStdString(), "pin head");
}

}  // namespace
