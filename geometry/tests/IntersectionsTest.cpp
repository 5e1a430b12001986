#include "geometry/Intersections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace ulkGeometry;
using zemMath::Vector3;

namespace {

using V = Vector3<float>;

constexpr float Largest = 3.4028235e38f;

}  // namespace

TEST(IntersectionsTest, SegmentPlane) {
    struct sCase {
        const char* name;
        V start, end, normal;
        float distance;
        bool hit;
        float t;
    };
    const sCase cases[] = {
        {"crossing at the middle", {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, 0, true, 0.5f},
        {"line beyond the end", {0, 0, 1}, {0, 0, 2}, {0, 0, 1}, 3, true, 2.0f},
        {"line before the start", {0, 0, 1}, {0, 0, 2}, {0, 0, 1}, 0, true, -1.0f},
        {"unnormalised normal", {0, 0, 0}, {0, 0, 4}, {0, 0, 2}, 2, true, 0.25f},
        {"parallel in the plane", {5, 0, 2}, {9, 3, 2}, {0, 0, 1}, 2, true, 0.0f},
        {"parallel in a plane through the origin", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0, true, 0.0f},
        {"parallel within 2^-23", {0, 0, 1000}, {1, 0, 1000}, {0, 0, 1}, 1000.00006f, true, 0.0f},
        {"parallel beside the plane", {0, 0, 1}, {1, 0, 1}, {0, 0, 1}, 0, false, -1.0f},
        {"zero-length segment off the plane", {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 2, false, -1.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        float t = 99;
        EXPECT_EQ(intersectSegmentPlane(c.start, c.end, c.normal, c.distance, t), c.hit);
        EXPECT_FLOAT_EQ(t, c.t);
    }
}

TEST(IntersectionsTest, SegmentSphere) {
    struct sCase {
        const char* name;
        V start, end, centre;
        float radius;
        bool hit;
        float tNear, tFar;
    };
    const sCase cases[] = {
        {"through the centre", {-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1, true, 0.25f, 0.75f},
        {"start inside", {0, 0, 0}, {4, 0, 0}, {0, 0, 0}, 1, true, -0.25f, 0.25f},
        {"sphere beyond the end", {0, 0, 0}, {1, 0, 0}, {3, 0, 0}, 1, true, 2.0f, 4.0f},
        {"touching", {-1, 1, 0}, {1, 1, 0}, {0, 0, 0}, 1, true, 0.5f, 0.5f},
        {"missing", {-1, 2, 0}, {1, 2, 0}, {0, 0, 0}, 1, false, 7, 7},
        {"zero length inside", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1, false, 7, 7},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        float tNear = 7, tFar = 7;
        EXPECT_EQ(intersectSegmentSphere(c.start, c.end, c.centre, c.radius, tNear, tFar), c.hit);
        EXPECT_FLOAT_EQ(tNear, c.tNear);
        EXPECT_FLOAT_EQ(tFar, c.tFar);
    }
}

TEST(IntersectionsTest, RayBox) {
    const V low{-1, -1, -1}, high{1, 1, 1};
    struct sCase {
        const char* name;
        V origin, direction;
        bool hit;
        float tNear, tFar;
    };
    const sCase cases[] = {
        {"head on", {-3, 0, 0}, {1, 0, 0}, true, 2, 4},
        {"unnormalised direction", {-3, 0, 0}, {2, 0, 0}, true, 1, 2},
        {"from inside", {0, 0, 0}, {0, 0, 1}, true, 0, 1},
        {"box behind", {3, 0, 0}, {1, 0, 0}, false, 0, 0},
        {"diagonal through corners", {-2, -2, -2}, {1, 1, 1}, true, 1, 3},
        {"missing beside", {-3, 2, 0}, {1, 0, 0}, false, 0, 0},
        {"parallel inside the slabs", {0, 0.5f, 0.5f}, {1, 0, 0}, true, 0, 1},
        {"parallel on a face (bounds included)", {-3, 1, 1}, {1, 0, 0}, true, 2, 4},
        {"parallel outside a slab", {-3, 1.0001f, 0}, {1, 0, 0}, false, 0, 0},
        {"component below the limit counts as parallel", {-3, 2, 0}, {1, 1e-7f, 0}, false, 0, 0},
        {"zero direction inside", {0, 0, 0}, {0, 0, 0}, true, 0, Largest},
        {"zero direction outside", {0, 5, 0}, {0, 0, 0}, false, 0, 0},
        {"grazing an edge", {0, -2, 0}, {1, 1, 0}, true, 1, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(swapped ? "corners maximum first" : "corners minimum first");
            float tNear = 0, tFar = 0;
            const bool hit = swapped ? rayBoxIntersection(c.origin, c.direction, high, low, tNear, tFar)
                                     : rayBoxIntersection(c.origin, c.direction, low, high, tNear, tFar);
            EXPECT_EQ(hit, c.hit);
            if (hit && c.hit) {
                EXPECT_NEAR(tNear, c.tNear, 1e-5f);
                if (c.tFar == Largest)
                    EXPECT_EQ(tFar, Largest);
                else
                    EXPECT_NEAR(tFar, c.tFar, 1e-5f);
            }
        }
    }
}

TEST(IntersectionsTest, RayTriangle) {
    // Counter-clockwise seen from +z: the front faces +z.
    const V a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
    struct sCase {
        const char* name;
        V origin, direction;
        bool twoSided;
        bool hit;
        float t, u, v;
    };
    const sCase cases[] = {
        {"front, inside", {0.25f, 0.25f, 1}, {0, 0, -1}, false, true, 1, 0.25f, 0.25f},
        {"front, unnormalised", {0.25f, 0.25f, 1}, {0, 0, -2}, false, true, 0.5f, 0.25f, 0.25f},
        {"back refused one-sided", {0.25f, 0.25f, -1}, {0, 0, 1}, false, false, 0, 0, 0},
        {"back accepted two-sided", {0.25f, 0.25f, -1}, {0, 0, 1}, true, true, 1, 0.25f, 0.25f},
        {"on a corner", {1, 0, 1}, {0, 0, -1}, false, true, 1, 1, 0},
        {"on the hypotenuse", {0.5f, 0.5f, 1}, {0, 0, -1}, false, true, 1, 0.5f, 0.5f},
        {"outside", {0.75f, 0.75f, 1}, {0, 0, -1}, true, false, 0, 0, 0},
        {"triangle behind the ray", {0.25f, 0.25f, 1}, {0, 0, 1}, true, false, 0, 0, 0},
        {"origin in the plane", {0.25f, 0.25f, 0}, {0, 0, -1}, true, true, 0, 0.25f, 0.25f},
        {"ray in the plane", {-1, 0.25f, 0}, {1, 0, 0}, true, false, 0, 0, 0},
        {"ray nearly in the plane", {-1, 0.25f, 0}, {1, 0, 1e-8f}, true, false, 0, 0, 0},
        {"zero direction", {0.25f, 0.25f, 1}, {0, 0, 0}, true, false, 0, 0, 0},
    };
    for (const sCase& k : cases) {
        SCOPED_TRACE(k.name);
        float t = -5, u = -5, v = -5;
        EXPECT_EQ(rayTriangleIntersection(k.origin, k.direction, a, b, c, k.twoSided, t, u, v), k.hit);
        if (k.hit) {
            EXPECT_NEAR(t, k.t, 1e-6f);
            EXPECT_NEAR(u, k.u, 1e-6f);
            EXPECT_NEAR(v, k.v, 1e-6f);
        }
    }
    float t, u, v;
    EXPECT_FALSE(rayTriangleIntersection({0, 0, 1}, {0, 0, -1}, a, b, b, true, t, u, v)) << "degenerate triangle";
}

TEST(IntersectionsTest, PlaneBox) {
    const V low{0, 0, 0}, high{2, 2, 2};
    struct sCase {
        const char* name;
        V normal, point;
        std::size_t corners;
    };
    const sCase cases[] = {
        {"axis plane through the middle", {0, 0, 1}, {1, 1, 1}, 4},
        {"plane on a face", {0, 0, 1}, {0, 0, 2}, 4},
        {"diagonal plane through an edge pair", {1, -1, 0}, {0, 0, 0}, 4},
        {"corner cut", {1, 1, 1}, {0.5f, 0, 0}, 3},
        {"hexagon", {1, 1, 1}, {1, 1, 1}, 6},
        {"touching a corner only", {1, 1, 1}, {0, 0, 0}, 0},
        {"touching an edge only", {1, 1, 0}, {0, 0, 0}, 0},
        {"missing", {0, 0, 1}, {0, 0, 3}, 0},
        {"zero normal", {0, 0, 0}, {1, 1, 1}, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto polygon = intersectPlaneBox(c.normal, c.point, low, high);
        ASSERT_EQ(polygon.count(), c.corners);
        if (c.corners == 0) continue;
        // Every corner on the plane and in the box, and the polygon wound
        // counter-clockwise around the normal.
        V area;
        for (std::uint64_t i = 0; i < polygon.count(); ++i) {
            const V& p = polygon.at(i);
            EXPECT_NEAR(dot(c.normal, p - c.point), 0.0f, 1e-5f);
            EXPECT_TRUE(p.x >= -1e-6f && p.x <= 2 + 1e-6f && p.y >= -1e-6f && p.y <= 2 + 1e-6f && p.z >= -1e-6f &&
                        p.z <= 2 + 1e-6f);
            area += cross(p, polygon.at((i + 1) % polygon.count()));
        }
        EXPECT_GT(dot(area, c.normal), 0.0f);
    }
    const auto square = intersectPlaneBox({0, 0, 1}, {1, 1, 1}, low, high);
    EXPECT_NEAR(length(cross(square.at(1) - square.at(0), square.at(3) - square.at(0))), 4.0f, 1e-5f);
}
