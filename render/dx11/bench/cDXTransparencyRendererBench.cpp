#include "render/dx11/cDXTransparencyRenderer.h"

#include "geometry/cPlyMeshIO.h"
#include "geometry/cTriangleMesh.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

using namespace zemGraphics;

namespace {

constexpr float kPi = 3.14159265358979f;

// Nested spheres of 1,400,000 triangles together, standing in for an
// anatomical model: every pixel of the middle sees up to sixteen surfaces.
std::shared_ptr<ulkGeometry::cTriangleMesh> nestedSpheres() {
    auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
    constexpr unsigned shells = 8;
    constexpr unsigned rings = 296;
    constexpr unsigned segments = 296;
    for (unsigned shell = 0; shell < shells; ++shell) {
        const float radius = 1.0f - 0.1f * float(shell);
        const unsigned first = static_cast<unsigned>(mesh->vertices().count());
        for (unsigned ring = 0; ring <= rings; ++ring) {
            const float polar = kPi * float(ring) / float(rings);
            for (unsigned segment = 0; segment <= segments; ++segment) {
                const float azimuth = 2.0f * kPi * float(segment) / float(segments);
                mesh->vertices().append({radius * std::sin(polar) * std::cos(azimuth), radius * std::cos(polar),
                                         radius * std::sin(polar) * std::sin(azimuth)});
            }
        }
        for (unsigned ring = 0; ring < rings; ++ring)
            for (unsigned segment = 0; segment < segments; ++segment) {
                const unsigned a = first + ring * (segments + 1) + segment;
                const unsigned b = a + segments + 1;
                mesh->triangles().append({a, b, a + 1});
                mesh->triangles().append({a + 1, b, b + 1});
            }
    }
    return mesh;
}

// The model of LUMIVOR_BENCH_PLY when set, else the nested spheres; moved
// into the view volume (the frame draws without a camera), depth 0.1 to 0.9.
std::shared_ptr<ulkGeometry::cTriangleMesh> benchMesh() {
    std::shared_ptr<ulkGeometry::cTriangleMesh> mesh;
    if (const char* path = std::getenv("LUMIVOR_BENCH_PLY")) {
        mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        zemIO::cFileInputStream stream{zemIO::cFile(zemIO::cUNCPath(path))};
        ulkGeometry::cPlyMeshIO::readMesh(*mesh, stream);
    } else {
        mesh = nestedSpheres();
    }
    zemMath::Vector3<float> low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max()};
    zemMath::Vector3<float> high{-low.x, -low.y, -low.z};
    auto& vertices = mesh->vertices();
    for (std::uint64_t i = 0; i < vertices.count(); ++i) {
        const auto& v = vertices.at(i);
        low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
        high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
    }
    const float extent = std::max({high.x - low.x, high.y - low.y, 1e-6f});
    const float depth = std::max(high.z - low.z, 1e-6f);
    for (std::uint64_t i = 0; i < vertices.count(); ++i) {
        auto& v = vertices.at(i);
        v = {1.8f * (v.x - low.x) / extent - 0.9f, 1.8f * (v.y - low.y) / extent - 0.9f,
             0.1f + 0.8f * (high.z - v.z) / depth};
    }
    return mesh;
}

}  // namespace

// Frames per second of the model drawn half transparent at 1920 x 1080
// with 4x multisampling through the fragment lists; argument 1 draws it
// with ordinary blending instead, for comparison.
static void transparentModelFrame(benchmark::State& state) {
    cDXTextureRenderTarget target({1920, 1080}, 5, 4, true, false);
    auto renderer = cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setTransparencyEnabled(state.range(0) == 0);
    auto root = cSeparator::create();
    auto material = std::make_shared<cMaterial>("skin");
    material->setDiffuseColor({0.9f, 0.6f, 0.5f});
    material->setTransparency(0.5f);
    root->addNode(material);
    const auto mesh = benchMesh();
    root->addNode(cTriangleMeshNode::create(mesh, "model"));
    const auto frame = [&] {
        target.beginRender();
        target.render(*renderer, root);
        target.endRender();
    };
    // The first frame builds the buffers and compiles the programs.
    frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(mesh->triangles().count());
}
BENCHMARK(transparentModelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
