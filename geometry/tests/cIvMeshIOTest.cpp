/*
 * Checks the reader of Inventor text scenes, from whole files of the test data down to single
 * numbers. Most tests write a small scene as a string, read it through meshOf or messageOf, and
 * look at the resulting mesh or at the text of the exception. Values are mostly looked up through
 * the index lists, because a shape's coordinates, normals and colours are added to shared lists
 * and their positions there depend on the shapes before it. The scenes also cover how DEF, USE,
 * Separator and VertexProperty limit which values a shape sees.
 */
#include "geometry/cIvMeshIO.h"

#include "core/cExceptionBase.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace geometryTest;
using ulkGeometry::cIvMeshIO;
using ulkGeometry::cTriangleMesh;
using ulkGeometry::cTriangleSimplex;
using zemMath::Color3;
using zemMath::Vector3;

namespace {

// Turns the outcome into text: a scene that reads without a fault gives "no exception", which
// contains none of the expected fragments, so the caller's search fails and prints it.
std::string messageOf(const std::string& scene) {
    auto stream = streamOver(scene);
    cTriangleMesh mesh;
    try {
        cIvMeshIO::read(mesh, "bad.iv", *stream, nullptr);
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "no exception";
}

}  // namespace

TEST(cIvMeshIOTest, ReadsTheShapesOfTheFixture) {
    // Declared before the read, whose image loads it records. It is not passed to the reader, so
    // the link between the two is easy to miss.
    cRecordingImageLoader images;
    cTriangleMesh mesh;
    cIvMeshIO::read(mesh, *testDataProducer(), "iv/model.iv");

    // The quad as two triangles, then the triangle; the shared coordinates
    // are added again by USE.
    ASSERT_EQ(mesh.triangleCount(), 3u);
    EXPECT_EQ(mesh.triangle(0), cTriangleSimplex(0, 1, 2));
    EXPECT_EQ(mesh.triangle(1), cTriangleSimplex(0, 2, 3));
    // Compares the position, not the index: the shared coordinates are in the list twice, so the
    // corner's index is not the number written in the scene.
    EXPECT_EQ(mesh.vertices().at(mesh.triangle(2).index[2]), Vector3<float>(0, 1, 0));

    // The face normal for the quad; the triangle without normals its own.
    ASSERT_EQ(mesh.normalIndices().count(), 3u);
    EXPECT_EQ(mesh.normals().at(mesh.normalIndices().at(1).index[2]), Vector3<float>(0, 0, 1));
    EXPECT_EQ(mesh.normals().at(mesh.normalIndices().at(2).index[0]), Vector3<float>(0, 0, 1));

    // Texture coordinates and colours: (0, 0) and white for the quad.
    ASSERT_EQ(mesh.textureCoordinateIndices().count(), 3u);
    // Once one shape has texture coordinates or colours, the index lists must cover every triangle
    // of the mesh. That is why shapes without them get a filler value, and why the counts here are
    // 3 and not 1.
    EXPECT_EQ(mesh.textureCoordinates().at(mesh.textureCoordinateIndices().at(2).index[2]), zemMath::Vector2<float>(1, 1));
    ASSERT_EQ(mesh.colorIndices().count(), 3u);
    EXPECT_EQ(mesh.colors().at(mesh.colorIndices().at(0).index[0]), Color3<float>(1, 1, 1));
    EXPECT_EQ(mesh.colors().at(mesh.colorIndices().at(2).index[0]), Color3<float>(1, 0, 0));
    EXPECT_EQ(mesh.colors().at(mesh.colorIndices().at(2).index[1]), Color3<float>(0, 1, 0));

    ASSERT_EQ(images.loaded.size(), 1u);
    EXPECT_NE(images.loaded[0].first.find("iv/textures/skin.png"), std::string::npos);
    EXPECT_EQ(mesh.textureImage().get(), images.image(0));

    // Joining the separate index lists into one may change the vertices but must not lose or add
    // triangles.
    mesh.unifyVertexIndices();
    EXPECT_EQ(mesh.triangleCount(), 3u);
}

TEST(cIvMeshIOTest, BadScenesNameTheFileAndLine) {
    const std::string head = "#Inventor V2.1 ascii\n";
    // Three points, so 3 is the first index outside the list.
    const std::string quad = "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n";
    struct sCase {
        const char* name;
        std::string scene;
        const char* message;
    };
    // Each message is a fragment that must occur in the exception's text. In a coordIndex list -1
    // ends a face, so -2 is the first negative value that is a fault. The per-face case has two
    // faces, 0 1 2 and 0 2 1, but one material, so the second face asks for material 1. The image
    // case claims 100000 * 100000 pixels with hardly any data behind them and must be refused by
    // its size.
    const std::vector<sCase> cases = {
        {"not Inventor", "solid cube\n", "'bad.iv' line 1: not an Inventor text scene"},
        {"binary", "#Inventor V2.1 binary\n", "only text (ascii) scenes are read"},
        {"index beyond the coordinates", head + quad + "IndexedFaceSet { coordIndex [ 0, 1, 3 ] }\n",
         "line 3: coordIndex 3 is outside the 3 coordinates"},
        {"negative index", head + quad + "IndexedFaceSet { coordIndex [ 0, -2, 1 ] }\n", "coordIndex -2"},
        {"faces before coordinates", head + "IndexedFaceSet { coordIndex [ 0, 1, 2 ] }\n",
         "line 2: faces without coordinates"},
        {"normal index beyond",
         head + quad + "Normal { vector [ 0 0 1 ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2 ] normalIndex [ 0, 0, 1 ] }\n",
         "line 4: normal 1 is outside the 1 given"},
        {"normal index list too short",
         head + quad + "Normal { vector [ 0 0 1 ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2 ] normalIndex [ 0 ] }\n",
         "normal index list is too short"},
        {"per-face material beyond",
         head + quad + "Material { diffuseColor 1 0 0 }\nMaterialBinding { value PER_FACE }\n"
                       "IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, 2, 1 ] }\n",
         "material 1 is outside the 1 given"},
        {"truncated", head + "Separator { Coordinate3 { point [ 0 0 0, 1 0", "the scene ends early"},
        {"unclosed unknown node", head + "Info { string \"x\" ", "line 2: a node does not end"},
        {"unclosed string", head + "Texture2 { filename \"skin.png }\n", "line 2: a string does not end"},
        {"not a number", head + "Coordinate3 { point [ 0 0 zero ] }\n", "line 2: 'zero' is not a number"},
        {"unknown field", head + "Coordinate3 { points [ 0 0 0 ] }\n", "line 2: unknown field 'points' of Coordinate3"},
        {"transform", head + "Separator { Translation { translation 1 0 0 } }\n",
         "line 2: Translation nodes are not supported"},
        {"USE before DEF", head + "USE nothing\n", "line 2: USE of 'nothing', never defined"},
        {"deep nesting", head + std::string(2000, ' ') + [] {
             // None of the thousand Groups is closed, so the text also ends early. The nesting
             // limit has to strike before the end is reached, or another message would come out.
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "Group { ";
             return s;
         }(),
         "nodes nested too deeply"},
        {"huge image", head + "Texture2 { image 100000 100000 3 0 }\n", "an image larger than the file"},
        {"texture outside the model's folder",
         head + "Texture2 { filename \"textures/../../skin.png\" }\n" + quad + "IndexedFaceSet { coordIndex [ 0, 1, 2 ] }\n",
         "'bad.iv' names 'textures/../../skin.png', which lies outside the model's folder."},
        {"colour beyond 32 bits", head + "VertexProperty { orderedRGBA [ 0x1ff0000ff ] }\n",
         "line 2: '0x1ff0000ff' is not a colour"},
        {"colour not a number", head + "VertexProperty { orderedRGBA red }\n", "'red' is not a colour"},
        {"unknown vertex property field", head + "VertexProperty { texCoord3 [ 0 0 0 ] }\n",
         "unknown field 'texCoord3' of VertexProperty"},
        {"uses doubling the scene at every level", head + [] {
             // n0 holds one triangle and each further level uses the level before twice, so n60
             // alone would stand for 2^60 triangles in a text of a few kilobytes. Neither the
             // nesting depth nor the file size gives this away; the uses themselves have to be
             // limited.
             std::string s = "DEF n0 Group { Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
                             "IndexedFaceSet { coordIndex [ 0, 1, 2 ] } }\n";
             for (int i = 1; i <= 60; ++i)
                 s += "DEF n" + std::to_string(i) + " Group { USE n" + std::to_string(i - 1) + " USE n" +
                      std::to_string(i - 1) + " }\n";
             return s;
         }(),
         "nodes used too often"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = messageOf(c.scene);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

static cTriangleMesh meshOf(const std::string& scene) {
    auto stream = streamOver(scene);
    cTriangleMesh mesh;
    cIvMeshIO::read(mesh, "scene.iv", *stream, nullptr);
    return mesh;
}

// A name stands for the node defined with it before the USE, also when the
// USE is read again through another one: the second "shape" holds two
// copies of the first, and using it adds two more.
TEST(cIvMeshIOTest, UseReadsTheDefinitionBeforeIt) {
    const cTriangleMesh mesh = meshOf(
        "#Inventor V2.1 ascii\n"
        "DEF shape Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 2 ] } }\n"
        "DEF shape Separator { USE shape USE shape }\n"
        "USE shape\n");
    // One triangle from the first shape, two from the second, and two more when the last USE
    // repeats the second: 1 + 2 + 2 = 5.
    EXPECT_EQ(mesh.triangleCount(), 5u);
}

// Found by the fuzzer: a face set without a face of three corners still
// added its texture coordinates and colours, which no index triangles then
// covered and which did not match the vertices.
TEST(cIvMeshIOTest, FaceSetsWithoutTrianglesAddNothing) {
    const cTriangleMesh mesh = meshOf(
        "#Inventor V2.1 ascii\n"
        "Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0 ] }\n"
        "TextureCoordinate2 { point [ 0 0, 1 0, 1 1 ] }\n"
        "Material { diffuseColor [ 1 0 0, 0 1 0 ] }\n"
        "MaterialBinding { value PER_VERTEX_INDEXED }\n"
        "IndexedFaceSet { coordIndex [ , , 1, 3 ] textureCoordIndex [ 0, 1 ] materialIndex [ 1, 1 ] }\n");
    EXPECT_EQ(mesh.triangleCount(), 0u);
    // The four coordinates of the scene are not in the mesh either: they are added by a shape that
    // makes triangles, not by the Coordinate3 node.
    EXPECT_EQ(mesh.vertexCount(), 0u);
    EXPECT_EQ(mesh.textureCoordinateCount(), 0u);
    EXPECT_EQ(mesh.colorCount(), 0u);
}

// Written by SGI's Open Inventor 2.1 (see data/external/README.md): the
// geometry in the shape's VertexProperty, one normal per face.
TEST(cIvMeshIOTest, ReadsAFileOfAnotherProgram) {
    cTriangleMesh mesh;
    cIvMeshIO::read(mesh, *testDataProducer(), "external/IV/tet.iv");
    ASSERT_EQ(mesh.triangleCount(), 4u);
    EXPECT_EQ(mesh.vertexCount(), 4u);
    EXPECT_EQ(mesh.triangle(0), cTriangleSimplex(1, 0, 2));
    EXPECT_EQ(mesh.triangle(3), cTriangleSimplex(0, 3, 2));
    ASSERT_EQ(mesh.normalCount(), 4u);
    ASSERT_EQ(mesh.normalIndices().count(), 4u);
    // A normal that belongs to a face is named by all three corners, so triangle i refers to
    // normal i three times.
    for (std::uint32_t i = 0; i < 4; ++i) EXPECT_EQ(mesh.normalIndices().at(i), cTriangleSimplex(i, i, i));
    EXPECT_EQ(mesh.normals().at(3), Vector3<float>(0, -0.94280899f, 0.333334f));
    EXPECT_EQ(mesh.textureCoordinateCount(), 0u);
    EXPECT_EQ(mesh.colorCount(), 0u);
    const auto bounds = mesh.bounds(false);
    EXPECT_EQ(bounds.minimum, Vector3<float>(-0.81649601f, -0.471405f, -0.33333299f));
    EXPECT_EQ(bounds.maximum, Vector3<float>(0.81649703f, 0.94280899f, 1));
}

// A vertex property replaces the scene's values for its shape only, empty
// lists leaving them; shapes may share one through DEF and USE.
TEST(cIvMeshIOTest, VertexPropertiesSetTheirShapesValues) {
    const cTriangleMesh mesh = meshOf(
        "#Inventor V2.1 ascii\n"
        "Coordinate3 { point [ 5 5 5, 6 5 5, 5 6 5 ] }\n"
        "IndexedFaceSet {\n"
        "  vertexProperty DEF packed VertexProperty {\n"
        "    vertex [ 0 0 0, 1 0 0, 0 1 0 ] texCoord [ ]\n"
        "    orderedRGBA [ 0xff0000ff, 0x00FF00ff, 65535 ] materialBinding PER_VERTEX_INDEXED\n"
        "  }\n"
        "  coordIndex [ 0, 1, 2 ]\n"
        "}\n"
        "IndexedFaceSet { vertexProperty USE packed coordIndex [ 2, 1, 0 ] }\n"
        "IndexedFaceSet { vertexProperty NULL coordIndex [ 0, 2, 1 ] }\n");
    ASSERT_EQ(mesh.triangleCount(), 3u);
    EXPECT_EQ(mesh.vertices().at(mesh.triangle(0).index[1]), Vector3<float>(1, 0, 0));
    EXPECT_EQ(mesh.vertices().at(mesh.triangle(1).index[0]), Vector3<float>(0, 1, 0));
    // The third shape has no vertex property and falls back to the scene's Coordinate3. Its
    // corners are 0, 2, 1, so corner 1 is the third point, (5, 6, 5).
    EXPECT_EQ(mesh.vertices().at(mesh.triangle(2).index[1]), Vector3<float>(5, 6, 5));
    ASSERT_EQ(mesh.colorIndices().count(), 3u);
    // Goes through the colour indices, as the place of a colour in the list depends on what
    // earlier shapes added.
    const auto colourAt = [&](std::uint32_t triangle, int corner) {
        return mesh.colors().at(mesh.colorIndices().at(triangle).index[corner]);
    };
    // The packed numbers hold red, green, blue and alpha from the highest byte down, and the mesh
    // keeps the first three. 0xff0000ff is red, and decimal 65535 is 0x0000ffff, blue with full
    // alpha. The second shape starts with corner 2, so its first colour is that blue.
    EXPECT_EQ(colourAt(0, 0), Color3<float>(1, 0, 0));
    EXPECT_EQ(colourAt(0, 1), Color3<float>(0, 1, 0));
    EXPECT_EQ(colourAt(1, 0), Color3<float>(0, 0, 1));
    EXPECT_EQ(colourAt(2, 0), Color3<float>(1, 1, 1));  // no colours of its own
}

// Each Separator's coordinates are gone when it ends, and the next one's
// may be made where they were: the second shape must still get its own
// positions, not the first shape's (nor indices past them). Sanitized
// builds hold freed memory back, so there only ordinary builds show it.
TEST(cIvMeshIOTest, ShapesOfSeparatorsKeepTheirOwnCoordinates) {
    std::string scene = "#Inventor V2.1 ascii\n";
    for (int shape = 0; shape < 8; ++shape) {
        const std::string z = std::to_string(shape);
        // The z value marks the shape a position came from. Odd shapes have five points and even
        // ones four, so coordinates left over from the shape before would differ in length as well
        // as in value. The faces start at index 1 and pass over the point 9 9 9.
        scene += "Separator { Coordinate3 { point [ 9 9 9, 0 0 " + z + ", 1 0 " + z + ", 0 1 " + z +
                 (shape % 2 ? ", 7 7 7" : "") + " ] } IndexedFaceSet { coordIndex [ 1, 2, 3 ] } }\n";
    }
    const cTriangleMesh mesh = meshOf(scene);
    ASSERT_EQ(mesh.triangleCount(), 8u);
    for (std::uint32_t shape = 0; shape < 8; ++shape) {
        SCOPED_TRACE(shape);
        const cTriangleSimplex triangle = mesh.triangle(shape);
        // The indices are checked before they are used to fetch positions, so one past the list
        // ends the test here with a clear message.
        for (int corner = 0; corner < 3; ++corner) ASSERT_LT(triangle.index[corner], mesh.vertexCount());
        const auto z = static_cast<float>(shape);
        EXPECT_EQ(mesh.vertices().at(triangle.index[0]), Vector3<float>(0, 0, z));
        EXPECT_EQ(mesh.vertices().at(triangle.index[1]), Vector3<float>(1, 0, z));
        EXPECT_EQ(mesh.vertices().at(triangle.index[2]), Vector3<float>(0, 1, z));
    }
}

// The value lists read their plain numbers straight from the text and hand
// every other form to std::from_chars: both ways must give the same float,
// bit for bit, and the same indices or faults.
TEST(cIvMeshIOTest, NumbersReadAsTheLibraryReadsThem) {
    const char* const floats[] = {
        "155.5", "-0.70014", "0.1", "0.30000001", "16777216", "16777217", "0.16777217", "7.0000001192092896",
        "1e3", "+2.5", "-0", "1.", "1.5e-3", "123456789012345678901", "0.00000000001", "0.0000000001",
        "3.4028235e38", "0000000000000000000001.5", "9999999999", "1677.7215", "0.9999999"};
    for (const char* text : floats) {
        SCOPED_TRACE(text);
        const cTriangleMesh mesh = meshOf(std::string("#Inventor V2.1 ascii\nCoordinate3 { point [ ") + text +
                                          " 0 0, 1 0 0, 0 1 0 ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2 ] }\n");
        std::string_view plain = text;
        // std::from_chars takes no leading plus sign, while the scene reader accepts one, so the
        // sign is removed for the reference value only.
        if (plain.front() == '+') plain.remove_prefix(1);
        float expected = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), expected);
        ASSERT_GE(mesh.vertexCount(), 1u);
        // Comparing bits tells -0 from 0, which == treats as equal, and catches a difference in
        // the last place. 16777217, for example, is 2^24 + 1 and has no float of its own, so both
        // ways must round it alike.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mesh.vertices().at(0).x), std::bit_cast<std::uint32_t>(expected));
    }

    // Random decimals of 1 to 9 digits with up to 10 after the point, most
    // of them taken by the sweep, one list of them, against the library.
    std::mt19937 random(7);
    std::string list;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i) {
        // One digit is always written before the point and up to 4 more follow, then 0 to 10 after
        // it. The raw generator output is used because the standard fixes its sequence, so the
        // same texts arise on each platform.
        const int whole = static_cast<int>(random() % 5), fraction = static_cast<int>(random() % 11);
        std::string text = random() % 2 ? "-" : "";
        text += std::to_string(random() % 10);
        for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + random() % 10);
        if (fraction > 0) {
            text += '.';
            for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
        // Mixes the separators: spaces within a point, a comma and a line break after every third
        // number.
        list += text + (i % 3 == 2 ? ",\n" : " ");
    }
    const cTriangleMesh many = meshOf("#Inventor V2.1 ascii\nCoordinate3 { point [ " + list +
                                      " ] }\nIndexedFaceSet { coordIndex [ 0, 1, 2 ] }\n");
    // 3000 numbers make 1000 points. The face uses three of them, yet the whole coordinate list
    // reaches the mesh, which is what lets the loop below check each number.
    ASSERT_EQ(many.vertexCount(), 1000u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        float expected = 0;
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
        const Vector3<float>& v = many.vertices().at(i / 3);
        // Number i belongs to point i / 3 and component i % 3: number 7 is the y of point 2.
        const float got = i % 3 == 0 ? v.x : i % 3 == 1 ? v.y : v.z;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << texts[i];
    }

    struct sIndexCase {
        const char* text;
        const char* message;  // null: read as the index 2
    };
    // The bounds are those of a signed 32-bit number. 2147483648 is one too large and no index at
    // all, while 2147483647 can be read and fails later, when it is compared with the 3
    // coordinates.
    const sIndexCase indices[] = {
        {"2", nullptr},
        {"+2", nullptr},
        {"00000000002", nullptr},
        {"2147483648", "'2147483648' is not an index"},
        {"-2147483649", "'-2147483649' is not an index"},
        {"2147483647", "coordIndex 2147483647 is outside the 3 coordinates"},
        {"1.5", "'1.5' is not an index"},
        {"2x", "'2x' is not an index"},
    };
    for (const sIndexCase& c : indices) {
        SCOPED_TRACE(c.text);
        const std::string scene = std::string("#Inventor V2.1 ascii\nCoordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
                                              "IndexedFaceSet { coordIndex [ 0, 1, ") +
                                  c.text + " ] }\n";
        if (c.message) {
            const std::string message = messageOf(scene);
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        } else {
            const cTriangleMesh mesh = meshOf(scene);
            ASSERT_EQ(mesh.triangleCount(), 1u);
            EXPECT_EQ(mesh.triangle(0), cTriangleSimplex(0, 1, 2));
        }
    }
}

TEST(cIvMeshIOTest, MissingFileThrows) {
    cTriangleMesh mesh;
    EXPECT_THROW(cIvMeshIO::read(mesh, *testDataProducer(), "iv/none.iv"), zemCore::cExceptionBase);
}
