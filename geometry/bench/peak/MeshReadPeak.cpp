// Reads one model file once, with our reader or with assimp, so that the
// peak memory of a read can be measured from outside (/usr/bin/time -v):
//
//   lumivor_geometry_readpeak write <folder>           writes the files of MeshFiles.h
//   lumivor_geometry_readpeak ours|assimp <file>       reads one .ply or .obj file
//
// Prints the counts read and, for ours, a checksum of every array of the
// mesh, so that two builds of the readers can be compared on the same file.

#include "geometry/cObjMeshIO.h"
#include "geometry/cPlyMeshIO.h"
#include "geometry/bench/MeshFiles.h"

#include "core/cExceptionBase.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

using ulkGeometry::cTriangleMesh;

namespace {

// FNV-1a over the bytes of each array, in a fixed order.
template <typename Array>
void addToChecksum(std::uint64_t& hash, const Array& array) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(array.data());
    const std::size_t size = static_cast<std::size_t>(array.count()) * sizeof(*array.data());
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
    hash = (hash ^ array.count()) * 0x100000001b3ull;
}

int readOurs(const std::filesystem::path& given) {
    const std::filesystem::path file = std::filesystem::absolute(given);
    const auto producer = zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(file.parent_path().string(), true));
    const std::string name = file.filename().string();
    cTriangleMesh mesh;
    if (file.extension() == ".ply") {
        const auto stream = producer->open(zemIO::cURI(name, true));
        if (!stream) throw std::runtime_error("cannot open " + file.string());
        ulkGeometry::cPlyMeshIO::readMesh(mesh, *stream, name);
    } else {
        ulkGeometry::cObjMeshIO::read(mesh, *producer, name);
    }
    std::uint64_t hash = 0xcbf29ce484222325ull;
    addToChecksum(hash, mesh.vertices());
    addToChecksum(hash, mesh.triangles());
    addToChecksum(hash, mesh.normals());
    addToChecksum(hash, mesh.normalIndices());
    addToChecksum(hash, mesh.textureCoordinates());
    addToChecksum(hash, mesh.textureCoordinateIndices());
    addToChecksum(hash, mesh.colors());
    addToChecksum(hash, mesh.colorIndices());
    std::printf("triangles %u vertices %u checksum %016llx\n", mesh.triangleCount(), mesh.vertexCount(),
                static_cast<unsigned long long>(hash));
    return 0;
}

int readWithAssimp(const std::filesystem::path& file) {
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(file.string(), 0);
    if (!scene || scene->mNumMeshes == 0) {
        std::fprintf(stderr, "%s\n", importer.GetErrorString());
        return 1;
    }
    std::printf("triangles %u vertices %u\n", scene->mMeshes[0]->mNumFaces, scene->mMeshes[0]->mNumVertices);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    try {
        if (mode == "write") {
            geometryBench::writeMeshFiles(argv[2]);
            return 0;
        }
        if (mode == "ours") return readOurs(argv[2]);
        if (mode == "assimp") return readWithAssimp(argv[2]);
    } catch (const zemCore::cExceptionBase& error) {
        std::fprintf(stderr, "%s\n", error.message.utf8());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: %s write <folder> | ours <file> | assimp <file>\n", argv[0]);
    return 2;
}
