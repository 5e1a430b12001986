/*
 * Checks the two ways of reading an OBJ model: read fills one mesh, and readModel returns one part
 * per material. Text cases come from a string stream, while the cube and its material library come
 * from the test data through a stream producer, which is also how libraries named in a text are
 * found. Both entry points must agree when there are no materials, and both must refuse input that
 * holds no faces or is not 8-bit text. The fault tests look at the message, which names the file
 * and, for faults in a statement, the line where that statement begins.
 */
#include "geometry/cObjMeshIO.h"

#include "core/cExceptionBase.h"
#include "io/cInputStreamProducer.h"
#include "io/cURI.h"
#include "system/cConcreteProgress.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace geometryTest;
using ulkGeometry::cObjMeshIO;
using ulkGeometry::cTriangleMesh;
using ulkGeometry::cTriangleSimplex;
using zemCore::cString;
using zemMath::Vector3;

TEST(cObjMeshIOTest, ReadsTheCubeWithItsMaterialsAndTextures) {
    cRecordingImageLoader images;
    const auto producer = testDataProducer();
    cTriangleMesh mesh;
    mesh.name = "kept";
    cObjMeshIO::read(mesh, *producer, "obj/cube.obj");

    EXPECT_EQ(mesh.name, cString("kept"));
    EXPECT_EQ(mesh.vertexCount(), 8u);
    ASSERT_EQ(mesh.triangleCount(), 12u);
    // The skin faces' two normals, then one face normal for each red triangle.
    EXPECT_EQ(mesh.normalCount(), 2u + 8u);
    EXPECT_EQ(mesh.normalIndices().count(), 12u);
    // Four coordinates and the (0, 0) of the untextured faces.
    EXPECT_EQ(mesh.textureCoordinateCount(), 5u);
    EXPECT_EQ(mesh.textureCoordinateIndices().count(), 12u);
    EXPECT_EQ(mesh.bounds(false).maximum, Vector3<float>(1, 1, 1));

    ASSERT_EQ(images.loaded.size(), 2u);
    EXPECT_NE(images.loaded[0].first.find("obj/textures/skin.png"), std::string::npos);
    // The loader is handed the bytes of the file, which need not be an image for this test.
    EXPECT_EQ(images.loaded[0].second, "not really an image");
    EXPECT_NE(images.loaded[1].first.find("skin normal.png"), std::string::npos) << "a name with a space";
    EXPECT_EQ(mesh.textureImage().get(), images.image(0));
    EXPECT_EQ(mesh.normalMapImage().get(), images.image(1));

    // Every face turns outwards from the cube's centre.
    for (std::uint32_t i = 0; i < mesh.triangleCount(); ++i) {
        // The cube fills 0 to 1 on each axis. The vector from its middle to a triangle's centre
        // points outwards, so a positive dot product means that the corners run in the right
        // direction.
        const auto& t = mesh.triangle(i);
        const Vector3<float> centre = (1.0f / 3.0f) * (mesh.vertices().at(t.index[0]) + mesh.vertices().at(t.index[1]) +
                                                       mesh.vertices().at(t.index[2]));
        EXPECT_GT(dot(mesh.triangleNormal(i, true), centre - Vector3<float>(0.5f, 0.5f, 0.5f)), 0.0f) << i;
    }
}

TEST(cObjMeshIOTest, ModelHasOnePartPerMaterial) {
    const auto producer = testDataProducer();
    zemUtilities::cConcreteProgress progress("Reading", 1);
    std::vector<float> steps;
    // The listener has to be in place before reading starts, or the steps are missed.
    progress.progressEvent.addListener(1, [&](float value) { steps.push_back(value); });
    // With no stream given, the model itself is opened through the producer.
    const auto parts = cObjMeshIO::readModel("obj/cube.obj", nullptr, producer.get(), &progress);

    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].material.name, cString("skin"));
    EXPECT_EQ(parts[0].mesh->name, cString("skin"));
    EXPECT_EQ(parts[0].mesh->triangleCount(), 4u);
    EXPECT_EQ(parts[0].mesh->vertexCount(), 8u);
    // One fewer than in the single mesh above: the faces of this part all have coordinates, so no
    // (0, 0) filler is needed.
    EXPECT_EQ(parts[0].mesh->textureCoordinateCount(), 4u);
    EXPECT_EQ(parts[0].material.textureFile, cString("textures/skin.png"));
    EXPECT_EQ(parts[0].material.normalMapFile, cString("textures/skin normal.png"));
    EXPECT_FALSE(parts[0].mesh->textureImage()) << "no image loader installed";

    const auto& red = parts[1];
    EXPECT_EQ(red.mesh->triangleCount(), 8u);
    // The single mesh gave these 8 triangles face normals because the skin faces next to them had
    // normals. In a part of their own nothing asks for them, so the list stays empty.
    EXPECT_EQ(red.mesh->normalCount(), 0u);
    EXPECT_EQ(red.mesh->textureCoordinateCount(), 0u);
    EXPECT_EQ(red.material.diffuse, zemMath::Color3<float>(1, 0, 0));
    EXPECT_EQ(red.material.ambient, zemMath::Color3<float>(0.1f, 0, 0));
    EXPECT_FLOAT_EQ(red.material.shininess, 20.0f);
    EXPECT_FLOAT_EQ(red.material.opacity, 0.75f);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), 1.0f);
}

// The part of the default material holds the faces before any usemtl
// only, and a material used again gathers its faces into its one part.
TEST(cObjMeshIOTest, EachPartHoldsOnlyTheFacesOfItsMaterial) {
    // Red is used twice, for 2 4 3 and 4 3 2, and gathers both faces over the same 3 vertices. Its
    // first corner is therefore the file's vertex 2, at (1, 0, 0). The parts come in the order in
    // which their materials are first used, the unnamed one first, and hold only vertices that
    // their own faces use.
    const std::string text =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
        "f 1 2 3\n"
        "usemtl red\nf 2 4 3\n"
        "usemtl blue\nf 3 2 1\nf 1 3 2\n"
        "usemtl red\nf 4 3 2\n";
    auto stream = streamOver(text);
    const auto parts = cObjMeshIO::readModel("parts.obj", stream.get(), nullptr, nullptr);
    const struct {
        const char* name;
        std::uint64_t triangles, vertices;
        Vector3<float> firstCorner;
    } expected[] = {{"", 1, 3, {0, 0, 0}}, {"red", 2, 3, {1, 0, 0}}, {"blue", 2, 3, {0, 1, 0}}};
    ASSERT_EQ(parts.size(), std::size(expected));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const cTriangleMesh& mesh = *parts[i].mesh;
        EXPECT_EQ(parts[i].material.name, cString(expected[i].name));
        EXPECT_EQ(mesh.triangleCount(), expected[i].triangles);
        EXPECT_EQ(mesh.vertexCount(), expected[i].vertices);
        ASSERT_GT(mesh.triangleCount(), 0u);
        EXPECT_EQ(mesh.vertices().at(mesh.triangle(0).index[0]), expected[i].firstCorner);
    }
}

TEST(cObjMeshIOTest, VertexColoursAndMissingFilesAreFine) {
    const std::string text =
        "mtllib nowhere.mtl\n"
        "v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0 0 0 1\n"
        "usemtl unknown\n"
        "f 1 2 3\n";
    auto stream = streamOver(text);
    cTriangleMesh mesh;
    // The pointer stays valid for the whole call, because the temporary that owns the producer
    // lives until the end of the statement. It is passed so that the missing library is really
    // looked for.
    cObjMeshIO::read(mesh, "colours.obj", *stream, testDataProducer().get());
    ASSERT_EQ(mesh.colorCount(), 3u);
    EXPECT_EQ(mesh.colors().at(0), zemMath::Color3<float>(1, 0, 0));
    // The second vertex gives no colour, but the list must match the vertices, so it is filled
    // with white.
    EXPECT_EQ(mesh.colors().at(1), zemMath::Color3<float>(1, 1, 1));
    EXPECT_EQ(mesh.colors().at(2), zemMath::Color3<float>(0, 0, 1));
    EXPECT_EQ(mesh.triangle(0), cTriangleSimplex(0, 1, 2));
}

namespace {

// Counts what it opens of the test data.
class cCountingProducer : public zemIO::cInputStreamProducer {
public:
    std::unique_ptr<zemIO::cInputStream> open(const zemIO::cURI& uri) override {
        // Counted before the attempt, so an open that fails would show up too. Calls to exists are
        // not counted.
        ++opened[uri.toString().toStdString()];
        return mData->open(uri);
    }
    bool exists(const zemIO::cURI& uri) override { return mData->exists(uri); }

    std::map<std::string, int> opened;

private:
    std::shared_ptr<zemIO::cInputStreamProducer> mData = testDataProducer();
};

}  // namespace

TEST(cObjMeshIOTest, ReadsEachLibraryOnce) {
    // The faces use the material before any mtllib line names its library, so materials can be
    // matched to parts only once the libraries are read.
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\nf 1 2 3\n";
    for (int i = 0; i < 100; ++i) text += "mtllib cube.mtl\n";
    auto stream = streamOver(text);
    const auto producer = std::make_shared<cCountingProducer>();
    const auto parts = cObjMeshIO::readModel("obj/many.obj", stream.get(), producer.get(), nullptr);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].material.diffuse, zemMath::Color3<float>(1, 0, 0));
    // One address is opened in total: the model's own text comes from the stream and does not pass
    // through the producer.
    EXPECT_EQ(producer->opened.size(), 1u);
    for (const auto& [uri, count] : producer->opened) EXPECT_EQ(count, 1) << uri;
}

// Libraries and textures lie beside the model: a name that leaves its folder
// is refused before anything is opened.
TEST(cObjMeshIOTest, RefusesLibrariesAndTexturesOutsideTheModelsFolder) {
    // Covers a step up at the start and one hidden behind a subfolder: from obj,
    // mtl/../../cube.mtl ends one level above. The others leave the folder through a backslash, an
    // absolute path, a drive letter and a scheme.
    const char* outside[] = {"../cube.mtl", "mtl/../../cube.mtl", "..\\cube.mtl", "/etc/cube.mtl", "C:/cube.mtl",
                             "file:///etc/cube.mtl"};
    for (const char* name : outside) {
        SCOPED_TRACE(name);
        const std::string text = std::string("mtllib ") + name + "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
        auto stream = streamOver(text);
        const auto producer = std::make_shared<cCountingProducer>();
        try {
            (void)cObjMeshIO::readModel("obj/outside.obj", stream.get(), producer.get(), nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& e) {
            // The whole message is compared, and it must quote the name as the model wrote it, not
            // a resolved form.
            EXPECT_EQ(e.message.toStdString(), std::string("'obj/outside.obj' names '") + name +
                                                   "', which lies outside the model's folder.");
        }
        EXPECT_TRUE(producer->opened.empty());
    }
}

TEST(cObjMeshIOTest, BadFilesNameTheFileAndLine) {
    struct sCase {
        const char* name;
        const char* text;
        const char* message;
    };
    const sCase cases[] = {
        {"index beyond the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "'bad.obj' line 4: vertex index 4"},
        {"index 0", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "line 4: vertex index 0"},
        {"relative index before the start", "v 0 0 0\nf -1 -2 -3\n", "line 2: vertex index -2"},
        {"face before its vertices (truncated file)", "f 1 2 3\nv 0 0 0\n", "line 1: vertex index 1 is outside the 0"},
        {"texture index beyond", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", "line 5: texture coordinate index 2"},
        {"normal index beyond", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1//1 2//1 3//1\n", "line 4: normal index 1"},
        {"face of two corners", "v 0 0 0\nv 1 0 0\nf 1 2\n", "line 3: a face needs at least 3 corners"},
        {"vertex of two numbers", "v 0 0\n", "line 1: a vertex needs 3 coordinates"},
        {"not a number", "v 0 zero 0\n", "line 1: 'zero' is not a number"},
        {"huge index", "v 0 0 0\nf 1 1 99999999999999999999\n", "line 2: '99999999999999999999' is not an index"},
        {"after continued lines, the statement's first line",
         "v 0 0 \\\n0\nv 1 0 0\nv 0 1 0\nf 1 2 \\\n4\n", "line 5: vertex index 4"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        auto stream = streamOver(text);
        cTriangleMesh mesh;
        try {
            cObjMeshIO::read(mesh, "bad.obj", *stream, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_NE(e.message.toStdString().find(c.message), std::string::npos) << e.message.toStdString();
        }
    }
}

// read builds its one mesh while reading, readModel its parts once all is
// read; without materials both make the same mesh, also where what the
// first faces lack only later faces have.
TEST(cObjMeshIOTest, OneMeshIsTheSingleModelPart) {
    // The first text begins with plain faces and brings texture coordinates and normals later, so
    // the mesh built while reading has to fill in the earlier triangles. In the second a colour
    // appears after the first face, and -1 -2 -3 means vertices 4, 3 and 2. The third is a single
    // face of four corners whose first vertex alone has a colour.
    const char* const texts[] = {
        ("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\nvt 0.5 0.5\nvn 0 0 1\n"
         "f 4 2 3\nf 1 2 3\nf 1/1 2/1 3/1\nf 2//1 3//1 4//1\nf 4/1/1 3/1/1 1/1/1\nf 3 2 1\n"),
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 3 2 1\nv 1 1 1 0 1 0\nf -1 -2 -3\nf 1 2 3\n",
        "v 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 1\nf 2 3 4 1\n",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string bytes = text;
        auto stream = streamOver(bytes);
        cTriangleMesh mesh;
        cObjMeshIO::read(mesh, "same.obj", *stream, nullptr);
        // A second stream over the same bytes, since the first has been read to its end.
        auto again = streamOver(bytes);
        const auto parts = cObjMeshIO::readModel("same.obj", again.get(), nullptr, nullptr);
        ASSERT_EQ(parts.size(), 1u);
        const cTriangleMesh& part = *parts[0].mesh;
        const auto same = [](const auto& a, const auto& b) {
            // The counts are compared first, so the loop below never reads past the shorter list.
            if (a.count() != b.count()) return false;
            for (std::uint64_t i = 0; i < a.count(); ++i)
                if (!(a.at(i) == b.at(i))) return false;
            return true;
        };
        EXPECT_TRUE(same(mesh.vertices(), part.vertices()));
        EXPECT_TRUE(same(mesh.triangles(), part.triangles()));
        EXPECT_TRUE(same(mesh.normals(), part.normals()));
        EXPECT_TRUE(same(mesh.normalIndices(), part.normalIndices()));
        EXPECT_TRUE(same(mesh.textureCoordinates(), part.textureCoordinates()));
        EXPECT_TRUE(same(mesh.textureCoordinateIndices(), part.textureCoordinateIndices()));
        EXPECT_TRUE(same(mesh.colors(), part.colors()));
        // Two empty meshes would pass every comparison above.
        EXPECT_GT(mesh.triangleCount(), 0u);
    }
}

// Other programs write long statements over several lines, each but the
// last ending with a backslash.
TEST(cObjMeshIOTest, ReadsContinuedLines) {
    struct sCase {
        const char* name;
        const char* text;
        Vector3<float> firstVertex;
        std::uint32_t triangles;
    };
    // A backslash may touch the number before it and must not become part of it. In the CRLF case
    // the continuation is an empty line, which ends the statement without adding anything. In the
    // comment case the backslash belongs to the comment, so the vertex below it must still be
    // read.
    const sCase cases[] = {
        {"vertex and face", "v 0 0 \\\n0.5\nv 1 0 0\nv 0 1 0\nf 1 2 \\\n3\n", {0, 0, 0.5f}, 1},
        {"CRLF, backslash against the number", "v 0 0 0.5\\\r\n\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", {0, 0, 0.5f}, 1},
        {"over three lines, a comment after the backslash",
         "v 0 0 0.5\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 \\ # corners\n 2 \\\n 3 4\n", {0, 0, 0.5f}, 2},
        {"a comment ending with a backslash continues nothing",
         "# a note \\\nv 0 0 0.5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {0, 0, 0.5f}, 1},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBFv 0 0 0.5\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {0, 0, 0.5f}, 1},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        auto stream = streamOver(text);
        cTriangleMesh mesh;
        cObjMeshIO::read(mesh, "continued.obj", *stream, nullptr);
        ASSERT_EQ(mesh.triangleCount(), c.triangles);
        // A face of n corners is split into n - 2 triangles, and each text has one face that uses
        // all its vertices: 3 vertices for 1 triangle, 4 for 2.
        EXPECT_EQ(mesh.vertexCount(), c.triangles + 2);
        EXPECT_EQ(mesh.vertices().at(0), c.firstVertex);
    }
}

// The reader holds a line in a block of at most 256 KiB that grows for a
// longer line: here a face of 60,000 corners, about 350 KiB.
TEST(cObjMeshIOTest, ReadsALineLongerThanItsBlock) {
    constexpr int Corners = 60000;
    std::string text;
    for (int i = 0; i < Corners; ++i) text += "v " + std::to_string(i) + " 0 0\n";
    text += "f";
    for (int i = 1; i <= Corners; ++i) text += " " + std::to_string(i);
    // A vertex after the long line, used by no face. The mesh must therefore still have 60000
    // vertices, and 60000 - 2 = 59998 triangles.
    text += "\nv 9 9 9\n";
    auto stream = streamOver(text);
    cTriangleMesh mesh;
    cObjMeshIO::read(mesh, "long.obj", *stream, nullptr);
    EXPECT_EQ(mesh.triangleCount(), static_cast<std::uint32_t>(Corners - 2));
    EXPECT_EQ(mesh.vertexCount(), static_cast<std::uint32_t>(Corners));
    EXPECT_EQ(mesh.vertices().at(Corners - 1), Vector3<float>(Corners - 1, 0, 0));
}

// Anything of text reads as OBJ, where unknown statements are passed over:
// a file with no face, or one that is not 8-bit text, would come out as an
// empty model without these checks.
TEST(cObjMeshIOTest, FilesWithoutFacesOrTextAreErrors) {
    struct sCase {
        const char* name;
        std::string text;
        const char* message;
    };
    // The length is given because the text holds NUL bytes, at which a plain C string would end: 2
    // bytes of mark and 8 characters of 2 bytes make 18. The literal is cut before each digit 0,
    // which would otherwise be read as part of the escape in front of it.
    const std::string utf16 = std::string("\xFF\xFEv\0 \0" "0\0 \0" "0\0 \0" "0\0\n\0", 18);
    const std::vector<sCase> cases = {
        {"empty", "", "'empty.obj' holds no faces: not an OBJ model."},
        {"comments only", "# exported by hand\n\n", "holds no faces"},
        {"vertices only", "v 0 0 0\nv 1 0 0\nv 0 1 0\n", "holds no faces"},
        {"other text", "<html><body>Not found</body></html>\n", "holds no faces"},
        {"UTF-16 little-endian", utf16, "'empty.obj' line 1: UTF-16 text, not 8-bit text"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0v\0 \0" "0\0\n", 10), "line 1: UTF-16 text"},
        {"a NUL byte", std::string("v 0 0 0\nv 1 0 0\nv 0\0 1 0\nf 1 2 3\n", 33), "line 3: a NUL byte: not text"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both entry points must report the same faults.
        for (const bool asModel : {false, true}) {
            auto stream = streamOver(c.text);
            try {
                cTriangleMesh mesh;
                if (asModel) (void)cObjMeshIO::readModel("empty.obj", stream.get(), nullptr, nullptr);
                else cObjMeshIO::read(mesh, "empty.obj", *stream, nullptr);
                ADD_FAILURE() << "no exception";
            } catch (const zemCore::cExceptionBase& e) {
                EXPECT_NE(e.message.toStdString().find(c.message), std::string::npos) << e.message.toStdString();
            }
        }
    }
}

TEST(cObjMeshIOTest, MissingModelThrows) {
    cTriangleMesh mesh;
    EXPECT_THROW(cObjMeshIO::read(mesh, *testDataProducer(), "obj/none.obj"), zemCore::cExceptionBase);
}
