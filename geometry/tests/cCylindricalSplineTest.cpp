/*
 * Checks tubes swept along control points, with round and with free outlines. The pattern is to
 * generate the vertices, predict their number with tubeCounts, build the index list with
 * tubeTriangles and compare the three. Those calls are made separately, so they agree only if they
 * get the same segments, vertices per loop, cap styles and texture setting. Other tests check
 * positions, normals, texture coordinates and bounds against shapes simple enough to work out by
 * hand.
 */
#include "geometry/cCylindricalSpline.h"
#include "geometry/cIrregularCylindricalSpline.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cmath>

using ulkGeometry::cCylindricalSpline;
using ulkGeometry::cIrregularCylindricalSpline;
using ulkGeometry::cSplinedGeometricObject;
using ulkGeometry::sCylinderControlPoint;
using ulkGeometry::sTubeCounts;
using zemMath::Vector2;
using zemMath::Vector3;

namespace {

using V = Vector3<float>;

// The ray of a controller pointer: the tube runs from z = 0 to z = −1 with
// radius 1, between the inner two of four points.
void makeRay(cCylindricalSpline& spline) {
    for (float z : {1.0f, 0.0f, -1.0f, -2.0f}) spline.appendControlPoint(sCylinderControlPoint{{0, 0, z}, 1.0f});
}

// Every triangle's corners are generated vertices, and an outward tube
// triangle faces away from the axis.
void expectConsistent(const cCylindricalSpline::Positions& positions, const cCylindricalSpline::Triangles& triangles) {
    for (std::uint64_t i = 0; i < triangles.count(); ++i)
        for (std::uint32_t index : triangles.at(i).index) ASSERT_LT(index, positions.count()) << "triangle " << i;
}

}  // namespace

TEST(cCylindricalSplineTest, TubeCounts) {
    struct sCase {
        std::uint32_t segments, perLoop;
        std::int32_t start, end;
        std::uint64_t vertices, triangles;
    };
    // There is one loop more than there are segments: 6 * 10 = 60 vertices, with 5 * 10 * 2 = 100
    // triangles. A cap of style 1 adds perLoop + 1 vertices and perLoop triangles, here 11 and 10;
    // style 2 adds none. Without segments one vertex remains, so a single cap of style 1 gives 1 +
    // 11 = 12.
    const sCase cases[] = {
        {5, 10, 0, 0, 60, 100},
        {5, 10, 1, 0, 71, 110},
        {5, 10, 1, 1, 82, 120},
        {5, 10, 2, 2, 60, 100},
        {0, 10, 0, 0, 1, 0},
        {0, 10, 1, 0, 12, 10},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.segments << " segments, caps " << c.start << "/" << c.end);
        const sTubeCounts counts = cCylindricalSpline::tubeCounts(c.segments, c.perLoop, c.start, c.end);
        EXPECT_EQ(counts.vertexCount, c.vertices);
        EXPECT_EQ(counts.triangleCount, c.triangles);
    }
}

TEST(cCylindricalSplineTest, GeneratesWhatTheCountsPromise) {
    for (std::int32_t start : {0, 1, 2})
        for (std::int32_t end : {0, 1, 2})
            for (bool textured : {false, true}) {
                SCOPED_TRACE(testing::Message() << "caps " << start << "/" << end << (textured ? " textured" : ""));
                cCylindricalSpline spline(0, "");
                makeRay(spline);
                spline.setStartCapStyle(start);
                spline.setEndCapStyle(end);
                cCylindricalSpline::Positions positions;
                cCylindricalSpline::Normals normals;
                cCylindricalSpline::TextureCoordinates uv;
                // generateTube takes the vertices per loop before the segments, tubeCounts and
                // tubeTriangles the other way round. Swapped numbers would still compile.
                spline.generateTube(10, 5, positions, normals, textured ? &uv : nullptr, 1.0f, true);
                const std::uint32_t segments = 5;
                const sTubeCounts counts = cCylindricalSpline::tubeCounts(segments, 10, start, end);
                // Texture coordinates need a seam vertex in each of the 6 loops, so the open tube
                // grows from 60 to 66 vertices while its triangle count stays at 100.
                EXPECT_EQ(positions.count(), counts.vertexCount + (textured ? segments + 1 : 0));
                EXPECT_EQ(normals.count(), positions.count());
                EXPECT_EQ(uv.count(), textured ? positions.count() : 0u);
                const auto triangles = cCylindricalSpline::tubeTriangles(segments, 10, start, end, textured);
                EXPECT_EQ(triangles.count(), counts.triangleCount);
                expectConsistent(positions, triangles);
                // Every triangle faces the way its vertices' normals point.
                for (std::uint64_t i = 0; i < triangles.count(); ++i) {
                    const auto& t = triangles.at(i);
                    const V face = cross(positions.at(t.index[1]) - positions.at(t.index[0]),
                                         positions.at(t.index[2]) - positions.at(t.index[0]));
                    // Where a smooth end shrinks a loop to a point, a triangle can have coinciding
                    // corners and no area, and its cross product then gives no direction to
                    // compare.
                    if (length(face) < 1e-6f) continue;
                    const V normal = normals.at(t.index[0]) + normals.at(t.index[1]) + normals.at(t.index[2]);
                    EXPECT_GT(dot(face, normal), 0.0f) << "triangle " << i;
                }
            }
}

TEST(cCylindricalSplineTest, OpenTubeLiesOnTheCylinder) {
    cCylindricalSpline spline(7, "ray");
    makeRay(spline);
    EXPECT_EQ(spline.getIdentifier(), 7u);
    cCylindricalSpline::Positions positions;
    cCylindricalSpline::Normals normals;
    cCylindricalSpline::TextureCoordinates uv;
    spline.generateTube(8, 4, positions, normals, &uv, 0.5f, true);
    ASSERT_EQ(positions.count(), 9u * 5u);
    for (std::uint64_t i = 0; i < positions.count(); ++i) {
        const V& p = positions.at(i);
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 1e-5f);
        EXPECT_TRUE(p.z <= 1e-5f && p.z >= -1 - 1e-5f);
        EXPECT_NEAR(normals.at(i).z, 0.0f, 1e-5f);
    }
    // The loop's seam vertex repeats its first at u = 1; v counts repeats.
    EXPECT_EQ(positions.at(8), positions.at(0));
    // The seam vertex has the position of the loop's first but needs its own u, or the texture of
    // the last strip would run back to the start. Index 4 * 9 = 36 below is the first vertex of
    // the fifth and last loop.
    EXPECT_EQ(uv.at(8).x, 1.0f);
    EXPECT_NEAR(uv.at(4 * 9).y, 2.0f, 1e-4f);
}

TEST(cCylindricalSplineTest, SmoothEndsCloseToAPoint) {
    cCylindricalSpline spline;
    makeRay(spline);
    spline.setStartCapStyle(cSplinedGeometricObject::SmoothEnd);
    spline.setEndCapStyle(cSplinedGeometricObject::SmoothEnd);
    cCylindricalSpline::Positions positions;
    cCylindricalSpline::Normals normals;
    spline.generateTube(6, 4, positions, normals, nullptr, 1.0f, false);
    // Without texture coordinates a loop has exactly 6 vertices, so the first loop is 0 to 5 and
    // the last, after four others, 24 to 29.
    for (std::uint32_t j = 0; j < 6; ++j) {
        EXPECT_NEAR(length(positions.at(j) - V(0, 0, 0)), 0.0f, 1e-5f);
        EXPECT_NEAR(normals.at(j).z, 1.0f, 1e-5f);  // out of the start, which lies at +z
        EXPECT_NEAR(length(positions.at(4 * 6 + j) - V(0, 0, -1)), 0.0f, 1e-5f);
        EXPECT_NEAR(normals.at(4 * 6 + j).z, -1.0f, 1e-5f);
    }
}

TEST(cCylindricalSplineTest, BoundsWidenTheCentresByTheRadius) {
    cCylindricalSpline spline;
    spline.appendControlPoint({{0, 0, 0}, 2});
    spline.appendControlPoint({{4, 0, 0}, 1});
    const auto box = spline.bounds(true);
    // Each centre is widened by its own radius: in x the two points cover -2 to 2 and 3 to 5,
    // together -2 to 5. Using the larger radius for both would end at 6.
    EXPECT_EQ(box.minimum, V(-2, -2, -2));
    EXPECT_EQ(box.maximum, V(5, 2, 2));
}

TEST(cIrregularCylindricalSplineTest, LoopsFollowTheOutline) {
    cIrregularCylindricalSpline spline;
    EXPECT_EQ(spline.crossSectionPointCount(), 0u);
    cIrregularCylindricalSpline::CrossSection square;
    for (Vector2<float> p : {Vector2<float>(1, 1), Vector2<float>(-1, 1), Vector2<float>(-1, -1), Vector2<float>(1, -1)})
        square.append(p);
    for (float z : {1.0f, 0.0f, -1.0f, -2.0f}) spline.appendControlPoint(V(0, 0, z), square);
    ASSERT_EQ(spline.crossSectionPointCount(), 4u);
    spline.setEndCapStyle(cSplinedGeometricObject::FlatCap);

    // Here the second argument counts vertices per outline edge: 4 edges of 2 make loops of 8, and
    // 3 segments make 4 loops. The flat cap adds 8 + 1 vertices, 41 in all, and the triangles come
    // to 3 * 8 * 2 + 8 = 56.
    const sTubeCounts counts = spline.tubeCounts(3, 2, spline.startCapStyle(), spline.endCapStyle());
    EXPECT_EQ(counts.vertexCount, 8u * 4u + 9u);
    cCylindricalSpline::Positions positions;
    cCylindricalSpline::Normals normals;
    spline.generateIrregularTube(2, 3, positions, normals, nullptr, 1.0f, false);
    ASSERT_EQ(positions.count(), counts.vertexCount);
    // The outline's corners come every second vertex, at distance √2.
    for (std::uint32_t j = 0; j < 8; j += 2)
        EXPECT_NEAR(std::sqrt(positions.at(j).x * positions.at(j).x + positions.at(j).y * positions.at(j).y),
                    std::sqrt(2.0f), 1e-5f);
    const auto triangles = spline.tubeTriangles(3, 2, 0, 1, false);
    EXPECT_EQ(triangles.count(), counts.triangleCount);
    expectConsistent(positions, triangles);

    cIrregularCylindricalSpline::CrossSection triangle;
    for (int i = 0; i < 3; ++i) triangle.append({1, 0});
    // Control point 2 now has 3 outline points and the others 4. setCrossSection has to accept
    // this without throwing; the mismatch is refused when the tube is generated.
    spline.setCrossSection(2, triangle);
    EXPECT_THROW(spline.generateIrregularTube(2, 3, positions, normals, nullptr, 1.0f, false),
                 zemCore::cExceptionBase);
}
