// Compares the readers' counts with those of Debian's assimp command, when it
// is installed (package assimp-utils); skipped otherwise.

#include "geometry/cObjMeshIO.h"
#include "geometry/cPlyMeshIO.h"

#include "io/cURI.h"

#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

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

}  // namespace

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
