/*
 * Builds render objects for triangle mesh, vertex spline and cylindrical spline nodes and checks
 * what they send to a fake device. The tests call cContextMeshBase::make with a factory that hands
 * out recording vertex sets, then update, and read either the shared log of calls or the bytes and
 * indices the set received. The usual pattern is to update, change the source, clear the log,
 * update again and compare the new lines. The mesh tests also follow the attributes that a static
 * build takes out of the source mesh and that release writes back.
 */
#include "render/cContextCylindricalSpline.h"
#include "render/cContextTriangleMesh.h"
#include "render/cContextVertexSpline.h"

#include "core/cExceptionBase.h"
#include "core/math/cHermiteSpline.h"
#include "geometry/cCylindricalSpline.h"
#include "geometry/cTriangleMesh.h"
#include "render/tests/RecordingDevice.h"
#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/nodes/cVertexSpline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <tuple>

namespace {

using namespace renderTest;
using namespace zemGraphics;
using ulkGeometry::cTriangleSimplex;
using zemMath::Vector2;
using zemMath::Vector3;

// A fake set that also records the in-place updates and the rebuilds.
class cUpdatingSet : public cFakeVertexSet {
public:
    // keepSourceData belongs to the base, so it is assigned in the body and not in the initialiser
    // list. The revision test reads it back to see what the factory was given.
    cUpdatingSet(int keep, Log* log) : cFakeVertexSet({}, false, 0, log), mLog(log) { keepSourceData = keep; }
    void updateAttributes(cContext3D&, const zemCore::cArray<Vector3<float>>&, const sVertexAttributeArrays&) override {
        mLog->push_back("updateAttributes");
    }
    void updateCoordinates(cContext3D&, const zemCore::cArray<Vector3<float>>& coordinates, bool) override {
        mLog->push_back("updateCoordinates " + std::to_string(coordinates.count()));
    }
    // Goes on to the base after logging, since tests read uploadedIndices from a built set.
    // updateIndexBuffer below only logs, so after an in-place update uploadedIndices does not show
    // the new list; a test that wants it has to build a fresh set.
    void createIndexBuffer(cContext3D& context, const unsigned* indices, unsigned count) override {
        mLog->push_back("createIndexBuffer " + std::to_string(count));
        cFakeVertexSet::createIndexBuffer(context, indices, count);
    }
    void updateIndexBuffer(cContext3D&, const unsigned*, unsigned count, bool) override {
        mLog->push_back("updateIndexBuffer " + std::to_string(count));
    }

private:
    // Not owned. The overrides write through it unchecked, so the log has to outlive the set.
    Log* mLog;
};

// Members are destroyed in reverse order, so the log, declared first, outlives the context and the
// factory that point at it. The factory captures this, which means a fixture must stay where it
// was made and not be copied or moved. Tests declare the fixture before their context meshes, so
// releases logged on destruction still find the log alive.
struct sFixture {
    Log log;
    cFakeContext context{&log};
    std::shared_ptr<cRenderOption> option = cRenderOption::create();
    cContextMeshBase::SetFactory factory = [this](int keep) { return std::make_unique<cUpdatingSet>(keep, &log); };
};

// Two quads sharing an edge, one deleted triangle, and normals split along
// the shared edge, so that de-indexing has to both merge and split corners.
std::shared_ptr<ulkGeometry::cTriangleMesh> splitMesh() {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    // x is the outer loop, so the vertex at (x, y) gets number 2 * x + y: (1, 0) is 2 and (1, 1)
    // is 3, the two ends of the shared edge.
    for (float x : {0.f, 1.f, 2.f})
        for (float y : {0.f, 1.f}) mesh->vertices().append({x, y, 0});
    mesh->triangles().append({0, 2, 1});
    mesh->triangles().append({1, 2, 3});
    // The deleted triangle keeps its slot, so arrays that run per triangle need an entry for it as
    // well. Four of the five slots are live, which gives 4 * 3 = 12 corners.
    mesh->triangles().append({deleted, 0, 0});
    mesh->triangles().append({2, 4, 3});
    mesh->triangles().append({3, 4, 5});
    mesh->normals().append({0, 0, 1});
    mesh->normals().append({0, 1, 0});
    // One index triple per triangle slot. The first quad uses normal 0 and the second normal 1, so
    // vertices 2 and 3 occur with both. Each quad has 4 distinct corners, and the 12 live corners
    // come down to 8 vertices.
    mesh->normalIndices().append({0, 0, 0});
    mesh->normalIndices().append({0, 0, 0});
    mesh->normalIndices().append({0, 0, 0});
    mesh->normalIndices().append({1, 1, 1});
    mesh->normalIndices().append({1, 1, 1});
    // Texture coordinates go by vertex number and have no index array of their own. The differing
    // u values expose a corner that picked up the wrong vertex.
    for (int i = 0; i < 6; ++i) mesh->textureCoordinates().append({0.1f * static_cast<float>(i), 0.5f});
    // One tangent per vertex. Their presence selects the LNTT layout; tests that want LNT clear
    // them.
    mesh->tangents().resize(6, true);
    return mesh;
}

// updateMode is set before make sees the node. By the revision test, modes 0 and 1 ignore later
// mesh revisions, while 2, 3 and -1 follow them.
std::shared_ptr<cTriangleMeshNode> meshNode(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh, int updateMode) {
    auto node = std::make_shared<cTriangleMeshNode>(mesh, cTexture::create(), cTexture::create(), "mesh");
    node->updateMode = updateMode;
    return node;
}

TEST(cContextMeshTest, MakeBuildsByTypeReusesTheMeshAndChecksTheTypeOfWhatIsAttached) {
    sFixture f;
    auto node = meshNode(splitMesh(), 0);
    std::shared_ptr<cContextMeshBase> mesh = cContextMeshBase::make(node, f.factory);
    EXPECT_NE(std::dynamic_pointer_cast<cContextTriangleMesh>(mesh), nullptr);
    // make attaches its result to the node, so a second call has to return the very same object
    // and not build a new one.
    EXPECT_EQ(cContextMeshBase::make(node, f.factory), mesh);

    auto spline = std::make_shared<zemMath::cHermiteSpline<Vector3<float>>>();
    EXPECT_NE(std::dynamic_pointer_cast<cContextVertexSpline>(
                  cContextMeshBase::make(cVertexSpline::create(spline, "curve"), f.factory)),
              nullptr);

    // Caught by hand because the message is checked too. FAIL returns from the test, so getting
    // there cannot pass for the expected exception.
    try {
        cContextMeshBase::make(cRenderOption::create(), f.factory);
        FAIL();
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(std::string(e.message.utf8()), "cContextMeshBase::make failed for node type 19.");
    }
    // A node whose context object is of another kind is refused, not misused.
    auto other = meshNode(splitMesh(), 0);
    other->setContextObject(std::make_shared<cFakeVertexSet>(zemCore::cArray<Vector3<float>>(), false, 0, nullptr));
    EXPECT_THROW(cContextMeshBase::make(other, f.factory), zemCore::cExceptionBase);
}

TEST(cContextMeshTest, RevisionChangesRebuildOrKeepByUpdateMode) {
    enum Change { None, Vertex, Triangle, Both };
    struct sCase {
        int updateMode;
        Change change;
        const char* expected;  // the log of the second update
        // What the set must have been given at the first build: 0 in modes 0 and 1, 2 in the other
        // modes listed.
        int keepSourceData;
    };
    // Modes 0 and 1 let both revisions pass unseen. In the others a vertex change sends the
    // attributes again, and a triangle change creates the index buffer anew with the 12 corners of
    // the four live triangles. When both change, the rebuild covers the vertices as well, so no
    // updateAttributes follows it.
    const sCase cases[] = {
        {0, None, "", 0},           {0, Vertex, "", 0},          {0, Triangle, "", 0},
        {1, Vertex, "", 0},         {1, Triangle, "", 0},        {2, None, "", 2},
        {2, Vertex, "updateAttributes", 2}, {2, Triangle, "createIndexBuffer 12", 2},
        {2, Both, "createIndexBuffer 12", 2}, {3, Vertex, "updateAttributes", 2},
        {-1, Triangle, "createIndexBuffer 12", 2},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.updateMode << " change " << c.change);
        sFixture f;
        auto mesh = splitMesh();
        mesh->advanceVertexRevision();  // the context mesh starts from the mesh's revisions
        auto node = meshNode(mesh, c.updateMode);
        auto context = cContextMeshBase::make(node, f.factory);
        context->update(f.context, *f.option);
        ASSERT_NE(context->vertexArraySet(), nullptr);
        EXPECT_EQ(context->vertexArraySet()->keepSourceData, c.keepSourceData);
        // Kept as an address to compare with later: changes must be applied to the same set
        // object, not to a replacement.
        cContextVertexArraySet* first = context->vertexArraySet();
        if (c.change == Vertex || c.change == Both) mesh->advanceVertexRevision();
        if (c.change == Triangle || c.change == Both) mesh->advanceTriangleRevision();
        f.log.clear();
        context->update(f.context, *f.option);
        // Joined into one string so that an extra call shows up too: two calls give "a; b", which
        // matches no row. Release lines for all contexts are left out of the comparison.
        std::string joined;
        for (const std::string& line : f.log)
            if (line != "set release -1") joined += (joined.empty() ? "" : "; ") + line;
        EXPECT_EQ(joined, c.expected);
        EXPECT_EQ(context->vertexArraySet(), first);
        // Brought up to date once: a further update changes nothing.
        f.log.clear();
        context->update(f.context, *f.option);
        EXPECT_TRUE(f.log.empty());
    }
}

// The layout picked at the first build has to survive a rebuild caused by a triangle change. It is
// checked once for normals with colours and once for normals with texture coordinates and
// tangents.
TEST(cContextMeshTest, DynamicRebuildAfterATriangleChangeKeepsTangentsAndColours) {
    sFixture f;
    auto mesh = splitMesh();
    mesh->normalIndices() = {};
    mesh->normals().resize(6, true);
    mesh->textureCoordinates() = {};
    mesh->tangents() = {};
    mesh->colors().resize(6, true);
    // Makes seven normals for six vertices, so they can no longer be read as one per vertex.
    mesh->normals().append({0, 0, 1});
    mesh->normalIndices().resize(5, true);  // split normals keep the de-indexing path
    auto node = meshNode(mesh, 2);
    auto context = cContextMeshBase::make(node, f.factory);
    context->update(f.context, *f.option);
    EXPECT_EQ(context->vertexArraySet()->layoutCode(), cContextVertexArraySet::LNC);
    mesh->advanceTriangleRevision();
    context->update(f.context, *f.option);
    EXPECT_EQ(context->vertexArraySet()->layoutCode(), cContextVertexArraySet::LNC);

    auto textured = splitMesh();
    auto texturedNode = meshNode(textured, 2);
    auto texturedContext = cContextMeshBase::make(texturedNode, f.factory);
    texturedContext->update(f.context, *f.option);
    EXPECT_EQ(texturedContext->vertexArraySet()->layoutCode(), cContextVertexArraySet::LNTT);
    textured->advanceTriangleRevision();
    texturedContext->update(f.context, *f.option);
    EXPECT_EQ(texturedContext->vertexArraySet()->layoutCode(), cContextVertexArraySet::LNTT);
}

TEST(cContextMeshTest, DeindexingAMeshMatchesABruteForceExpansion) {
    sFixture f;
    auto mesh = splitMesh();
    // Without tangents a vertex is position, normal and texture coordinate: 3 + 3 + 2 floats, the
    // 32 bytes copied below.
    mesh->tangents() = {};
    auto node = meshNode(mesh, 0);
    auto context = cContextMeshBase::make(node, f.factory);
    context->update(f.context, *f.option);
    // The downcast is unchecked. It holds because the fixture's factory makes only cUpdatingSet,
    // which derives from cFakeVertexSet.
    const auto& set = static_cast<const cFakeVertexSet&>(*context->vertexArraySet());
    ASSERT_EQ(set.layoutCode(), cContextVertexArraySet::LNT);

    // The reference is built the slow way: one full vertex per live corner, in triangle order and
    // with no sharing. The comparison goes corner by corner, so it also demands that this small
    // mesh is drawn in its own order; the larger grid further down is compared after sorting.
    std::vector<std::vector<float>> expected;
    std::set<std::tuple<unsigned, unsigned, unsigned>> distinct;
    for (std::uint64_t t = 0; t < mesh->triangles().count(); ++t) {
        const cTriangleSimplex& triangle = mesh->triangles().at(t);
        if (triangle.index[0] == deleted) continue;
        for (int k = 0; k < 3; ++k) {
            // Normals are looked up by triangle slot t, which counts the deleted one. Counting
            // live triangles only would pair the second quad with the wrong triples.
            const unsigned c = triangle.index[k], n = mesh->normalIndices().at(t).index[k];
            const Vector3<float> p = mesh->vertices().at(c), nv = mesh->normals().at(n);
            const Vector2<float> uv = mesh->textureCoordinates().at(c);
            expected.push_back({p.x, p.y, p.z, nv.x, nv.y, nv.z, uv.x, uv.y});
            // The key under which corners may be merged: vertex, normal and texture coordinate.
            // The last equals the first because texture coordinates go by vertex. Vertex 2 enters
            // as (2, 0, 2) and as (2, 1, 2), and the set ends up with 8 keys.
            distinct.insert({c, n, c});
        }
    }
    ASSERT_EQ(set.uploadedIndices.size(), expected.size());
    EXPECT_EQ(set.vertexCount(), distinct.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        std::vector<float> vertex(8);
        // The index is widened before it is multiplied by the stride, and memcpy reads the floats
        // out of the byte buffer without relying on alignment.
        std::memcpy(vertex.data(), set.uploadedVertices.data() + std::size_t(set.uploadedIndices[i]) * set.stride, 32);
        EXPECT_EQ(vertex, expected[i]) << "corner " << i;
    }
}

TEST(cContextMeshTest, StaticMeshGivesBackItsSourceNormalsAndDrawsByRenderMode) {
    sFixture f;
    auto mesh = splitMesh();
    auto node = meshNode(mesh, 1);
    auto context = cContextMeshBase::make(node, f.factory);
    context->update(f.context, *f.option);
    // After a static build the normals and texture coordinates live only in the vertex set; the
    // source arrays have been emptied.
    EXPECT_EQ(mesh->normals().count(), 0u);
    EXPECT_EQ(mesh->textureCoordinates().count(), 0u);
    EXPECT_EQ(context->primitiveCount(), 5u);

    f.log.clear();
    // LinePoints takes two draws, the indexed one and then one without indices that runs over the
    // set's vertices. Points keeps only the second, so its count is the number of merged vertices
    // and not of corners.
    f.option->renderMode = RenderMode::LinePoints;
    context->draw(f.context, *f.option);
    const unsigned vertices = context->vertexArraySet()->vertexCount();
    EXPECT_EQ(f.log, (Log{"draw 3 indexed 15 0", "draw 0 " + std::to_string(vertices) + " 0"}));
    f.log.clear();
    f.option->renderMode = RenderMode::Points;
    context->draw(f.context, *f.option);
    EXPECT_EQ(f.log, (Log{"draw 0 " + std::to_string(vertices) + " 0"}));
}

// Per drawn corner, the bytes of the vertex it uses.
std::vector<std::vector<std::uint8_t>> cornerBytes(const cFakeVertexSet& set) {
    std::vector<std::vector<std::uint8_t>> corners;
    // Following the indices makes two sets comparable even when they number their vertices
    // differently.
    for (unsigned index : set.uploadedIndices) {
        const auto* vertex = set.uploadedVertices.data() + std::size_t(index) * set.stride;
        corners.emplace_back(vertex, vertex + set.stride);
    }
    return corners;
}

TEST(cContextMeshTest, StaticMeshRebuiltAfterReleaseDrawsTheSameCorners) {
    struct sCase {
        const char* name;
        bool normals;
        bool textured;
        bool tangents;
        unsigned layout;
    };
    // The rows differ in which arrays are cleared before the build, and the layout must follow
    // from what is left.
    const sCase cases[] = {{"LNTT", true, true, true, cContextVertexArraySet::LNTT},
                           {"LNT", true, true, false, cContextVertexArraySet::LNT},
                           {"LN", true, false, false, cContextVertexArraySet::LN},
                           {"LT", false, true, false, cContextVertexArraySet::LT}};
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        sFixture f;
        auto mesh = splitMesh();
        // Normals and their indices go together, or the triples would point into an empty array.
        if (!c.normals) {
            mesh->normals() = {};
            mesh->normalIndices() = {};
        }
        if (!c.textured) mesh->textureCoordinates() = {};
        if (!c.tangents) mesh->tangents() = {};
        auto node = meshNode(mesh, 1);
        auto context = cContextMeshBase::make(node, f.factory);
        context->update(f.context, *f.option);
        const auto& first = static_cast<const cFakeVertexSet&>(*context->vertexArraySet());
        ASSERT_EQ(first.layoutCode(), c.layout);
        // Copied before the release below, which drops the set. The reference named first must not
        // be used after that.
        const auto firstCorners = cornerBytes(first);
        const unsigned firstVertices = first.vertexCount();

        context->release(0);
        // Release writes back one entry per device vertex, not the arrays the mesh began with:
        // splitMesh had 2 normals and 6 texture coordinates, and now both counts equal the vertex
        // count. A row without an attribute must not gain one.
        EXPECT_EQ(mesh->normals().count(), c.normals ? firstVertices : 0u);
        EXPECT_EQ(mesh->textureCoordinates().count(), c.textured ? firstVertices : 0u);
        // This build reads the arrays just given back, so equal corners show that nothing was lost
        // on the way there and back.
        context->update(f.context, *f.option);
        const auto& second = static_cast<const cFakeVertexSet&>(*context->vertexArraySet());
        EXPECT_EQ(second.layoutCode(), c.layout);
        EXPECT_EQ(second.vertexCount(), firstVertices);
        EXPECT_EQ(cornerBytes(second), firstCorners);
        // The device copy is again the only one.
        EXPECT_EQ(mesh->normals().count(), 0u);
        EXPECT_EQ(mesh->textureCoordinates().count(), 0u);
    }
}

// A grid of 2 x 24 x 24 triangles in a shuffled order, one deleted, each
// triangle with a normal of its own and texture coordinates per vertex.
std::shared_ptr<ulkGeometry::cTriangleMesh> shuffledFacetedGrid() {
    // 24 cells a side need 25 vertices a side, so the grid holds 625 vertices and 1152 triangle
    // slots.
    constexpr std::uint32_t cells = 24;
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    for (std::uint32_t y = 0; y <= cells; ++y)
        for (std::uint32_t x = 0; x <= cells; ++x) {
            mesh->vertices().append({static_cast<float>(x), static_cast<float>(y), 0});
            mesh->textureCoordinates().append({static_cast<float>(x) / cells, static_cast<float>(y) / cells});
        }
    std::vector<cTriangleSimplex> triangles;
    for (std::uint32_t y = 0; y < cells; ++y)
        for (std::uint32_t x = 0; x < cells; ++x) {
            // Rows are cells + 1 = 25 vertices long. For x = 2 and y = 1 the corner is 27, and the
            // two triangles are 27, 28, 52 and 28, 53, 52.
            const std::uint32_t corner = y * (cells + 1) + x;
            triangles.push_back({corner, corner + 1, corner + cells + 1});
            triangles.push_back({corner + 1, corner + cells + 2, corner + cells + 1});
        }
    // The fixed seed makes repeated calls return the same mesh, which the tests rely on when they
    // compare one grid with another. Deleting after the shuffle keeps the gap at slot 17.
    std::shuffle(triangles.begin(), triangles.end(), std::mt19937(11));
    triangles[17] = {deleted, 0, 0};
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        mesh->triangles().append(triangles[t]);
        // x grows with t, so a normal identifies its triangle, and corners of different triangles
        // cannot be merged. The deleted slot gets a normal and a triple too, which keeps the
        // arrays parallel.
        mesh->normals().append({0.001f * static_cast<float>(t), 1, 0});
        mesh->normalIndices().append({t, t, t});
    }
    return mesh;
}

// The triangles a set draws, each as the bytes of its three corners.
std::vector<std::vector<std::uint8_t>> drawnTriangles(const cFakeVertexSet& set) {
    std::vector<std::vector<std::uint8_t>> triangles;
    const auto corners = cornerBytes(set);
    // Corners are joined in drawing order, so two triangles are equal only if they also start at
    // the same corner. The bound i + 2 leaves out an incomplete group at the end.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
        triangles.emplace_back(corners[i]);
        for (int k = 1; k < 3; ++k)
            triangles.back().insert(triangles.back().end(), corners[i + k].begin(), corners[i + k].end());
    }
    return triangles;
}

TEST(cContextMeshTest, StaticMeshDrawsItsTrianglesInAnotherOrderAndGivesTheirNormalsBack) {
    sFixture f;
    // The dynamic build draws the triangles in the mesh's order.
    auto listed = meshNode(shuffledFacetedGrid(), 2);
    auto listedContext = cContextMeshBase::make(listed, f.factory);
    listedContext->update(f.context, *f.option);
    auto listedTriangles = drawnTriangles(static_cast<const cFakeVertexSet&>(*listedContext->vertexArraySet()));

    auto mesh = shuffledFacetedGrid();
    // A reference of its own is needed because the static build empties the normals of the mesh it
    // is given.
    const auto original = shuffledFacetedGrid();
    auto node = meshNode(mesh, 1);
    auto context = cContextMeshBase::make(node, f.factory);
    context->update(f.context, *f.option);
    auto staticTriangles = drawnTriangles(static_cast<const cFakeVertexSet&>(*context->vertexArraySet()));
    // Different as sequences but equal once sorted: the static build may change the order of the
    // triangles, yet must not lose, double or alter one.
    EXPECT_NE(staticTriangles, listedTriangles);
    std::sort(listedTriangles.begin(), listedTriangles.end());
    std::sort(staticTriangles.begin(), staticTriangles.end());
    EXPECT_EQ(staticTriangles, listedTriangles);

    // Every corner of every triangle gets its own normal back.
    context->release(0);
    // The indices come back per slot of the source mesh, the deleted one included, although the
    // device drew in another order.
    ASSERT_EQ(mesh->normalIndices().count(), original->triangles().count());
    for (std::uint64_t t = 0; t < original->triangles().count(); ++t) {
        if (original->triangles().at(t).isDeleted()) continue;
        for (int k = 0; k < 3; ++k) {
            const Vector3<float> expected = original->normals().at(original->normalIndices().at(t).index[k]);
            EXPECT_EQ(mesh->normals().at(mesh->normalIndices().at(t).index[k]), expected) << t << " " << k;
            // The original finds texture coordinates by vertex. After the release they are stored
            // per device vertex and so are reached through an index array of their own.
            const Vector2<float> uv = original->textureCoordinates().at(original->triangles().at(t).index[k]);
            EXPECT_EQ(mesh->textureCoordinates().at(mesh->textureCoordinateIndices().at(t).index[k]), uv)
                << t << " " << k;
        }
    }
}

TEST(cContextMeshTest, StaticMeshTakesTheOrderItsMakerPreparedAndDrawsWhatItWouldHaveMade) {
    sFixture f;
    // Returns copied bytes, so the node and its context object may die at the end of each call.
    const auto draw = [&f](const std::shared_ptr<ulkGeometry::cTriangleMesh>& mesh) {
        const auto node = meshNode(mesh, 0);
        auto context = cContextMeshBase::make(node, f.factory);
        context->update(f.context, *f.option);
        return drawnTriangles(static_cast<const cFakeVertexSet&>(*context->vertexArraySet()));
    };
    const auto ordered = shuffledFacetedGrid();
    const auto made = draw(ordered);
    const auto prepared = shuffledFacetedGrid();
    prepared->prepareVertexCacheOrder();
    // Compared without sorting: the prepared order must give the same sequence as the one the
    // build works out itself.
    EXPECT_EQ(draw(prepared), made);
    EXPECT_FALSE(prepared->takeVertexCacheOrder()) << "the build took it";
}

TEST(cContextMeshTest, ReleaseLeavesTheMeshAloneWhenTheDeviceCopyDoesNotFitIt) {
    sFixture f;
    auto mesh = splitMesh();
    auto node = meshNode(mesh, 1);
    auto context = cContextMeshBase::make(node, f.factory);
    context->update(f.context, *f.option);
    // Triangles changed behind a static node: the device's corners no longer
    // match them, and attributes indexed by them would draw another picture.
    mesh->triangles().append({0, 1, 2});
    context->release(0);
    // In the rebuild test release fills these arrays again. Here they stay empty, while the set is
    // dropped all the same.
    EXPECT_EQ(mesh->normals().count(), 0u);
    EXPECT_EQ(mesh->textureCoordinates().count(), 0u);
    EXPECT_EQ(context->vertexArraySet(), nullptr);
}

TEST(cContextMeshTest, VertexSplineSamplesTheCurveAndFollowsCountAndSignature) {
    sFixture f;
    auto spline = std::make_shared<zemMath::cHermiteSpline<Vector3<float>>>();
    spline->appendControlPoint({0, 0, 0}, {1, 0, 0});
    auto node = cVertexSpline::create(spline, "curve");
    node->pointsPerSegment = 4;
    auto context = cContextMeshBase::make(node, f.factory);

    context->update(f.context, *f.option);
    context->draw(f.context, *f.option);
    // One control point: one segment-free point, drawn as a point.
    EXPECT_EQ(context->primitiveCount(), 1u);
    EXPECT_EQ(f.log.back(), "draw 0 1 0");

    spline->appendControlPoint({1, 0, 0}, {1, 0, 0});
    spline->appendControlPoint({2, 0, 0}, {1, 0, 0});
    f.log.clear();
    context->update(f.context, *f.option);
    // 3 control points + 2 segments x 4 points + the end point.
    EXPECT_EQ(context->primitiveCount(), 12u);
    // Of the 12 points the first 3 are control points, which are not part of the line, so the
    // index list has 12 - 3 = 9 entries. Growing from 1 point to 12 is done on the existing set.
    EXPECT_EQ(f.log, (Log{"updateCoordinates 12", "updateIndexBuffer 9"}));
    f.log.clear();
    context->draw(f.context, *f.option);
    EXPECT_EQ(f.log, (Log{"draw 2 indexed 9 0"}));

    f.log.clear();
    context->update(f.context, *f.option);
    EXPECT_TRUE(f.log.empty());
    // Moving a control point changes the curve's signature but no count, so only coordinates are
    // sent and the indices stay.
    spline->setControlPoint(2, {3, 0, 0});
    context->update(f.context, *f.option);
    EXPECT_EQ(f.log, (Log{"updateCoordinates 12"}));

    // A fresh build lists the curve's vertices only.
    sFixture g;
    // Goes through a new set, as the fake's updateIndexBuffer does not keep the indices it is
    // given.
    auto copy = cVertexSpline::create(spline, "copy");
    auto fresh = cContextMeshBase::make(copy, g.factory);
    fresh->update(g.context, *g.option);
    const auto& set = static_cast<const cFakeVertexSet&>(*fresh->vertexArraySet());
    // This node keeps the default pointsPerSegment, which the expected count takes as 10: 2 * 10 +
    // 1 = 21 curve points. They follow the 3 control points and so have numbers 3 to 23.
    ASSERT_EQ(set.uploadedIndices.size(), 3u + 2u * 10u + 1u - 3u);
    EXPECT_EQ(set.uploadedIndices.front(), 3u);
    EXPECT_EQ(set.uploadedIndices.back(), 23u);
}

TEST(cContextMeshTest, CylindricalSplineRebuildsIndicesOnNewCountsAndValuesOnNewSignature) {
    sFixture f;
    auto spline = std::make_shared<ulkGeometry::cCylindricalSpline>();
    auto node = cCylindricalSplineNode::create(spline);
    auto context = cContextMeshBase::make(node, f.factory);
    // Has to pass before the unchecked cast in the next line.
    ASSERT_NE(std::dynamic_pointer_cast<cContextCylindricalSpline>(context), nullptr);
    auto& tube = static_cast<cContextCylindricalSpline&>(*context);

    // No segments: the single degenerate triangle.
    context->update(f.context, *f.option);
    EXPECT_EQ(tube.builtTriangleCount, 1u);
    EXPECT_EQ(static_cast<const cFakeVertexSet&>(*context->vertexArraySet()).uploadedIndices,
              (std::vector<unsigned>{0, 0, 0}));

    for (float x : {0.f, 1.f, 2.f, 3.f}) spline->appendControlPoint({{x, 0, 0}, 0.5f});
    // These two settings and the arguments 2 and 4 of tubeCounts below have to agree, or the
    // expected count describes another tube.
    node->segmentsPerControlPoint = 2;
    node->verticesPerLoop = 4;
    const ulkGeometry::sTubeCounts counts = ulkGeometry::cCylindricalSpline::tubeCounts(
        static_cast<std::uint32_t>(spline->segmentCount() * 2), 4, spline->startCapStyle(), spline->endCapStyle());
    f.log.clear();
    context->update(f.context, *f.option);
    // New counts send the index list first, three entries per triangle, and then the attributes.
    EXPECT_EQ(f.log, (Log{"updateIndexBuffer " + std::to_string(3 * counts.triangleCount), "updateAttributes"}));
    EXPECT_EQ(tube.builtTriangleCount, counts.triangleCount);

    f.log.clear();
    context->update(f.context, *f.option);
    EXPECT_TRUE(f.log.empty());
    // Moves a point and leaves the number of segments alone, so only the attributes go out again.
    spline->setControlPoint(1, {{1, 1, 0}, 0.5f});
    context->update(f.context, *f.option);
    EXPECT_EQ(f.log, (Log{"updateAttributes"}));

    f.log.clear();
    context->draw(f.context, *f.option);
    EXPECT_EQ(f.log, (Log{"draw 3 indexed " + std::to_string(3 * counts.triangleCount) + " 0"}));
}

}  // namespace
