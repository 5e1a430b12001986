#include "geometry/cPlyMeshIO.h"

#include "core/cExceptionBase.h"
#include "io/cURI.h"
#include "testing/StreamTestSupport.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace geometryTest;
using ulkGeometry::cPlyMeshIO;
using ulkGeometry::cTriangleMesh;
using ulkGeometry::cTriangleSimplex;
using zemMath::Color3;
using zemMath::Vector2;
using zemMath::Vector3;

namespace {

// A tetrahedron with normals, texture coordinates and 16-bit colours, in
// each of the three encodings, with a pentagon face fanned into three.
const char* const TetraHeader =
    "element vertex 5\n"
    "property double x\nproperty float y\nproperty float z\n"
    "property float nx\nproperty float ny\nproperty float nz\n"
    "property float s\nproperty float t\n"
    "property ushort red\nproperty ushort green\nproperty ushort blue\n"
    "element face 3\n"
    "property list uchar uint vertex_indices\n"
    "property list uchar float texcoord\n"
    "end_header\n";

struct sVertex {
    double x;
    float y, z, nx, ny, nz, s, t;
    std::uint16_t r, g, b;
};
const sVertex Vertices[5] = {{0, 0, 0, 0, 0, 1, 0, 0, 65535, 0, 0},
                             {1, 0, 0, 0, 0, 1, 1, 0, 0, 65535, 0},
                             {1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 65535},
                             {0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0},
                             {0.5, 0.5, 1, 0, 0, 1, 0.5f, 0.5f, 32768, 32768, 32768}};
const std::vector<std::vector<std::uint32_t>> Faces = {{0, 1, 2, 3, 4}, {0, 1, 4}, {1, 2, 4}};

class cBytes {
public:
    explicit cBytes(bool bigEndian) : mBig(bigEndian) {}
    template <typename T>
    void put(T value) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &value, sizeof(T));
        if (mBig == (std::endian::native == std::endian::little)) std::reverse(b, b + sizeof(T));
        text.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    std::string text;

private:
    bool mBig;
};

std::string tetra(const std::string& format) {
    std::string file = "ply\nformat " + format + " 1.0\n" + TetraHeader;
    if (format == "ascii") {
        for (const sVertex& v : Vertices)
            file += std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z) + " 0 0 1 " +
                    std::to_string(v.s) + " " + std::to_string(v.t) + " " + std::to_string(v.r) + " " +
                    std::to_string(v.g) + " " + std::to_string(v.b) + "\n";
        for (const auto& f : Faces) {
            file += std::to_string(f.size());
            for (std::uint32_t i : f) file += " " + std::to_string(i);
            file += " 2 0.5 0.5\n";
        }
        return file;
    }
    cBytes bytes(format == "binary_big_endian");
    for (const sVertex& v : Vertices) {
        bytes.put(v.x);
        for (float f : {v.y, v.z, v.nx, v.ny, v.nz, v.s, v.t}) bytes.put(f);
        for (std::uint16_t c : {v.r, v.g, v.b}) bytes.put(c);
    }
    for (const auto& f : Faces) {
        bytes.put(static_cast<std::uint8_t>(f.size()));
        for (std::uint32_t i : f) bytes.put(i);
        bytes.put(static_cast<std::uint8_t>(2));
        bytes.put(0.5f);
        bytes.put(0.5f);
    }
    return file + bytes.text;
}

std::string messageOfPlyFile(const std::string& file) {
    auto stream = streamOver(file);
    cTriangleMesh mesh;
    try {
        cPlyMeshIO::readMesh(mesh, *stream, "bad.ply");
    } catch (const zemCore::cExceptionBase& e) {
        return e.message.toStdString();
    }
    return "no exception";
}

}  // namespace

TEST(cPlyMeshIOTest, ReadsEveryEncoding) {
    for (const char* format : {"ascii", "binary_little_endian", "binary_big_endian"}) {
        SCOPED_TRACE(format);
        const std::string file = tetra(format);
        auto stream = streamOver(file);
        cTriangleMesh mesh;
        cPlyMeshIO::readMesh(mesh, *stream);
        ASSERT_EQ(mesh.vertexCount(), 5u);
        ASSERT_EQ(mesh.triangleCount(), 5u);
        EXPECT_EQ(mesh.triangle(0), cTriangleSimplex(0, 1, 2));
        EXPECT_EQ(mesh.triangle(2), cTriangleSimplex(0, 3, 4));
        EXPECT_EQ(mesh.triangle(4), cTriangleSimplex(1, 2, 4));
        EXPECT_EQ(mesh.vertices().at(4), Vector3<float>(0.5f, 0.5f, 1));
        ASSERT_EQ(mesh.normalCount(), 5u);
        EXPECT_EQ(mesh.normals().at(2), Vector3<float>(0, 0, 1));
        ASSERT_EQ(mesh.textureCoordinateCount(), 5u);
        EXPECT_EQ(mesh.textureCoordinates().at(2), Vector2<float>(1, 1));
        ASSERT_EQ(mesh.colorCount(), 5u);
        EXPECT_EQ(mesh.colors().at(1), Color3<float>(0, 1, 0));
        EXPECT_NEAR(mesh.colors().at(4).red, 0.5f, 1e-4f);
        EXPECT_EQ(mesh.normalIndices().count(), 0u) << "attributes are indexed by vertex";
    }
}

TEST(cPlyMeshIOTest, ReadsTheSquareFixture) {
    auto stream = testDataProducer()->open(zemIO::cURI("ply/square.ply", true));
    ASSERT_TRUE(stream);
    cTriangleMesh mesh;
    cPlyMeshIO::readMesh(mesh, *stream, "square.ply");
    EXPECT_EQ(mesh.vertexCount(), 4u);
    EXPECT_EQ(mesh.triangleCount(), 2u);
    EXPECT_EQ(mesh.colors().at(3), Color3<float>(1, 1, 1));
    EXPECT_EQ(mesh.normalCount(), 0u);
}

TEST(cPlyMeshIOTest, BadFilesNameTheStreamAndWhere) {
    const std::string ascii = tetra("ascii");
    const std::string binary = tetra("binary_little_endian");
    const std::size_t body = binary.find("end_header\n") + 11;
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    };
    struct sCase {
        const char* name;
        std::string file;
        const char* message;
    };
    const std::vector<sCase> cases = {
        {"not PLY", "obj\n", "'bad.ply' line 1: not a PLY file"},
        {"no end of header", "ply\nformat ascii 1.0\nelement vertex 1\n", "the header has no end_header"},
        {"no format", "ply\nend_header\n", "the header has no format"},
        {"unknown type", "ply\nformat ascii 1.0\nelement vertex 1\nproperty quad x\nend_header\n",
         "line 4: unknown property type 'quad'"},
        {"ascii truncated", ascii.substr(0, ascii.size() - 20), "the data ends early"},
        {"binary truncated", binary.substr(0, binary.size() - 3), "'bad.ply' byte"},
        {"ascii index beyond the vertices", replaced(ascii, "3 0 1 4", "3 0 1 5"),
         "line 25: vertex index 5 is outside the 5 vertices"},
        {"ascii negative index", replaced(ascii, "3 0 1 4", "3 0 -1 4"), "vertex index -1"},
        {"ascii face of two corners", replaced(ascii, "3 0 1 4", "2 0 1"), "a face needs at least 3 corners"},
        {"ascii not a number", replaced(ascii, "0.500000 0.500000 1.000000", "0.5 half 1"), "'half' is not a number"},
        {"vertex count beyond the data", replaced(binary, "element vertex 5", "element vertex 4000000000"),
         "element 'vertex' claims 4000000000 entries, more than the data can hold"},
        {"face count beyond the data", replaced(binary, "element face 3", "element face 999999999"),
         "element 'face' claims 999999999"},
        {"binary index beyond the vertices",
         [&] {
             std::string file = binary;
             // The first index of the first face, after 5 vertices of 42 bytes and the count.
             file[body + 5 * 42 + 1] = 9;
             return file;
         }(),
         "vertex index 9 is outside the 5 vertices"},
        {"list longer than the data",
         [&] {
             std::string file = replaced(binary, "list uchar uint vertex_indices", "list uint uint vertex_indices");
             const std::size_t start = file.find("end_header\n") + 11 + 5 * 42;
             file.replace(start, 1, std::string("\xFF\xFF\xFF\x7F", 4));
             return file;
         }(),
         "more than the data can hold"},
        // Found by the fuzzer: a NaN list count or index was cast to an
        // integer on its way into the message; a header ending with the
        // data made the reader start past its end.
        {"list count NaN",
         std::string("ply\nformat binary_little_endian 1.0\nelement vertex 1\nproperty float x\n"
                     "element face 1\nproperty list float uint vertex_indices\nend_header\n") +
             std::string("\0\0\0\0\0\0\xC0\x7F", 8),
         "byte 144: a list of nan values, more than the data can hold"},
        {"index NaN",
         std::string("ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty uchar x\n"
                     "element face 1\nproperty list uchar float vertex_indices\nend_header\n\1\2\3\3") +
             std::string("\x7F\xC0\0\0\0\0\0\0\0\0\0\0", 12),
         "vertex index nan is outside the 3 vertices"},
        {"index 1e30", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nelement face 1\n"
                       "property list uchar float vertex_indices\nend_header\n0\n1\n2\n3 0 1 1e30\n",
         "line 11: vertex index 1e+30 is outside the 3 vertices"},
        {"header without a newline after end_header",
         "ply\nformat binary_big_endian 2.0\nelement vertex 2\nproperty float x\nelement face 2\n"
         "property list uchar uint vertex_indices\nend_header\x0b n" + std::string(5, '\0') + "p",
         "element 'vertex' claims 2 entries, more than the data can hold"},
        {"second vertex element",
         "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nelement vertex 1\nproperty float nx\n"
         "end_header\n0\n0\n",
         "line 5: a second vertex element"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = messageOfPlyFile(c.file);
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
}

// Text far longer than the block the reader streams it through, so that
// numbers and lines are cut at block ends, from streams that tell their size
// right, too small (as a compressed entry of unknown size does) and too large.
TEST(cPlyMeshIOTest, StreamsLongTextWhateverSizeTheStreamTells) {
    const std::uint32_t count = 40000;
    std::string file = "ply\nformat ascii 1.0\nelement vertex " + std::to_string(count) +
                       "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                       std::to_string(count - 2) + "\nproperty list uchar int vertex_indices\nend_header\n";
    for (std::uint32_t i = 0; i < count; ++i)
        file += std::to_string(i) + ".25 " + std::to_string(i % 7) + " -" + std::to_string(i) + "e-3\n";
    for (std::uint32_t i = 0; i + 2 < count; ++i)
        file += "3 " + std::to_string(i) + " " + std::to_string(i + 1) + " " + std::to_string(i + 2) + "\n";
    const std::uint64_t lastLine = 9 + 2 * std::uint64_t(count) - 2;
    const std::string badLast = file.substr(0, file.rfind("3 ")) + "3 0 1 " + std::to_string(count) + "\n";

    for (const std::optional<std::uint64_t> claimed :
         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(1), std::optional<std::uint64_t>(1ull << 40)}) {
        SCOPED_TRACE(claimed ? std::to_string(*claimed) : "exact");
        zemTest::cMemoryInputStream stream(zemTest::bytesOf(file), claimed);
        cTriangleMesh mesh;
        cPlyMeshIO::readMesh(mesh, stream, "long.ply");
        ASSERT_EQ(mesh.vertexCount(), count);
        ASSERT_EQ(mesh.triangleCount(), count - 2);
        // As the reader reads them: a double, then rounded to float.
        EXPECT_EQ(mesh.vertices().at(count - 1),
                  Vector3<float>(39999.25f, float(39999 % 7), static_cast<float>(-39999e-3)));
        EXPECT_EQ(mesh.vertices().at(12345),
                  Vector3<float>(12345.25f, float(12345 % 7), static_cast<float>(-12345e-3)));
        EXPECT_EQ(mesh.triangle(count - 3), cTriangleSimplex(count - 3, count - 2, count - 1));

        zemTest::cMemoryInputStream bad(zemTest::bytesOf(badLast), claimed);
        try {
            cPlyMeshIO::readMesh(mesh, bad, "long.ply");
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(e.message.toStdString(), "'long.ply' line " + std::to_string(lastLine) + ": vertex index " +
                                                   std::to_string(count) + " is outside the " +
                                                   std::to_string(count) + " vertices");
        }
    }
}
