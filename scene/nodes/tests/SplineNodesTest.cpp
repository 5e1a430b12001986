/*
 * Checks the two spline nodes: their defaults, their dumps and, for the cylindrical one, the size
 * of the tube built from its settings. The dump tests compare whole strings, since these nodes use
 * fixed CR LF line ends and leave out the base pairs. The tube tests work out vertex and triangle
 * counts from the node's numbers and hold them against the generated geometry.
 */
#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cVertexSpline.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include "geometry/cCylindricalSpline.h"

#include "core/math/cHermiteSpline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sceneTest::pairTexts;
using ulkGeometry::cCylindricalSpline;
using ulkGeometry::cSplinedGeometricObject;
using zemCore::cString;
using zemGraphics::cCylindricalSplineNode;
using zemGraphics::cVertexSpline;
using zemGraphics::NodeType;
using zemMath::Vector3;

// Makes a spline whose points step along x while y alternates between 0 and 0.5, so the path
// bends. tube(4) gives (0, 0, 0), (1, 0.5, 0), (2, 0, 0) and (3, 0.5, 0).
std::shared_ptr<cCylindricalSpline> tube(int points) {
    auto spline = std::make_shared<cCylindricalSpline>();
    for (int i = 0; i < points; ++i)
        spline->appendControlPoint({Vector3<float>(static_cast<float>(i), 0.5f * static_cast<float>(i % 2), 0), 0.25f});
    return spline;
}

// Covers a node with three control points and one without a spline, which must still answer every
// call made here.
TEST(SplineNodesTest, VertexSplineDefaultsAndDumps) {
    auto points = std::make_shared<zemMath::cHermiteSpline<Vector3<float>>>();
    for (int i = 0; i < 3; ++i) points->appendControlPoint(Vector3<float>(static_cast<float>(i), 0, 0), Vector3<float>(1, 0, 0));
    const auto node = cVertexSpline::create(points, cString("curve"));
    EXPECT_EQ(node->nodeType(), NodeType::VertexSpline);
    EXPECT_EQ(node->name().toStdString(), "curve");
    EXPECT_EQ(node->pointsPerSegment, 10);
    EXPECT_EQ(node->textureRepeatLength(), 1.0f);
    // The node must return the very object it was given, seen as its base class, and not a copy.
    EXPECT_EQ(node->spline().get(), static_cast<zemMath::cUniformSplineBase*>(points.get()));
    EXPECT_EQ(node->endCapStyle(), 0) << "not a tube";

    node->pointsPerSegment = 4;
    // Set to show that this limit stays out of the dump, unlike pointsPerSegment.
    node->triangleRenderLimit = 9;
    EXPECT_EQ(node->describe("\t", cString("\n")).toStdString(),
              "\t  controlPoints: 3\r\n\t  pointsPerSegment: 4\r\n")
        << "CR LF whatever the line end, and no base text";
    // Asking for the detailed form changes nothing: the same two pairs come back.
    EXPECT_EQ(pairTexts(node->properties(true)), (std::vector<std::string>{"controlPoints=3", "pointsPerSegment=4"}))
        << "no nodeType or name pair";

    // With a null spline the control point count and the cap style both fall back to 0, while
    // pointsPerSegment keeps its default of 10.
    const auto empty = cVertexSpline::create(nullptr, cString());
    EXPECT_EQ(empty->describe("", cString()).toStdString(), "  controlPoints: 0\r\n  pointsPerSegment: 10\r\n");
    EXPECT_EQ(empty->endCapStyle(), 0);
}

// The cap style belongs to the spline and the node only passes it on; the tube settings belong to
// the node itself.
TEST(SplineNodesTest, CylindricalSplineDefaultsAndDumps) {
    const auto spline = tube(4);
    spline->setEndCapStyle(cSplinedGeometricObject::FlatCap);
    const auto node = cCylindricalSplineNode::create(spline);
    EXPECT_EQ(node->nodeType(), NodeType::CylindricalSpline);
    EXPECT_TRUE(node->name().isEmpty());
    EXPECT_EQ(node->segmentsPerControlPoint, 5);
    EXPECT_EQ(node->verticesPerLoop, 10);
    EXPECT_EQ(node->textureRepeatLength(), 1.0f);
    EXPECT_EQ(node->endCapStyle(), 1);
    spline->setEndCapStyle(cSplinedGeometricObject::SmoothEnd);
    EXPECT_EQ(node->endCapStyle(), 2) << "read from the spline each time";

    // As a float, 2.345 lies slightly above the decimal value, so two decimals give 2.35.
    node->setTextureRepeatLength(2.345f);
    EXPECT_EQ(node->describe("", cString("\n")).toStdString(),
              "  controlPoints: 4\r\n  segmentsPerControlPoint: 5\r\n  verticesPerLoop: 10\r\n"
              "  textureRepeatLength: 2.35\r\n");
    // Four pairs even when not detailed, again without the base pairs.
    EXPECT_EQ(pairTexts(node->properties(false)),
              (std::vector<std::string>{"controlPoints=4", "segmentsPerControlPoint=5", "verticesPerLoop=10",
                                        "textureRepeatLength=2.35"}));

    EXPECT_EQ(cCylindricalSplineNode::create(nullptr)->endCapStyle(), 0);
}

// The node's counts and the spline give the tube that the renderer builds:
// segments = spline segments x segmentsPerControlPoint; vertices = vertices
// per loop x (segments + 1), triangles = 2 x segments x vertices per loop,
// and each flat cap adds vertices per loop + 1 vertices and vertices per
// loop triangles.
TEST(SplineNodesTest, TubeCountsFollowTheNodeCounts) {
    // Worked for the second row: (5 - 3) x 5 = 10 segments, 10 x 11 + 2 x 11 = 132 vertices and 2
    // x 10 x 10 + 2 x 10 = 220 triangles. The fourth row is the smallest tube: 1 segment, 6 + 4 =
    // 10 vertices and 6 + 3 = 9 triangles.
    const struct {
        int controlPoints;
        std::int32_t segmentsPerControlPoint, verticesPerLoop;
        std::int32_t startCap, endCap;
    } cases[] = {
        {5, 5, 10, 0, 0},  // the node's defaults, open ends
        {5, 5, 10, 1, 1},  // flat caps at both ends
        {6, 3, 8, 1, 0},
        {4, 1, 3, 0, 1},
        {5, 5, 10, 2, 2},  // smooth ends add nothing
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.controlPoints) + " points, " + std::to_string(row.segmentsPerControlPoint) +
                     " x " + std::to_string(row.verticesPerLoop) + ", caps " + std::to_string(row.startCap) + "/" +
                     std::to_string(row.endCap));
        const auto spline = tube(row.controlPoints);
        spline->setStartCapStyle(row.startCap);
        spline->setEndCapStyle(row.endCap);
        const auto node = cCylindricalSplineNode::create(spline);
        node->segmentsPerControlPoint = row.segmentsPerControlPoint;
        node->verticesPerLoop = row.verticesPerLoop;

        // The segment count below is cast to unsigned after 3 is subtracted, so a row needs at
        // least three control points; fewer would wrap to a huge number. The table starts at four,
        // which leaves one spline segment.
        const std::uint32_t loop = static_cast<std::uint32_t>(node->verticesPerLoop);
        // Catmull-Rom: the curve runs from the second to the second-to-last point.
        const std::uint32_t segments =
            static_cast<std::uint32_t>(row.controlPoints - 3) * static_cast<std::uint32_t>(node->segmentsPerControlPoint);
        // Only style 1 adds geometry; styles 0 and 2 both count as nothing.
        const std::uint32_t flatCaps = (row.startCap == 1 ? 1u : 0u) + (row.endCap == 1 ? 1u : 0u);
        const std::uint64_t vertices = loop * (segments + 1) + flatCaps * (loop + 1);
        const std::uint64_t triangles = 2 * segments * loop + flatCaps * loop;

        // The counts come from four numbers alone, before any geometry exists, so they must agree
        // with what generateTube and tubeTriangles produce further down.
        const auto counts = cCylindricalSpline::tubeCounts(segments, loop, row.startCap, row.endCap);
        EXPECT_EQ(counts.vertexCount, vertices);
        EXPECT_EQ(counts.triangleCount, triangles);

        cCylindricalSpline::Positions positions;
        cCylindricalSpline::Normals normals;
        // Null texture coordinates and the final false ask for the untextured tube, whose loops
        // have no doubled seam vertex.
        node->tubeSpline()->generateTube(loop, static_cast<std::uint32_t>(node->segmentsPerControlPoint), positions,
                                         normals, nullptr, node->textureRepeatLength(), false);
        EXPECT_EQ(positions.count(), vertices);
        EXPECT_EQ(normals.count(), vertices);
        const auto indices = cCylindricalSpline::tubeTriangles(segments, loop, row.startCap, row.endCap, false);
        EXPECT_EQ(indices.count(), triangles);
        // Every corner must refer to a generated vertex. ASSERT leaves the test at the first bad
        // index instead of reporting each one.
        for (std::uint64_t i = 0; i < indices.count(); ++i)
            for (std::uint32_t corner : indices.at(i).index) ASSERT_LT(corner, vertices);
    }
}

// A textured loop needs one more vertex, because the place where it closes has two texture
// coordinates but one position. With the defaults that is (10 + 1) x (10 + 1) = 121 vertices
// instead of 110.
TEST(SplineNodesTest, TexturedTubesDoubleTheSeam) {
    const auto node = cCylindricalSplineNode::create(tube(5));
    const std::uint32_t loop = static_cast<std::uint32_t>(node->verticesPerLoop);
    // Five control points leave 5 - 3 = 2 spline segments, here 2 x 5 = 10 tube segments.
    const std::uint32_t segments = 2 * static_cast<std::uint32_t>(node->segmentsPerControlPoint);
    cCylindricalSpline::Positions positions;
    cCylindricalSpline::Normals normals;
    cCylindricalSpline::TextureCoordinates coordinates;
    node->tubeSpline()->generateTube(loop, static_cast<std::uint32_t>(node->segmentsPerControlPoint), positions,
                                     normals, &coordinates, node->textureRepeatLength(), true);
    EXPECT_EQ(positions.count(), (loop + 1) * (segments + 1));
    EXPECT_EQ(coordinates.count(), positions.count());
    // The doubled vertices add no triangles: 2 x 10 x 10 = 200, as for an untextured tube with
    // open ends.
    EXPECT_EQ(cCylindricalSpline::tubeTriangles(segments, loop, 0, 0, true).count(), 2u * segments * loop);
}

}  // namespace
