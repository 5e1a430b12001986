/*
 * Checks that vertexCacheOrder returns a permutation of the triangles not marked deleted, and that
 * drawing in this order transforms far fewer vertices than drawing in list order. A shuffled grid
 * supplies the poor starting order and a simulated cache measures both. A table then covers lists
 * that come back in list order. The last test takes cTriangleMesh through prepareVertexCacheOrder,
 * a change and takeVertexCacheOrder, with the free function's result as the reference.
 */
#include "geometry/VertexCacheOrder.h"
#include "geometry/cTriangleMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <numeric>
#include <random>
#include <vector>

namespace {

using ulkGeometry::cTriangleSimplex;
using ulkGeometry::vertexCacheOrder;

constexpr std::uint32_t kCacheOrderGrid = 40;
// Neighbouring quads share corners, so 40 quads a side need 41 vertices a side: 1681 in all, used
// by 40 * 40 * 2 = 3200 triangles.
constexpr std::uint32_t kCacheOrderVertices = (kCacheOrderGrid + 1) * (kCacheOrderGrid + 1);

// A grid of quads as triangles in a shuffled order, so that the vertices of
// neighbouring triangles lie far apart in the list.
zemCore::cArray<cTriangleSimplex> shuffledGrid() {
    std::vector<cTriangleSimplex> triangles;
    for (std::uint32_t y = 0; y < kCacheOrderGrid; ++y)
        for (std::uint32_t x = 0; x < kCacheOrderGrid; ++x) {
            const std::uint32_t corner = y * (kCacheOrderGrid + 1) + x;
            triangles.push_back({corner, corner + 1, corner + kCacheOrderGrid + 1});
            triangles.push_back({corner + 1, corner + kCacheOrderGrid + 2, corner + kCacheOrderGrid + 1});
        }
    // The fixed seed makes runs repeatable with one standard library. std::shuffle may give
    // another order with another library, so the test below compares with limits, not with exact
    // figures.
    std::shuffle(triangles.begin(), triangles.end(), std::mt19937(7));
    zemCore::cArray<cTriangleSimplex> list;
    for (const cTriangleSimplex& triangle : triangles) list.append(triangle);
    return list;
}

// Vertices transformed per triangle drawn through a first-in first-out
// cache of 16 entries.
double cacheMissesPerTriangle(const zemCore::cArray<cTriangleSimplex>& triangles,
                              const std::vector<std::uint32_t>& order) {
    std::deque<std::uint32_t> cache;
    std::size_t misses = 0;
    for (const std::uint32_t t : order)
        for (const std::uint32_t vertex : triangles.at(t).index) {
            // A hit leaves the vertex where it is in the queue; moving it to the back would model
            // a least-recently-used cache instead.
            if (std::find(cache.begin(), cache.end(), vertex) != cache.end()) continue;
            ++misses;
            cache.push_back(vertex);
            if (cache.size() > 16) cache.pop_front();
        }
    return static_cast<double>(misses) / static_cast<double>(order.size());
}

TEST(VertexCacheOrderTest, OrdersEveryLiveTriangleOnceAndReusesTheCache) {
    zemCore::cArray<cTriangleSimplex> triangles = shuffledGrid();
    // Equal triangles and deleted ones among them.
    triangles.at(10) = triangles.at(3);
    triangles.at(5) = {cTriangleSimplex::DeletedMarker, 0, 0};
    triangles.at(200) = {cTriangleSimplex::DeletedMarker, 0, 0};

    const std::vector<std::uint32_t> order = vertexCacheOrder(triangles, kCacheOrderVertices);
    std::vector<std::uint32_t> live;
    for (std::uint32_t t = 0; t < triangles.count(); ++t)
        if (!triangles.at(t).isDeleted()) live.push_back(t);
    std::vector<std::uint32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Sorted equality rules out a lost, repeated or deleted triangle at once: 3198 positions are
    // expected, without 5 and 200 but with both 3 and 10, although those two hold the same
    // corners.
    EXPECT_EQ(sorted, live);
    EXPECT_NE(order, live);

    const double before = cacheMissesPerTriangle(triangles, live);
    const double after = cacheMissesPerTriangle(triangles, order);
    // Guards the next check, which would prove little if the list order were already good. Three
    // misses a triangle is the worst possible; transforming each vertex once would give about 1681
    // / 3198 = 0.53.
    EXPECT_GT(before, 2.0);
    EXPECT_LT(after, 1.0);
}

TEST(VertexCacheOrderTest, KeepsTheListOrderOfListsItCannotOrder) {
    const struct sCase {
        const char* name;
        std::vector<cTriangleSimplex> triangles;
        std::vector<std::uint32_t> order;
    } cases[] = {
        {"empty", {}, {}},
        {"only deleted", {{cTriangleSimplex::DeletedMarker, 0, 0}}, {}},
        {"one", {{cTriangleSimplex::DeletedMarker, 0, 0}, {0, 1, 2}}, {1}},
        {"an index past the vertices", {{0, 1, 2}, {2, 1, 3}, {2, 3, 99}, {1, 3, 0}}, {0, 1, 2, 3}},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        zemCore::cArray<cTriangleSimplex> triangles;
        for (const cTriangleSimplex& triangle : c.triangles) triangles.append(triangle);
        // The results are positions in the list, not ranks among the live triangles: in the case
        // "one" the deleted entry keeps position 0, so the answer is 1.
        EXPECT_EQ(vertexCacheOrder(triangles, 4), c.order);
    }
}

TEST(VertexCacheOrderTest, AMeshKeepsAnOrderMadeAheadUntilItIsTakenOrItsTrianglesChange) {
    const struct sCase {
        const char* name;
        std::function<void(ulkGeometry::cTriangleMesh&)> meanwhile;
        bool kept;
    } cases[] = {
        {"unchanged", [](ulkGeometry::cTriangleMesh&) {}, true},
        {"new values, the same triangles", [](ulkGeometry::cTriangleMesh& mesh) { mesh.advanceVertexRevision(); },
         true},
        {"a new triangle revision", [](ulkGeometry::cTriangleMesh& mesh) { mesh.advanceTriangleRevision(); }, false},
        {"a triangle more", [](ulkGeometry::cTriangleMesh& mesh) { mesh.triangles().append({0, 1, 2}); }, false},
        {"a vertex more", [](ulkGeometry::cTriangleMesh& mesh) { mesh.vertices().append({}); }, false},
    };
    for (const sCase& c : cases) {
        ulkGeometry::cTriangleMesh mesh;
        mesh.vertices().resize(kCacheOrderVertices, true);
        mesh.triangles() = shuffledGrid();
        EXPECT_FALSE(mesh.takeVertexCacheOrder()) << c.name << ": none made";
        mesh.prepareVertexCacheOrder();
        c.meanwhile(mesh);
        const auto taken = mesh.takeVertexCacheOrder();
        ASSERT_EQ(taken.has_value(), c.kept) << c.name;
        if (taken) EXPECT_EQ(*taken, vertexCacheOrder(mesh.triangles(), kCacheOrderVertices)) << c.name;
        // Holds for the refused orders too: one that no longer fitted must not turn up on a second
        // try.
        EXPECT_FALSE(mesh.takeVertexCacheOrder()) << c.name << ": taken once";
    }
}

}  // namespace
