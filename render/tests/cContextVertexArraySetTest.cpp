/*
 * Builds vertex sets from small meshes and compares the bytes and indices recorded by a fake set
 * with values worked out in the test itself. buildDeindexed either merges separate coordinate,
 * normal and texture indices into one index per distinct combination or, without such index
 * arrays, keeps one vertex per coordinate. The later tests cover a hash map keyed by index
 * triples, and a wrapper that builds its set from a scene node on the first update and keeps it
 * afterwards.
 */
#include "render/cContextVertexArraySet.h"

#include "core/cExceptionBase.h"
#include "render/cContextIndexedTriangleArrays.h"
#include "scene/nodes/cIndexedTriangleSet.h"
#include "render/detail/cTriangleHashMap.h"
#include "render/tests/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <tuple>

namespace {

using namespace renderTest;
using ulkGeometry::cTriangleSimplex;
using zemMath::Vector2;
using zemMath::Vector3;

// Reads one vertex back from the recorded bytes. The stride is in bytes, so vertex 2 of a 32-byte
// layout starts at byte 64 and yields 8 floats. There is no bounds check: vertex must be below the
// set's vertex count.
std::vector<float> vertexFloats(const cFakeVertexSet& set, unsigned vertex) {
    std::vector<float> out(set.stride / 4);
    std::memcpy(out.data(), set.uploadedVertices.data() + static_cast<std::size_t>(vertex) * set.stride, set.stride);
    return out;
}

// A fixed-seed mesh whose normals and texture coordinates have index arrays
// of their own, with deleted triangles and a missing texture index.
struct sIndexedMesh {
    zemCore::cArray<Vector3<float>> coordinates;
    zemCore::cArray<Vector3<float>> normals;
    zemCore::cArray<Vector2<float>> textureCoordinates;
    zemCore::cArray<cTriangleSimplex> triangles, normalIndices, textureIndices;

    explicit sIndexedMesh(unsigned triangleCount) {
        // The standard fixes the engine's sequence but not how distributions use it, so the mesh
        // may differ between standard libraries. Expected values must therefore be computed from
        // the mesh and not written as constants.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> value(-1, 1);
        for (int i = 0; i < 20; ++i) coordinates.append({value(random), value(random), value(random)});
        for (int i = 0; i < 6; ++i) normals.append({value(random), value(random), value(random)});
        for (int i = 0; i < 9; ++i) textureCoordinates.append({value(random), value(random)});
        std::uniform_int_distribution<std::uint32_t> c(0, 19), n(0, 5), t(0, 8);
        for (unsigned i = 0; i < triangleCount; ++i) {
            // Removes triangles 3, 10, 17 and so on: 43 of 300, which leaves 257 triangles or 771
            // corners.
            const bool gone = i % 7 == 3;
            triangles.append(gone ? cTriangleSimplex(deleted, 0, 0) : cTriangleSimplex(c(random), c(random), c(random)));
            // Deleted triangles get rows here too, so that row i of all three index arrays belongs
            // to triangle i.
            normalIndices.append({n(random), n(random), n(random)});
            // Triangles 1, 6, 11 and so on lack the texture index of their first corner only; the
            // other two corners stay valid.
            textureIndices.append({i % 5 == 1 ? deleted : t(random), t(random), t(random)});
        }
    }
};

TEST(cContextVertexArraySetTest, DeindexingMatchesABruteForceExpansion) {
    const sIndexedMesh mesh(300);
    sVertexAttributeArrays attributes;
    attributes.normals = &mesh.normals;
    attributes.textureCoordinates = &mesh.textureCoordinates;
    attributes.normalIndices = &mesh.normalIndices;
    attributes.textureCoordinateIndices = &mesh.textureIndices;
    cFakeContext context(nullptr);
    zemCore::cArray<Vector3<float>> none;
    cFakeVertexSet set(none, false, 0, nullptr);

    set.buildDeindexed(context, mesh.coordinates, mesh.triangles, attributes);

    // Three position, three normal and two texture floats make 8 x 4 = 32 bytes. The checks are
    // fatal because the loop below reads vertices by this stride.
    ASSERT_EQ(set.layoutCode(), cContextVertexArraySet::LNT);
    ASSERT_EQ(set.stride, 32u);
    // Brute force: every remaining corner, written out with its own
    // coordinate, normal and texture coordinate (index 0 where missing).
    std::map<std::tuple<unsigned, unsigned, unsigned>, unsigned> distinct;
    // Counts remaining corners only, so a skipped triangle must leave no gap in the uploaded
    // indices.
    std::size_t corner = 0;
    for (std::uint64_t t = 0; t < mesh.triangles.count(); ++t) {
        if (mesh.triangles.at(t).index[0] == deleted) continue;
        for (int j = 0; j < 3; ++j, ++corner) {
            const unsigned c = mesh.triangles.at(t).index[j];
            const unsigned n = mesh.normalIndices.at(t).index[j];
            unsigned uv = mesh.textureIndices.at(t).index[j];
            // A missing index reads entry 0, so a corner without one shares its vertex with a
            // corner that names 0 explicitly.
            if (uv == deleted) uv = 0;
            // A repeated combination leaves the map unchanged; only its size is used afterwards.
            distinct.emplace(std::make_tuple(c, n, uv), static_cast<unsigned>(distinct.size()));
            ASSERT_LT(corner, set.uploadedIndices.size());
            const std::vector<float> built = vertexFloats(set, set.uploadedIndices[corner]);
            const Vector3<float>& p = mesh.coordinates.at(c);
            const Vector3<float>& normal = mesh.normals.at(n);
            const Vector2<float>& tex = mesh.textureCoordinates.at(uv);
            EXPECT_EQ(built, (std::vector<float>{p.x, p.y, p.z, normal.x, normal.y, normal.z, tex.x, tex.y}))
                << "corner " << corner;
        }
    }
    EXPECT_EQ(set.uploadedIndices.size(), corner);
    // A build that wrote one vertex per corner would pass the loop above and fail here, because
    // repeated combinations must share a vertex.
    EXPECT_EQ(set.vertexCount(), distinct.size());
    EXPECT_EQ(set.sourceCoordinateIndices.count(), distinct.size());
    EXPECT_EQ(set.sourceNormalIndices.count(), distinct.size());
}

TEST(cContextVertexArraySetTest, WithoutOwnIndexArraysTheDirectBuildRunsAndSkipsDeletedTriangles) {
    zemCore::cArray<Vector3<float>> coordinates;
    for (int i = 0; i < 4; ++i) coordinates.append({float(i), 0, 0});
    zemCore::cArray<Vector3<float>> normals;
    for (int i = 0; i < 4; ++i) normals.append({0, 0, 1});
    zemCore::cArray<zemMath::Color3<float>> colors;
    for (int i = 0; i < 4; ++i) colors.append({0.5f, 0.25f, float(i)});
    zemCore::cArray<cTriangleSimplex> triangles;
    triangles.append({0, 1, 2});
    // The deleted triangle sits in the middle, so the indices of the one after it have to close
    // up.
    triangles.append({deleted, 0, 0});
    triangles.append({1, 2, 3});
    sVertexAttributeArrays attributes;
    attributes.normals = &normals;
    attributes.colors = &colors;
    cFakeContext context(nullptr);
    cFakeVertexSet set(coordinates, false, 0, nullptr);

    set.buildDeindexed(context, coordinates, triangles, attributes);

    EXPECT_EQ(set.layoutCode(), cContextVertexArraySet::LNC);
    // Six corners remain, but the vertices stay one per coordinate and the triangle indices are
    // used unchanged.
    EXPECT_EQ(set.vertexCount(), 4u);
    EXPECT_EQ(set.uploadedIndices, (std::vector<unsigned>{0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(vertexFloats(set, 3), (std::vector<float>{3, 0, 0, 0, 0, 1, 0.5f, 0.25f, 3}));

    // Colours without normals are ignored.
    sVertexAttributeArrays colorOnly;
    colorOnly.colors = &colors;
    // The same set is built a second time, so its layout has to follow the new attributes and not
    // stay at LNC.
    set.buildDeindexed(context, coordinates, triangles, colorOnly);
    EXPECT_EQ(set.layoutCode(), cContextVertexArraySet::L);
}

TEST(cContextVertexArraySetTest, MismatchedCountsThrowTheirMessages) {
    zemCore::cArray<Vector3<float>> coordinates;
    coordinates.append({0, 0, 0});
    coordinates.append({1, 0, 0});
    zemCore::cArray<Vector3<float>> oneNormal;
    oneNormal.append({0, 0, 1});
    zemCore::cArray<cTriangleSimplex> triangles, twoIndexTriangles;
    triangles.append({0, 1, 1});
    twoIndexTriangles.append({0, 0, 0});
    twoIndexTriangles.append({0, 0, 0});
    cFakeContext context(nullptr);
    cFakeVertexSet set(coordinates, false, 0, nullptr);

    struct sCase {
        sVertexAttributeArrays attributes;
        const char* message;
    };
    sVertexAttributeArrays shortNormals;
    shortNormals.normals = &oneNormal;
    sVertexAttributeArrays wrongIndexSize;
    // One normal for two vertices would also break the count rule, but with an index array present
    // the size of that array is what gets reported: two rows against one triangle.
    wrongIndexSize.normals = &oneNormal;
    wrongIndexSize.normalIndices = &twoIndexTriangles;
    const sCase cases[] = {
        {shortNormals, "Count of normals must equal vertex count."},
        {wrongIndexSize, "The size of the normals index array differs from the vertex coordinate index array."},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            set.buildDeindexed(context, coordinates, triangles, c.attributes);
            // Reached only when the build accepts bad input. It records a failure without leaving
            // the loop, so the other case still runs.
            ADD_FAILURE() << "no throw";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(std::string(e.message.utf8()), c.message);
        }
    }
}

TEST(cTriangleHashMapTest, KeyModesNormaliseAndDuplicatesAreRefused) {
    ulkGeometry::cTriangleHashMap<unsigned> ordered(300);
    std::uint32_t bin = 0;
    std::uint32_t position = 0;
    // The failed search is needed for its side effect: it fills bin, which the insert then takes.
    EXPECT_FALSE(ordered.find({3, 1, 2}, bin, position));
    ordered.insert(bin, {3, 1, 2}, 7);
    // The same key again must be ignored: the count stays 1 and the first value, 7, survives.
    ordered.insert(bin, {3, 1, 2}, 8);
    EXPECT_EQ(ordered.count, 1u);
    ASSERT_TRUE(ordered.find({3, 1, 2}, bin, position));
    EXPECT_EQ(ordered.valueAt(bin, position), 7u);
    // In this map's default mode the order of the corners is part of the key.
    EXPECT_FALSE(ordered.find({1, 2, 3}, bin, position));

    ulkGeometry::cSimplexHashMap<unsigned, 2> unordered(300);
    // Called only to fill bin; the result does not matter.
    unordered.find({3, 1, 2}, bin, position);
    unordered.insert(bin, {3, 1, 2}, 5);
    // This map's default mode ignores order, so all arrangements of 1, 2 and 3 are one key.
    EXPECT_TRUE(unordered.find({2, 3, 1}, bin, position));

    ulkGeometry::cSimplexHashMap<unsigned, 2> oriented(300);
    // Set before the first search, so that storing and finding use the same mode.
    oriented.keyMode = 2;
    oriented.find({3, 1, 2}, bin, position);
    oriented.insert(bin, {3, 1, 2}, 5);
    EXPECT_TRUE(oriented.find({2, 3, 1}, bin, position));   // same cyclic order
    EXPECT_FALSE(oriented.find({2, 1, 3}, bin, position));  // reversed
}

}  // namespace

namespace {

TEST(cContextIndexedTriangleArraysTest, BuildsOnceThenUpdatesOnlyInItsUpdateModes) {
    using namespace renderTest;
    Log log;
    auto node = cIndexedTriangleSet::create("set");
    node->coordIndex.append({0, 1, 2});
    zemCore::cArray<zemMath::Vector3<float>> coordinates;
    for (int i = 0; i < 3; ++i) coordinates.append({float(i), 0, 0});
    int made = 0;
    // The lambda holds made and log by reference; both are declared before arrays and so outlive
    // it.
    cContextIndexedTriangleArrays arrays(node, [&](int keep) {
        ++made;
        EXPECT_EQ(keep, 0);
        return std::make_unique<cFakeVertexSet>(zemCore::cArray<zemMath::Vector3<float>>(), false, 0, &log);
    });
    cFakeContext context(nullptr);

    arrays.update(context, coordinates, {});
    // The second update must reuse the set: the factory has run once, and indexCount stays at the
    // 3 indices of one triangle.
    arrays.update(context, coordinates, {});
    ASSERT_NE(arrays.vertexArraySet(), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(arrays.vertexArraySet()->indexCount(), 3u);

    arrays.release(6);
    EXPECT_NE(arrays.vertexArraySet(), nullptr);  // kept; only the device buffers go
    // Compares the whole log, so the two updates must not have written a line to it.
    EXPECT_EQ(log, std::vector<std::string>{"set release 6"});
    node.reset();
    arrays.update(context, coordinates, {});  // the node is gone: nothing
    EXPECT_EQ(made, 1);
}

}  // namespace
