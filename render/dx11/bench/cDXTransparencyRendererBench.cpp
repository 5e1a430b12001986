#include "render/dx11/cDXTransparencyRenderer.h"

#include "geometry/cTriangleMesh.h"
#include "render/dx11/testing/OrganMesh.h"
#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace zemGraphics;

namespace {

// The model of LUMIVOR_BENCH_PLY when set, else the synthetic organ of the
// drawing benchmark at 1.4 million triangles; moved into the view volume
// (the frame draws without a camera), depth 0.1 to 0.9.
std::shared_ptr<ulkGeometry::cTriangleMesh> benchMesh() {
    const char* const path = std::getenv("LUMIVOR_BENCH_PLY");
    const auto mesh = path ? renderBench::readPly(path) : renderBench::makeOrganMesh(renderBench::kOrganCells);
    const auto box = mesh->bounds(true);
    const zemMath::Vector3<float> low = box.minimum;
    const zemMath::Vector3<float> high = box.maximum;
    auto& vertices = mesh->vertices();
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
