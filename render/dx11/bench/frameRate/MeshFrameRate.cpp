// Frames per second of one large mesh drawn offscreen at 1920 x 1080
// through the Direct3D renderer (on llvmpipe here, with every core it
// finds):
//
//   lumivor_render_dx11_framerate [model.ply | models folder] [--benchmark_... flags]
//
// Without a file it draws the synthetic organ of OrganMesh.h, about 1.4
// million triangles. The scene is what a model view draws (cModelFrames):
// the camera above the model, the headlight, one material. Three ways:
// opaque with back faces culled and 4x MSAA; half transparent through the
// fragment lists with one sample and with 4x MSAA. Each frame ends once its
// resolved picture can be read, so a frame is counted only when it is
// really drawn; the CPU column is the time of all the process's threads a
// frame. render/dx11/bench/compare-vtk.sh runs these beside VTK.
//
// Given a dataset's models folder (the full sample's
// build/sample-data/full/datasets/org.lumivor.sample.colin27/models), it
// draws every model opaque with the skin shown, seen from the front, with
// occlusion culling and without: the skin hides almost everything else.

#include "render/dx11/testing/ModelFrames.h"
#include "render/dx11/testing/OrganMesh.h"

#include "core/cExceptionBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace renderBench;

namespace {

std::shared_ptr<ulkGeometry::cTriangleMesh> gMesh;
std::vector<sSceneModel> gModels;

// The dataset's models with the skin in front of them.
void drawDatasetFrames(benchmark::State& state, bool culling) {
    cModelFrames frames(gModels, 4);
    frames.setOcclusionCulling(culling);
    frames.drawFrame();
    for (auto _ : state) frames.drawFrame();
    double triangles = 0;
    for (const sSceneModel& model : gModels) triangles += static_cast<double>(model.mesh->triangleCount());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = triangles;
    state.counters["covered"] = frames.coveredShare();
    if (culling) {
        state.counters["unitsTested"] = frames.occlusion().tested;
        state.counters["unitsDrawn"] = frames.occlusion().drawn;
        state.counters["unitsSkipped"] = frames.occlusion().skipped;
        // Passes drawn again in the last frame: 0 while the camera stands.
        state.counters["repeats"] = frames.occlusion().repeats;
    }
}

void drawFrames(benchmark::State& state, ModelLook look, int samples, bool culling) {
    cModelFrames frames(gMesh, look, samples);
    frames.setOcclusionCulling(culling);
    // The first frame makes the GPU objects and the storage the fragments
    // need; the loop measures the frames after it.
    frames.drawFrame();
    for (auto _ : state) frames.drawFrame();
    const double triangles = static_cast<double>(gMesh->triangleCount());
    const double covered = frames.coveredShare();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = triangles;
    state.counters["covered"] = covered;
    if (culling) {
        // Units of the last frame: of about 4,096 triangles each.
        state.counters["unitsTested"] = frames.occlusion().tested;
        state.counters["unitsDrawn"] = frames.occlusion().drawn;
        state.counters["unitsSkipped"] = frames.occlusion().skipped;
    }
    if (look == ModelLook::OrderIndependent) {
        const auto transparency = frames.transparency();
        const double coveredPixels = covered * cModelFrames::Width * cModelFrames::Height;
        state.counters["fragments"] = static_cast<double>(transparency.fragments);
        state.counters["fragmentsPerCoveredPixel"] =
            coveredPixels > 0.0 ? static_cast<double>(transparency.fragments) / coveredPixels : 0.0;
        state.counters["bands"] = transparency.regions;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(triangles));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    try {
        if (argc > 2) {
            std::fprintf(stderr, "usage: %s [model.ply] [--benchmark_... flags]\n", argv[0]);
            return 2;
        }
        if (argc == 2 && std::filesystem::is_directory(argv[1]))
            gModels = readDatasetModels(argv[1]);
        else
            gMesh = argc == 2 ? readPly(argv[1]) : makeOrganMesh(kOrganCells);
    } catch (const zemCore::cExceptionBase& e) {
        std::fprintf(stderr, "%s\n", e.message.toStdString().c_str());
        return 1;
    }
    // Process CPU time: the rasterizer's threads do most of the work, and on
    // a shared machine the work done per frame says more than the seconds.
    if (!gModels.empty()) {
        for (const bool culling : {true, false}) {
            benchmark::RegisterBenchmark(culling ? "datasetSkin/samples:4" : "datasetSkinUnculled/samples:4",
                                         [culling](benchmark::State& state) { drawDatasetFrames(state, culling); })
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->UseRealTime();
        }
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    const auto frames = [](ModelLook look, int samples, bool culling = true) {
        return [look, samples, culling](benchmark::State& state) { drawFrames(state, look, samples, culling); };
    };
    benchmark::RegisterBenchmark("opaque/samples:4", frames(ModelLook::Opaque, 4))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    // The same frames with occlusion culling off.
    benchmark::RegisterBenchmark("opaqueUnculled/samples:4", frames(ModelLook::Opaque, 4, false))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("orderIndependent/samples:1", frames(ModelLook::OrderIndependent, 1))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark("orderIndependent/samples:4", frames(ModelLook::OrderIndependent, 4))
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
