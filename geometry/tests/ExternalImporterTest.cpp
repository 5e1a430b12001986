// Reads models that other programs wrote (data/external, see its README)
// and compares the readers' counts and bounds with those recorded from
// Debian's assimp command, and with that command itself when it is
// installed (package assimp-utils); those comparisons are skipped otherwise.

#include "geometry/cObjMeshIO.h"
#include "geometry/cPlyMeshIO.h"

#include "core/cExceptionBase.h"
#include "io/cURI.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace geometryTest;
using ulkGeometry::cObjMeshIO;
using ulkGeometry::cPlyMeshIO;
using ulkGeometry::cTriangleMesh;

namespace {

namespace fs = std::filesystem;

bool assimpInstalled() {
    return std::system("assimp version > /dev/null 2>&1") == 0;
}

// The "Meshes:", "Vertices:" and "Faces:" lines of `assimp info`.
std::map<std::string, long> assimpCounts(const fs::path& file) {
    // A name of its own: tests and their copies may run side by side.
    const fs::path output = fs::temp_directory_path() /
                            ("lumivor-assimp-" + file.stem().string() + "-" + std::to_string(std::random_device()()) + ".txt");
    const std::string command = "assimp info \"" + file.string() + "\" > \"" + output.string() + "\" 2>&1";
    std::map<std::string, long> counts;
    if (std::system(command.c_str()) != 0) return counts;
    std::ifstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        long value = 0;
        if (words >> key >> value && (key == "Meshes:" || key == "Vertices:" || key == "Faces:") && !counts.count(key))
            counts[key] = value;
    }
    fs::remove(output);
    return counts;
}

// What `assimp info` says of a file: the counts after its default
// processing (which triangulates and joins equal vertices) and after a raw
// import (which keeps polygons and every vertex as the file has it).
struct sAssimpInfo {
    long rawVertices = -1, rawFaces = -1, vertices = -1, faces = -1;
    std::string rawPrimitives, primitives;
    zemMath::Vector3<float> minimum, maximum;
};

std::map<std::string, std::string> assimpFields(const fs::path& file, bool raw) {
    const fs::path output = fs::temp_directory_path() / ("lumivor-assimp-" + file.stem().string() + "-" +
                                                         std::to_string(std::random_device()()) + ".txt");
    const std::string command =
        "assimp info \"" + file.string() + "\"" + (raw ? " -r" : "") + " > \"" + output.string() + "\" 2>&1";
    std::map<std::string, std::string> fields;
    if (std::system(command.c_str()) == 0) {
        std::ifstream in(output);
        std::string line;
        while (std::getline(in, line)) {
            const std::size_t colon = line.find(':');
            const bool point = line.rfind("Minimum point", 0) == 0 || line.rfind("Maximum point", 0) == 0;
            if (point) fields.emplace(line.substr(0, 13), line.substr(13));
            else if (colon != std::string::npos) fields.emplace(line.substr(0, colon), line.substr(colon + 1));
        }
    }
    fs::remove(output);
    return fields;
}

zemMath::Vector3<float> pointOf(const std::string& text) {
    zemMath::Vector3<float> p;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    char bracket = 0;
    in >> bracket >> p.x >> p.y >> p.z;
    return p;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

sAssimpInfo assimpInfo(const fs::path& file) {
    sAssimpInfo info;
    auto raw = assimpFields(file, true), processed = assimpFields(file, false);
    const auto number = [](std::map<std::string, std::string>& fields, const char* key) {
        return fields.count(key) ? std::stol(fields[key]) : -1L;
    };
    info.rawVertices = number(raw, "Vertices");
    info.rawFaces = number(raw, "Faces");
    info.vertices = number(processed, "Vertices");
    info.faces = number(processed, "Faces");
    info.rawPrimitives = trimmed(raw["Primitive Types"]);
    info.primitives = trimmed(processed["Primitive Types"]);
    info.minimum = pointOf(raw["Minimum point"]);
    info.maximum = pointOf(raw["Maximum point"]);
    return info;
}

enum class Reader { Ply, Obj };

// A file of data/external (or, for the larger ones, of the package
// assimp-testmodels where it is installed), with what assimp 5.2.5 reports
// for it: triangles (its faces once triangulated), vertices (PLY: the raw
// import's; OBJ: its joined vertices, comparable with ours only where it
// keeps one mesh per material as we do; -1 where not) and bounds.
struct sExternalCase {
    const char* file;
    Reader reader;
    std::uint32_t triangles;
    long vertices;
    zemMath::Vector3<float> minimum, maximum;
};

const sExternalCase ExternalCases[] = {
    {"PLY/cube.ply", Reader::Ply, 12, 8, {0, 0, 0}, {1, 1, 1}},
    {"PLY/cube_binary.ply", Reader::Ply, 12, 8, {0, 0, 0}, {1, 1, 1}},
    {"PLY/cube_uv.ply", Reader::Ply, 12, 24, {-1, -1.000001f, -1}, {1, 1, 1}},
    {"PLY/float-color.ply", Reader::Ply, 1, 3, {0, 0, 0}, {200, 200, 0}},
    {"/usr/share/assimp/models/PLY/Wuson.ply", Reader::Ply, 3732, 11184, {-0.459976f, -0.000566f, -1.622242f},
     {0.459976f, 1.515251f, 1.622242f}},
    {"OBJ/box.obj", Reader::Obj, 12, 8, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"OBJ/cube_usemtl.obj", Reader::Obj, 12, 28, {0, 0, 0}, {1, 1, 1}},
    {"OBJ/cube_with_vertexcolors.obj", Reader::Obj, 12, 24, {0, 0, 0}, {1, 1, 1}},
    {"OBJ/concave_polygon.obj", Reader::Obj, 64, -1, {-1.146f, 1.6575f, 1.6055f}, {-1.146f, 3.1425f, 3.0905f}},
    {"OBJ/spider.obj", Reader::Obj, 1368, -1, {-92.655235f, -42.233826f, -106.6912f}, {57.936218f, 37.503952f, 86.6912f}},
    {"/usr/share/assimp/models/OBJ/WusonOBJ.obj", Reader::Obj, 3732, 2117, {-0.459976f, -0.000566f, -1.622242f},
     {0.459976f, 1.515251f, 1.622242f}},
};

fs::path pathOf(const sExternalCase& c) {
    const fs::path file(c.file);
    return file.is_absolute() ? file : fs::path(LUMIVOR_TEST_DATA) / "external" / file;
}

// What our readers make of the file: all triangles, the vertices once
// separately indexed attributes are unified (per material for OBJ, as
// assimp keeps them), and the bounds of everything.
struct sOurs {
    std::uint32_t triangles = 0, vertices = 0;
    zemMath::cBoundingBox<float> bounds;
};

sOurs readOurs(const sExternalCase& c) {
    sOurs ours;
    const auto producer = zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(pathOf(c).parent_path().string(), true));
    const std::string name = pathOf(c).filename().string();
    bool first = true;
    const auto add = [&](cTriangleMesh& mesh) {
        mesh.unifyVertexIndices();
        ours.triangles += mesh.triangleCount();
        ours.vertices += mesh.vertexCount();
        const auto bounds = mesh.bounds(true);
        for (int k = 0; k < 3 && mesh.vertexCount() != 0; ++k) {
            float& low = k == 0 ? ours.bounds.minimum.x : k == 1 ? ours.bounds.minimum.y : ours.bounds.minimum.z;
            float& high = k == 0 ? ours.bounds.maximum.x : k == 1 ? ours.bounds.maximum.y : ours.bounds.maximum.z;
            const float meshLow = k == 0 ? bounds.minimum.x : k == 1 ? bounds.minimum.y : bounds.minimum.z;
            const float meshHigh = k == 0 ? bounds.maximum.x : k == 1 ? bounds.maximum.y : bounds.maximum.z;
            low = first ? meshLow : std::min(low, meshLow);
            high = first ? meshHigh : std::max(high, meshHigh);
        }
        first &= mesh.vertexCount() == 0;
    };
    if (c.reader == Reader::Ply) {
        auto stream = producer->open(zemIO::cURI(name, true));
        cTriangleMesh mesh;
        cPlyMeshIO::readMesh(mesh, *stream, name);
        add(mesh);
    } else {
        for (const auto& part : cObjMeshIO::readModel(name, nullptr, producer.get(), nullptr)) add(*part.mesh);
    }
    return ours;
}

void expectWithinPrintedPrecision(const zemMath::Vector3<float>& actual, const zemMath::Vector3<float>& expected) {
    // assimp prints six decimals.
    const float a[3] = {actual.x, actual.y, actual.z}, e[3] = {expected.x, expected.y, expected.z};
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], e[k], 1e-6 + 1e-6 * std::abs(e[k])) << "axis " << k;
}

}  // namespace

TEST(ExternalImporterTest, ReadersAgreeWithTheCountsRecordedFromAssimp) {
    for (const sExternalCase& c : ExternalCases) {
        SCOPED_TRACE(c.file);
        if (!fs::exists(pathOf(c))) {
            // Only the package's larger models may be missing.
            EXPECT_TRUE(fs::path(c.file).is_absolute());
            continue;
        }
        const sOurs ours = readOurs(c);
        EXPECT_EQ(ours.triangles, c.triangles);
        if (c.vertices >= 0) {
            EXPECT_EQ(ours.vertices, static_cast<std::uint32_t>(c.vertices));
        }
        expectWithinPrintedPrecision(ours.bounds.minimum, c.minimum);
        expectWithinPrintedPrecision(ours.bounds.maximum, c.maximum);
    }
}

TEST(ExternalImporterTest, RecordedCountsAreWhatAssimpSays) {
    if (!assimpInstalled()) GTEST_SKIP() << "assimp is not installed";
    for (const sExternalCase& c : ExternalCases) {
        SCOPED_TRACE(c.file);
        if (!fs::exists(pathOf(c))) continue;
        const sAssimpInfo info = assimpInfo(pathOf(c));
        // Polygons count as faces in a raw import; the processed one
        // triangulates them (and may turn degenerate triangles into lines).
        const long triangles = info.rawPrimitives == "triangles" ? info.rawFaces : info.faces;
        EXPECT_EQ(triangles, static_cast<long>(c.triangles));
        if (c.vertices >= 0) {
            EXPECT_EQ(c.reader == Reader::Ply ? info.rawVertices : info.vertices, c.vertices);
        }
        expectWithinPrintedPrecision(info.minimum, c.minimum);
        expectWithinPrintedPrecision(info.maximum, c.maximum);
    }
}

TEST(ExternalImporterTest, PlyCountsAgree) {
    if (!assimpInstalled()) GTEST_SKIP() << "assimp is not installed";
    const fs::path file = fs::path(LUMIVOR_TEST_DATA) / "ply" / "square.ply";
    auto stream = testDataProducer()->open(zemIO::cURI("ply/square.ply", true));
    ASSERT_TRUE(stream);
    cTriangleMesh mesh;
    cPlyMeshIO::readMesh(mesh, *stream);
    const auto counts = assimpCounts(file);
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts.at("Meshes:"), 1);
    EXPECT_EQ(counts.at("Vertices:"), mesh.vertexCount());
    EXPECT_EQ(counts.at("Faces:"), mesh.triangleCount());
}

TEST(ExternalImporterTest, ObjCountsAgree) {
    if (!assimpInstalled()) GTEST_SKIP() << "assimp is not installed";
    const fs::path file = fs::path(LUMIVOR_TEST_DATA) / "obj" / "cube.obj";
    const auto parts = cObjMeshIO::readModel("obj/cube.obj", nullptr, testDataProducer().get(), nullptr);
    std::uint32_t triangles = 0;
    for (const auto& part : parts) triangles += part.mesh->triangleCount();
    const auto counts = assimpCounts(file);
    ASSERT_EQ(counts.size(), 3u);
    // Both keep one mesh per material; assimp splits vertices by corner, so
    // only meshes and faces compare.
    EXPECT_EQ(counts.at("Meshes:"), static_cast<long>(parts.size()));
    EXPECT_EQ(counts.at("Faces:"), triangles);
}
