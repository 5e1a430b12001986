#include "render/cContextVertexArraySet.h"

#include "render/tests/RecordingDevice.h"

#include <benchmark/benchmark.h>

namespace {

using namespace renderTest;
using ulkGeometry::cTriangleSimplex;
using zemMath::Vector2;
using zemMath::Vector3;

// A square grid of two triangles a cell, shaped like a scanned surface: its
// normals are shared by the corners of a vertex (index arrays of their own
// that match the coordinates) except along every eighth row, where a crease
// splits them, and its texture coordinates follow the coordinates.
struct sGridMesh {
    zemCore::cArray<Vector3<float>> coordinates, normals;
    zemCore::cArray<Vector2<float>> textureCoordinates;
    zemCore::cArray<cTriangleSimplex> triangles, normalIndices, textureIndices;

    explicit sGridMesh(unsigned triangleCount) {
        unsigned side = 1;
        while (2 * side * side < triangleCount) ++side;
        const unsigned points = side + 1;
        for (unsigned y = 0; y < points; ++y) {
            for (unsigned x = 0; x < points; ++x) {
                coordinates.append({static_cast<float>(x), static_cast<float>(y), 0});
                normals.append({0, 0, 1});
                textureCoordinates.append({static_cast<float>(x) / side, static_cast<float>(y) / side});
            }
        }
        const unsigned creaseNormal = static_cast<unsigned>(normals.count());
        normals.append({0, 1, 0});
        for (unsigned y = 0; y < side; ++y) {
            for (unsigned x = 0; x < side; ++x) {
                const unsigned a = y * points + x, b = a + 1, c = a + points, d = c + 1;
                for (const cTriangleSimplex& t : {cTriangleSimplex(a, b, d), cTriangleSimplex(a, d, c)}) {
                    if (triangles.count() == triangleCount) return;
                    triangles.append(t);
                    textureIndices.append(t);
                    normalIndices.append(y % 8 == 7 ? cTriangleSimplex(creaseNormal, creaseNormal, creaseNormal) : t);
                }
            }
        }
    }
};

void deindex(benchmark::State& state) {
    const sGridMesh mesh(static_cast<unsigned>(state.range(0)));
    sVertexAttributeArrays attributes;
    attributes.normals = &mesh.normals;
    attributes.textureCoordinates = &mesh.textureCoordinates;
    attributes.normalIndices = &mesh.normalIndices;
    attributes.textureCoordinateIndices = &mesh.textureIndices;
    cFakeContext context(nullptr);
    const zemCore::cArray<Vector3<float>> none;
    for (auto _ : state) {
        cFakeVertexSet set(none, false, 0, nullptr);
        set.buildDeindexed(context, mesh.coordinates, mesh.triangles, attributes);
        benchmark::DoNotOptimize(set.uploadedVertices.data());
    }
    // Vertices taken in: three corners a triangle.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mesh.triangles.count()) * 3);
}
BENCHMARK(deindex)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
