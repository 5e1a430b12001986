/*
 * Checks how a cTriangleMeshNode holds a mesh with a colour and a normal texture, and how it
 * reports them as text and as property pairs. Small meshes built here are wrapped in nodes,
 * through create() or directly through the constructor where a texture or a missing mesh must be
 * passed in. The expected texts are assembled from the descriptions of the node's own parts, so
 * these tests fix the order, headings and indentation of the sections and leave the content of
 * each part to that part.
 */
#include "scene/nodes/cTriangleMeshNode.h"

#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"
#include "scene/nodes/tests/NodeTestSupport.h"

#include "geometry/cTriangleMesh.h"

#include "canvas/image/cImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sceneTest::pairTexts;
using ulkGeometry::cTriangleMesh;
using ulkGeometry::cTriangleSimplex;
using zemCore::cString;
using zemGraphics::cTexture;
using zemGraphics::cTriangleMeshNode;
using zemGraphics::NodeType;
using zemMath::Vector3;

// A quad of two triangles with vertex normals, named "liver".
std::shared_ptr<cTriangleMesh> quad() {
    // Four vertices and four normals serve both triangles, which share the diagonal from 0 to 2;
    // the counts 4, 4 and 2 in the expected dumps come from here.
    auto mesh = std::make_shared<cTriangleMesh>();
    mesh->name = cString("liver");
    for (const auto& v : {Vector3<float>(0, 0, 0), Vector3<float>(1, 0, 0), Vector3<float>(1, 1, 0),
                          Vector3<float>(0, 1, 0)}) {
        mesh->vertices().append(v);
        mesh->normals().append(Vector3<float>(0, 0, 1));
    }
    mesh->triangles().append(cTriangleSimplex(0, 1, 2));
    mesh->triangles().append(cTriangleSimplex(0, 2, 3));
    return mesh;
}

std::shared_ptr<zemImaging::cImage> image() {
    // Each call builds a separate image, so a test that sets two of them can tell the colour slot
    // from the normal slot.
    return std::make_shared<zemImaging::cImage>(zemMath::Dimension2<unsigned>(2, 2), zemImaging::PixelFormat::RGB,
                                                zemImaging::componentType8Bit, nullptr);
}

TEST(cTriangleMeshNodeTest, WrapsTheMeshImagesInTwoTextures) {
    const auto plain = quad();
    const auto node = cTriangleMeshNode::create(plain, cString("model"));
    EXPECT_EQ(node->nodeType(), NodeType::TriangleMesh);
    EXPECT_EQ(node->mesh(), plain);
    EXPECT_FALSE(node->showBoundingBox);
    ASSERT_NE(node->texture(), nullptr) << "made even without an image";
    ASSERT_NE(node->normalTexture(), nullptr);
    EXPECT_EQ(node->texture()->name().toStdString(), "Color");
    EXPECT_EQ(node->normalTexture()->name().toStdString(), "Normal");
    EXPECT_EQ(node->texture()->image(), nullptr);
    EXPECT_EQ(node->normalTexture()->usage, zemGraphics::TextureUsage::Color) << "placed by slot, not by usage";
    // The order matters in this comparison: the colour texture comes first, then the normal
    // texture.
    EXPECT_EQ(node->attachedNodes(),
              (std::vector<std::shared_ptr<zemGraphics::cNode>>{node->texture(), node->normalTexture()}));

    const auto textured = quad();
    textured->setTextureImage(image());
    textured->setNormalMapImage(image());
    const auto wrapped = cTriangleMeshNode::create(textured, cString());
    // The textures must refer to the mesh's own images; swapped slots would fail here, as the two
    // images are different objects.
    EXPECT_EQ(wrapped->texture()->image(), textured->textureImage());
    EXPECT_EQ(wrapped->normalTexture()->image(), textured->normalMapImage());

    const auto given = cTexture::create();
    // The constructor takes the textures as arguments, and a null one is replaced by a new texture
    // around the mesh's image for that slot. Here the given colour texture stays, although the
    // mesh has an image of its own.
    const auto mixed = std::make_shared<cTriangleMeshNode>(textured, given, nullptr, cString());
    EXPECT_EQ(mixed->texture(), given);
    EXPECT_EQ(mixed->normalTexture()->image(), textured->normalMapImage()) << "only the missing one is made";

    const auto normalGiven = cTexture::create();
    // With no mesh there is no image to wrap, so both textures are supplied.
    const auto meshless = std::make_shared<cTriangleMeshNode>(nullptr, given, normalGiven, cString());
    EXPECT_EQ(meshless->mesh(), nullptr);
    EXPECT_EQ(meshless->normalTexture(), normalGiven);

    // Null is accepted after construction and leaves the slot empty: no replacement is made, and
    // the old texture also leaves the attached nodes.
    mixed->setTexture(nullptr);
    EXPECT_EQ(mixed->attachedNodes(), (std::vector<std::shared_ptr<zemGraphics::cNode>>{mixed->normalTexture()}));
}

TEST(cTriangleMeshNodeTest, DescribesMeshAndOwnNodes) {
    const auto node = cTriangleMeshNode::create(quad(), cString("model"));
    const cString end("\n");
    // The parts are described with a tab as prefix because the node nests them one level deeper
    // than its own lines, which get the empty prefix here.
    const std::string material = node->ownMaterial()->describe("\t", end).toStdString();
    const std::string face = node->ownFaceRenderOption()->describe("\t", end).toStdString();
    const std::string color = node->texture()->describe("\t", end).toStdString();
    EXPECT_NE(color.find("NO IMAGE"), std::string::npos);

    // The first line starts with the node's prefix and two spaces, the mesh's counts with a
    // further tab. vertexIndices equals the triangle count, 2, and not the 6 corners.
    const std::string meshLines =
        "  mesh:  liver\n\t  triangles:  2\n\t  vertices:  4\n\t  vertexIndices:  2\n\t  normals:  4\n"
        "\t  texCoords:  0\n\t  colors:  0\n";
    // The material's name stands in the heading, between the parentheses, and each part's text is
    // followed by one line end.
    const std::string tail = "  material ():\n" + material + "\n  faceRenderOption:\n" + face +
                             "\n  colorTexture:\n" + color + "\n";
    // A disabled transform is reported on a single line in place of a section, and no
    // triangleRenderLimit line appears while the limit has its initial value.
    EXPECT_EQ(node->describe("", end).toStdString(), meshLines + "  transform: disabled\n" + tail)
        << "no normalTexture section for a texture without an image";

    // Each of these four changes affects one place of the dump: the transform gets a section, the
    // material heading a name, the render limit a line at the top and the normal texture a section
    // at the end.
    node->ownTransform()->setEnabled(true);
    node->ownMaterial()->setName(cString("highlight"));
    node->triangleRenderLimit = 50;
    node->normalTexture()->setImage(image());
    // These two are described after the changes, since the changes alter their text. The material
    // text from above is used again: renaming the material changes the heading but not the section
    // below it.
    const std::string transform = node->ownTransform()->describe("\t", end).toStdString();
    const std::string normal = node->normalTexture()->describe("\t", end).toStdString();
    EXPECT_EQ(node->describe("", end).toStdString(),
              "  triangleRenderLimit:  50ms\n" + meshLines + "  transform:\n" + transform + "\n" +
                  "  material (highlight):\n" + material + "\n  faceRenderOption:\n" + face + "\n  colorTexture:\n" +
                  color + "\n  normalTexture:\n" + normal + "\n");
}

TEST(cTriangleMeshNodeTest, DumpsOfEmptyMeshes) {
    const auto empty = std::make_shared<cTriangleMesh>();
    empty->name = cString("nothing");
    // One vertex and no triangles, so the vertex count is reported while the triangle count is 0.
    empty->vertices().append(Vector3<float>());
    const auto node = cTriangleMeshNode::create(empty, cString());
    const std::string text = node->describe("", cString("\n")).toStdString();
    // rfind with position 0 can match only at the start, so a result of 0 means that the text
    // begins with this prefix; what follows is left open.
    EXPECT_EQ(text.rfind("  mesh:  nothing\n\t  triangles:  0\n\t  vertices:  1\n\t  normals:  0\n", 0), 0u)
        << "no vertexIndices line without triangles:\n" << text;

    const auto meshless =
        std::make_shared<cTriangleMeshNode>(nullptr, cTexture::create(), cTexture::create(), cString());
    // Without a mesh a single EMPTY line, with two spaces after the word, replaces the name and
    // all the counts.
    EXPECT_EQ(meshless->describe("", cString("\n")).toStdString().rfind("  mesh: EMPTY  \n  transform: disabled\n", 0),
              0u);
}

TEST(cTriangleMeshNodeTest, PropertiesNameTheMesh) {
    const auto node = cTriangleMeshNode::create(quad(), cString("model"));
    // The qualified call bypasses the override and gives the base pairs alone, so the test does
    // not depend on what cNode itself lists.
    const auto base = pairTexts(node->cNode::properties(false));
    std::vector<std::string> expected = base;
    expected.push_back("mesh=liver");
    EXPECT_EQ(pairTexts(node->properties(false)), expected);

    expected = pairTexts(node->cNode::properties(true));
    // Passing true adds the counts after the mesh name, in this order.
    for (const char* pair : {"mesh=liver", "triangles=2", "vertices=4", "normals=4", "texCoords=0", "colors=0"})
        expected.emplace_back(pair);
    EXPECT_EQ(pairTexts(node->properties(true)), expected);

    const auto meshless =
        std::make_shared<cTriangleMeshNode>(nullptr, cTexture::create(), cTexture::create(), cString());
    expected = pairTexts(meshless->cNode::properties(true));
    // The counts are left out without a mesh, even when they are asked for.
    expected.push_back("mesh=EMPTY");
    EXPECT_EQ(pairTexts(meshless->properties(true)), expected);
}

}  // namespace
