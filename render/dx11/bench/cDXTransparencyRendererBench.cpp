#include "render/dx11/cDXTransparencyRenderer.h"

#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace renderBench;

namespace {

// The model of LUMIVOR_BENCH_PLY when set, else the synthetic organ of the
// frame-rate benchmark at 1.4 million triangles.
std::shared_ptr<ulkGeometry::cTriangleMesh> benchMesh() {
    const char* const path = std::getenv("LUMIVOR_BENCH_PLY");
    return path ? readPly(path) : makeOrganMesh(kOrganCells);
}

}  // namespace

// Frames per second of the model drawn half transparent at 1920 x 1080
// with 4x multisampling, seen by a camera and lit, through the fragment
// lists; argument 1 draws it with ordinary blending instead, for
// comparison. Each frame is waited for.
static void transparentModelFrame(benchmark::State& state) {
    const auto mesh = benchMesh();
    const bool lists = state.range(0) == 0;
    cModelFrames frames(mesh, lists ? ModelLook::OrderIndependent : ModelLook::Blended, 4);
    // The first frame builds the buffers, compiles the programs and sizes
    // the fragment storage.
    frames.drawFrame();
    for (auto _ : state) frames.drawFrame();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = double(mesh->triangles().count());
    if (lists) {
        const double coveredPixels = frames.coveredShare() * cModelFrames::Width * cModelFrames::Height;
        state.counters["fragmentsPerCoveredPixel"] =
            coveredPixels > 0.0 ? double(frames.transparency().fragments) / coveredPixels : 0.0;
    }
}
BENCHMARK(transparentModelFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
