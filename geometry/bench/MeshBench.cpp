/*
 * Times the mesh readers against assimp on the same generated grids, from memory and from disk,
 * then the building of a partitioned mesh set and ray queries on it. A grid becomes OBJ or PLY
 * text, or meshes directly, before the timed loop starts, so that making the input does not count.
 * Inside the loop a reader benchmark makes a new mesh or scene and frees it again, so both sides
 * pay for building and for release. The disk benchmarks share one temporary folder, filled by
 * whichever of them runs first.
 */
#include "geometry/cObjMeshIO.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cPlyMeshIO.h"
#include "geometry/bench/MeshFiles.h"

#include "io/cByteSpanInputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <vector>

using ulkGeometry::cObjMeshIO;
using ulkGeometry::cPartitionedMeshSet;
using ulkGeometry::cPlyMeshIO;
using ulkGeometry::cTriangleMesh;
using zemMath::Vector3;

namespace {

// A wavy grid of n × n squares, two triangles each: the shape of a scanned
// surface, with shared vertices.
struct sGrid {
    std::vector<Vector3<float>> vertices;
    std::vector<std::uint32_t> triangles;  // three per triangle
};

// Gives (n + 1)² vertices, row by row, and 2n² triangles: n = 300 makes 90,601 vertices and
// 180,000 triangles.
sGrid makeGrid(std::uint32_t n) {
    sGrid grid;
    for (std::uint32_t y = 0; y <= n; ++y)
        for (std::uint32_t x = 0; x <= n; ++x)
            grid.vertices.push_back({x * 0.1f, y * 0.1f, 0.05f * std::sin(x * 0.3f) * std::cos(y * 0.2f)});
    for (std::uint32_t y = 0; y < n; ++y)
        for (std::uint32_t x = 0; x < n; ++x) {
            // A row holds n + 1 vertices. For n = 300, the square at x = 2, y = 1 has a = 303, b =
            // 304, c = 604, d = 605.
            const std::uint32_t a = y * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            // Both triangles share the diagonal from a to d and run counter-clockwise seen from
            // above, so the surface has one consistent winding.
            for (std::uint32_t i : {a, b, d, a, d, c}) grid.triangles.push_back(i);
        }
    return grid;
}

std::string objText(const sGrid& grid) {
    std::string text;
    char line[128];
    for (const auto& v : grid.vertices) {
        std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", v.x, v.y, v.z);
        text += line;
    }
    for (std::size_t i = 0; i < grid.triangles.size(); i += 3) {
        // OBJ counts vertices from 1, the grid from 0.
        std::snprintf(line, sizeof line, "f %u %u %u\n", grid.triangles[i] + 1, grid.triangles[i + 1] + 1,
                      grid.triangles[i + 2] + 1);
        text += line;
    }
    return text;
}

// The header states the vertex and face counts and the property types, so the body below must
// match it in order, number and width.
std::string plyText(const sGrid& grid, bool binary) {
    std::string text = std::string("ply\nformat ") + (binary ? "binary_little_endian" : "ascii") +
                       " 1.0\nelement vertex " + std::to_string(grid.vertices.size()) +
                       "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                       std::to_string(grid.triangles.size() / 3) + "\nproperty list uchar int vertex_indices\nend_header\n";
    char line[128];
    for (const auto& v : grid.vertices) {
        if (binary) {
            // Copies the floats as they lie in memory, 12 bytes a vertex. This matches the header
            // on a little-endian machine.
            text.append(reinterpret_cast<const char*>(&v.x), 4).append(reinterpret_cast<const char*>(&v.y), 4)
                .append(reinterpret_cast<const char*>(&v.z), 4);
        } else {
            std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", v.x, v.y, v.z);
            text += line;
        }
    }
    for (std::size_t i = 0; i < grid.triangles.size(); i += 3) {
        if (binary) {
            // A face is one count byte and three 4-byte indices, 13 bytes in all. The indices are
            // unsigned but stay far below 2³¹, so they read the same as the declared int.
            text += '\3';
            for (int k = 0; k < 3; ++k) text.append(reinterpret_cast<const char*>(&grid.triangles[i + k]), 4);
        } else {
            std::snprintf(line, sizeof line, "3 %u %u %u\n", grid.triangles[i], grid.triangles[i + 1],
                          grid.triangles[i + 2]);
            text += line;
        }
    }
    return text;
}

// The span does not own the bytes: the callers keep the text alive for longer than the stream.
zemIO::cByteSpanInputStream streamOver(const std::string& text) {
    return zemIO::cByteSpanInputStream(std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

void readObj(benchmark::State& state) {
    const std::string text = objText(makeGrid(300));
    for (auto _ : state) {
        // Reading uses the stream up, so each pass needs a new one over the same text.
        auto stream = streamOver(text);
        cTriangleMesh mesh;
        cObjMeshIO::read(mesh, "grid.obj", stream, nullptr);
        benchmark::DoNotOptimize(mesh.triangleCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readObj)->Unit(benchmark::kMillisecond);

void readPly(benchmark::State& state) {
    const std::string text = plyText(makeGrid(300), state.range(0) != 0);
    for (auto _ : state) {
        auto stream = streamOver(text);
        cTriangleMesh mesh;
        cPlyMeshIO::readMesh(mesh, stream, "grid.ply");
        benchmark::DoNotOptimize(mesh.triangleCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
// The argument reaches the function as state.range(0): 0 times the ascii form, 1 the binary one.
BENCHMARK(readPly)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);

// assimp on the same bytes, without post-processing: it leaves the
// triangles as they are and builds its scene, as ours build their meshes.
void readWithAssimp(benchmark::State& state, const std::string& text, const char* hint) {
    // One importer serves all passes, so setting up its format readers is not timed.
    Assimp::Importer importer;
    for (auto _ : state) {
        // Bytes in memory have no file name, so the hint supplies the extension by which assimp
        // picks a format.
        const aiScene* scene = importer.ReadFileFromMemory(text.data(), text.size(), 0, hint);
        if (!scene || scene->mNumMeshes == 0) {
            state.SkipWithError(importer.GetErrorString());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mNumFaces);
        // The importer owns the scene. Freeing it here puts the release into the timed pass, as
        // the mesh's destructor does in the benchmarks above.
        importer.FreeScene();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void readObjWithAssimp(benchmark::State& state) {
    readWithAssimp(state, objText(makeGrid(300)), "obj");
}
BENCHMARK(readObjWithAssimp)->Unit(benchmark::kMillisecond);

void readPlyWithAssimp(benchmark::State& state) {
    readWithAssimp(state, plyText(makeGrid(300), state.range(0) != 0), "ply");
}
BENCHMARK(readPlyWithAssimp)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);

// The files of MeshFiles.h, written on first use into a folder of their own
// below the temporary folder and removed at exit.
const geometryBench::sMeshFiles& diskFiles() {
    struct sFolder {
        std::filesystem::path path;
        geometryBench::sMeshFiles files;
        sFolder() {
            // The random suffix keeps two runs at the same time from sharing a folder, which the
            // first to finish would delete under the other.
            std::random_device random;
            path = std::filesystem::temp_directory_path() / ("lumivor-geometry-bench-" + std::to_string(random()));
            // The folder must exist before the files are written into it.
            std::filesystem::create_directories(path);
            files = geometryBench::writeMeshFiles(path);
        }
        ~sFolder() {
            // With an error code remove_all reports a failed deletion instead of throwing, which
            // in a destructor would end the program.
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    // Built once, on the first call, and destroyed at normal program exit, so the returned
    // reference holds for every benchmark.
    static const sFolder folder;
    return folder.files;
}

// The producer stands for the file's folder; the readers then name the file within it by its bare
// name.
std::shared_ptr<zemIO::cInputStreamProducer> producerFor(const std::filesystem::path& file) {
    return zemIO::makeFileInputStreamProducer(zemIO::locationFromNativePath(file.parent_path().string(), true));
}

const std::filesystem::path& plyFile(const benchmark::State& state) {
    return state.range(0) != 0 ? diskFiles().binaryPly : diskFiles().asciiPly;
}

// Real time throughout, the file cached by the system after its first
// read; at least two seconds each, so that the first read does not decide.
void readPlyFile(benchmark::State& state) {
    // Fetched ahead of the loop, since the first call writes all the files.
    const std::filesystem::path& file = plyFile(state);
    const auto producer = producerFor(file);
    const zemIO::cURI uri(file.filename().string(), true);
    for (auto _ : state) {
        // Opening is part of the timed pass, because assimp's ReadFile opens the file itself too.
        const auto stream = producer->open(uri);
        cTriangleMesh mesh;
        cPlyMeshIO::readMesh(mesh, *stream, file.filename().string());
        benchmark::DoNotOptimize(mesh.triangleCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(readPlyFile)->Arg(0)->Arg(1)->ArgName("binary")->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);

void readObjFile(benchmark::State& state) {
    const std::filesystem::path& file = diskFiles().obj;
    const auto producer = producerFor(file);
    for (auto _ : state) {
        cTriangleMesh mesh;
        // Takes the producer and a name instead of an open stream, so the opening falls inside
        // this call.
        cObjMeshIO::read(mesh, *producer, file.filename().string());
        benchmark::DoNotOptimize(mesh.triangleCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(readObjFile)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);

void readFileWithAssimp(benchmark::State& state, const std::filesystem::path& file) {
    Assimp::Importer importer;
    for (auto _ : state) {
        const aiScene* scene = importer.ReadFile(file.string(), 0);
        if (!scene || scene->mNumMeshes == 0) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes[0]->mNumFaces);
        importer.FreeScene();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

void readPlyFileWithAssimp(benchmark::State& state) {
    readFileWithAssimp(state, plyFile(state));
}
BENCHMARK(readPlyFileWithAssimp)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("binary")
    ->UseRealTime()
    ->MinTime(2)
    ->Unit(benchmark::kMillisecond);

void readObjFileWithAssimp(benchmark::State& state) {
    readFileWithAssimp(state, diskFiles().obj);
}
BENCHMARK(readObjFileWithAssimp)->UseRealTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// One million triangles: 16 meshes of a 177 × 177 grid, each shifted, or
// all of them as one mesh.
cPartitionedMeshSet::Meshes millionTriangles(int meshCount) {
    // Both choices give the same total: 2 · 708² = 16 · 2 · 177² = 1,002,528 triangles, so the two
    // timings compare directly.
    const std::uint32_t n = meshCount == 1 ? 708 : 177;
    const sGrid grid = makeGrid(n);
    cPartitionedMeshSet::Meshes meshes;
    for (int m = 0; m < meshCount; ++m) {
        auto mesh = std::make_shared<cTriangleMesh>();
        // The waves reach at most 0.05 up or down, so layers 2 apart never touch; sixteen of them
        // lie around z = 0 to 30.
        for (const auto& v : grid.vertices) mesh->vertices().append(v + Vector3<float>(0, 0, 2.0f * m));
        for (std::size_t i = 0; i < grid.triangles.size(); i += 3)
            mesh->triangles().append({grid.triangles[i], grid.triangles[i + 1], grid.triangles[i + 2]});
        meshes.append(mesh);
    }
    return meshes;
}

void buildPartitions(benchmark::State& state) {
    const auto meshes = millionTriangles(static_cast<int>(state.range(0)));
    std::int64_t triangles = 0;
    // Counted before the loop, to report the rate in triangles rather than in sets.
    for (std::uint64_t i = 0; i < meshes.count(); ++i) triangles += meshes.at(i)->triangleCount();
    for (auto _ : state) {
        // The set is destroyed at the end of the pass, so its release is timed along with its
        // construction.
        cPartitionedMeshSet set(meshes, 100, nullptr, true);
        benchmark::DoNotOptimize(set.partitionCount());
    }
    state.SetItemsProcessed(state.iterations() * triangles);
}
// Real time: with 16 meshes the work runs on the builder threads.
BENCHMARK(buildPartitions)->Arg(1)->Arg(16)->ArgName("meshes")->UseRealTime()->Unit(benchmark::kMillisecond);

void nearestAlongRay(benchmark::State& state) {
    const auto meshes = millionTriangles(16);
    const cPartitionedMeshSet set(meshes, 100, nullptr, true);
    // The fixed seed repeats the same rays from run to run, so that results can be compared.
    std::mt19937 random(1);
    // 17.7 is the side of a 177-square grid at 0.1 spacing; the depths reach past the lowest and
    // highest layers.
    std::uniform_real_distribution<float> across(0, 17.7f), depth(-5, 35);
    std::vector<std::pair<Vector3<float>, Vector3<float>>> rays;
    // Rays start at z = 40, above the top layer, and point down: the z of a direction lies between
    // −45 and −5.
    for (int i = 0; i < 1024; ++i)
        rays.emplace_back(Vector3<float>(across(random), across(random), 40),
                          Vector3<float>(across(random), across(random), depth(random)) -
                              Vector3<float>(across(random), across(random), 40));
    std::size_t next = 0;
    for (auto _ : state) {
        // One ray a pass, going round the 1,024 prepared ones, so that drawing random numbers is
        // not timed and no single ray decides the result.
        const auto& [origin, direction] = rays[next++ % rays.size()];
        std::int32_t triangle = 0;
        float distance = 0;
        benchmark::DoNotOptimize(set.findNearestAlongRay(origin, direction, triangle, distance));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(nearestAlongRay);

}  // namespace
