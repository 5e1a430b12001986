/*
 * Checks that the nodes carrying vertex data report how many entries they hold, and that they
 * start empty. dumpCases builds one filled node per row with its expected text and pairs, and
 * DumpTheirCounts runs through them. Expected pairs are put together from the base class's own
 * answer, so the tests don't depend on what the base pairs are.
 */
#include "scene/nodes/cIndexedTriangleSet.h"
#include "scene/nodes/cNormals.h"
#include "scene/nodes/cTextureCoordinates.h"
#include "scene/nodes/cVertexColors.h"
#include "scene/nodes/cVertexCoordinates.h"
#include "scene/nodes/cVertexWeights.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using sceneTest::pairTexts;
using ulkGeometry::cTriangleSimplex;
using zemCore::cString;
using zemGraphics::cNode;
using zemGraphics::NodeType;
using zemMath::Vector2;
using zemMath::Vector3;
using zemMath::Vector4;

// One filled node and its dump. The two expectations are separate because describe replaces the
// base text while properties adds to the base pairs.
struct sDumpCase {
    std::shared_ptr<cNode> node;
    NodeType type;
    std::string text;                     // describe("\t", "|")
    std::vector<std::string> detailed;    // the pairs after the base pairs, detailed
};

// Builds new nodes at each call, so a test can't see changes that another one made.
std::vector<sDumpCase> dumpCases() {
    auto coordinates = zemGraphics::cVertexCoordinates::create(cString("Coordinate3"));
    coordinates->coordinates.append(Vector3<float>(1, 2, 3));
    coordinates->coordinates.append(Vector3<float>(4, 5, 6));

    auto tangents = zemGraphics::cVertexCoordinates::create(cString());
    tangents->coordinates.append(Vector3<float>());
    // One tangent for the one position keeps to the rule of none or one per coordinate.
    tangents->tangents.append(Vector4<float>(1, 0, 0, -1));

    auto normals = zemGraphics::cNormals::create(cString("Normal"));
    for (int i = 0; i < 3; ++i) normals->normals.append(Vector3<float>(0, 0, 1));

    auto textureCoordinates = zemGraphics::cTextureCoordinates::create(cString());
    textureCoordinates->textureCoordinates.append(Vector2<float>(0.5f, 0.5f));

    auto colors = zemGraphics::cVertexColors::create(cString("Color"));
    colors->colors.append(Vector3<float>(1, 0, 0));

    // Normals and texture coordinates left to be taken by vertex index.
    auto triangles = zemGraphics::cIndexedTriangleSet::create(cString());
    triangles->coordIndex.append(cTriangleSimplex(0, 1, 2));
    triangles->coordIndex.append(cTriangleSimplex(2, 1, 3));
    // The colour index is filled but appears neither in the expected text nor in the pairs.
    triangles->colorIndex.append(cTriangleSimplex(0, 0, 0));

    auto weights = zemGraphics::cVertexWeights::create(cString("Weight"));
    // Three entries in two bins must still count as 3: the dump gives entries, not occupied bins.
    // Keys 0 and 4096 meet because the map has 4096 bins.
    weights->values.insert(0u, 0.25f);
    weights->values.insert(7u, 0.5f);
    weights->values.insert(4096u, 1.0f);  // shares a bin with vertex 0

    // The colour row expects empty text and no extra pairs, since that node overrides neither
    // call. The weights row is the only one whose text ends with the line end.
    return {
        {coordinates, NodeType::VertexCoordinates, "\t  vertex coordinate count: 2|\t  tangent count: 0",
         {"vertex coordinate count=2", "tangent count=0"}},
        {tangents, NodeType::VertexCoordinates, "\t  vertex coordinate count: 1|\t  tangent count: 1",
         {"vertex coordinate count=1", "tangent count=1"}},
        {normals, NodeType::Normals, "\t  normal count: 3", {"normal count=3"}},
        {textureCoordinates, NodeType::TextureCoordinates, "\t  texture coordinate count: 1",
         {"texture coordinate count=1"}},
        {colors, NodeType::VertexColors, "", {}},
        {triangles, NodeType::IndexedTriangleSet, "\t  coordIndex: 2|\t  normalIndex: 0|\t  textureCoordIndex: 0",
         {"coordIndex=2", "normalIndex=0", "textureCoordIndex=0"}},
        {weights, NodeType::VertexWeights, "\t  values: 3|", {"values=3"}},
    };
}

// Compares both forms of the pairs: the plain one must equal the base pairs, the detailed one must
// be the base pairs followed by the counts.
TEST(VertexAttributeNodesTest, DumpTheirCounts) {
    for (const sDumpCase& row : dumpCases()) {
        SCOPED_TRACE(cNode::nodeTypeName(row.type).toStdString());
        EXPECT_EQ(row.node->nodeType(), row.type);
        EXPECT_EQ(row.node->describe("\t", cString("|")).toStdString(), row.text);

        // The qualified call bypasses the override and gets the base pairs of this very node, with
        // its type and name.
        const auto base = pairTexts(row.node->cNode::properties(true));
        EXPECT_EQ(pairTexts(row.node->properties(false)), pairTexts(row.node->cNode::properties(false)))
            << "the counts only in the detailed dump";
        std::vector<std::string> expected = base;
        expected.insert(expected.end(), row.detailed.begin(), row.detailed.end());
        EXPECT_EQ(pairTexts(row.node->properties(true)), expected);
    }
}

// Covers the nodes with settings beyond their arrays: the update mode of a triangle set and the
// bin count of the weights.
TEST(VertexAttributeNodesTest, StartEmpty) {
    const auto triangles = zemGraphics::cIndexedTriangleSet::create(cString("faces"));
    EXPECT_EQ(triangles->name().toStdString(), "faces");
    EXPECT_EQ(triangles->updateMode, 3) << "built once by default";
    // Counts aren't negative, so a sum of zero means that all four index arrays are empty.
    EXPECT_EQ(triangles->coordIndex.count() + triangles->normalIndex.count() + triangles->textureCoordIndex.count() +
                  triangles->colorIndex.count(),
              0u);

    const auto weights = zemGraphics::cVertexWeights::create(cString());
    EXPECT_EQ(weights->values.count(), 0u);
    // The bins exist before the first insert; an empty map already has all 4096.
    EXPECT_EQ(weights->values.binCount(), 4096u);
    EXPECT_EQ(weights->describe("", cString("\n")).toStdString(), "  values: 0\n");
}

}  // namespace
