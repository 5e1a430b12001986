/*
 * Checks that a mesh collection describes at most ten of its meshes, and that context object calls
 * on it reach those meshes. The meshes sit in a list of their own, so child counts and searches by
 * type do not see them. Both tests get their collections from collectionOf and vary only the
 * number of meshes, the render limit or the context objects.
 */
#include "scene/nodes/cStateInvariantMeshCollection.h"

#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sceneTest::cRecordingContextObject;
using zemCore::cString;
using zemGraphics::cCylindricalSplineNode;
using zemGraphics::cNode;
using zemGraphics::cStateInvariantMeshCollection;
using zemGraphics::NodeType;

std::shared_ptr<cStateInvariantMeshCollection> collectionOf(int meshes) {
    auto collection = cStateInvariantMeshCollection::create();
    for (int i = 0; i < meshes; ++i) {
        auto mesh = cCylindricalSplineNode::create(nullptr);
        // The index goes into verticesPerLoop, so no two meshes of a collection hold the same
        // value there.
        mesh->verticesPerLoop = i;
        collection->meshes().append(mesh);
    }
    return collection;
}

TEST(cStateInvariantMeshCollectionTest, DescribesAtMostTenMeshes) {
    // Ten is the last count printed without a note. With 12 meshes the count line still gives the
    // full 12, but only meshes 0 to 9 follow.
    const struct {
        int meshes;
        std::string countLine;
        int described;
    } cases[] = {
        {0, "  mesh count: 0\n", 0},
        {10, "  mesh count: 10\n", 10},
        {12, "  mesh count: 12 (showing 10)\n", 10},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.meshes);
        const auto collection = collectionOf(row.meshes);
        EXPECT_EQ(collection->nodeType(), NodeType::StateInvariantMeshCollection);
        EXPECT_TRUE(collection->name().isEmpty());
        EXPECT_EQ(collection->childCount(), 0u) << "the meshes are not children";

        std::string expected = row.countLine;
        for (int i = 0; i < row.described; ++i)
            expected += collection->meshes().at(static_cast<std::uint64_t>(i))->describe("\t", cString("\n")).toStdString() +
                        "\n";
        // The whole text is compared, so an eleventh mesh or a missing line break after the last
        // one would fail here.
        EXPECT_EQ(collection->describe("", cString("\n")).toStdString(), expected);
    }
    const auto limited = collectionOf(1);
    limited->triangleRenderLimit = 7;
    // Searching backwards from position 0 can match only at the start, so this tests the opening
    // lines and ignores the mesh text after them.
    EXPECT_EQ(limited->describe("", cString("\n")).toStdString().rfind("  triangleRenderLimit:  7ms\n  mesh count: 1\n", 0),
              0u);
}

TEST(cStateInvariantMeshCollectionTest, MeshesShareTheContextObjectCalls) {
    std::vector<std::string> log;
    const auto collection = collectionOf(3);
    EXPECT_FALSE(collection->hasContextObjects());
    EXPECT_EQ(collection->findNodeByType(NodeType::CylindricalSpline, true), nullptr) << "not found as children";

    // The last mesh gets the first context object, so a check that stopped at mesh 0 would miss
    // it.
    collection->meshes().at(2)->setContextObject(std::make_shared<cRecordingContextObject>("mesh2", log));
    EXPECT_TRUE(collection->hasContextObjects()) << "a mesh's mirror alone";
    collection->meshes().at(0)->setContextObject(std::make_shared<cRecordingContextObject>("mesh0", log));
    collection->setContextObject(std::make_shared<cRecordingContextObject>("collection", log));

    collection->releaseContextObjects(2);
    // Meshes release in list order and the collection last, although the objects were set as
    // mesh2, mesh0, collection. Mesh 1 has none and leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"mesh0:2", "mesh2:2", "collection:2"}));
    EXPECT_FALSE(collection->hasContextObjects());
}

}  // namespace
