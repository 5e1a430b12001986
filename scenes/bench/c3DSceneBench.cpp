// One frame of the 3D scene with the full sample dataset's models (all
// shown, the skin opaque, the three planes outlined, four labelled pins) drawn offscreen at
// 1920 x 1080 with 4x MSAA, beside the renderer's bare frame of the same
// triangles: every model's mesh written into one PLY, read back and drawn
// as render/dx11/bench/frameRate draws a model. Both use the framing
// camera of the merged mesh; each frame ends once its resolved picture can
// be read.

#include "scenes/bench/SampleScene.h"

#include "render/dx11/cDXRenderer.h"
#include "render/dx11/cDXTextureRenderTarget.h"
#include "render/dx11/testing/ModelFrames.h"

#include <benchmark/benchmark.h>

namespace {

using zemVolumeAppBench::benchInputs;
using zemVolumeAppBench::cSampleScene;
using zemVolumeAppBench::sBenchInputs;

void sceneFrame(benchmark::State& state) {
    sBenchInputs& inputs = benchInputs();
    constexpr int width = renderBench::cModelFrames::Width, height = renderBench::cModelFrames::Height;
    cSampleScene scene(inputs, {width, height});
    zemGraphics::cDXTextureRenderTarget target({width, height}, 5, 4, true, false);
    auto renderer = zemGraphics::cDXRenderer::create();
    renderer->setContext(target.context());
    renderer->setHeadlightEnabled(true);
    renderBench::cPictureWait waitForPicture;
    const auto frame = [&] {
        scene.prepareFrame();
        target.beginRender();
        target.render(*renderer, scene.root());
        target.endRender();
        waitForPicture(target);
    };
    // The first frames upload the meshes and draw the skin once nearly clear.
    frame();
    frame();
    for (auto _ : state) frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(inputs.merged->triangleCount());
    state.counters["covered"] = renderBench::coveredShare(target.resultImage());
}

void bareFrame(benchmark::State& state) {
    sBenchInputs& inputs = benchInputs();
    renderBench::cModelFrames frames(inputs.merged, renderBench::ModelLook::Opaque, 4);
    frames.drawFrame();
    for (auto _ : state) frames.drawFrame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(inputs.merged->triangleCount());
    state.counters["covered"] = frames.coveredShare();
}

}  // namespace

BENCHMARK(bareFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(sceneFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
