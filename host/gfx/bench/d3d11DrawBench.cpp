/*
 * Times offscreen frames of a grid mesh at two extremes: a thousand draw calls of a tiny mesh, so
 * that the cost per call shows, and one draw of about a million triangles at 1920 x 1080.
 */
#include "host/gfx/bench/cBenchScene.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace host;
using host::bench::cScene;
using host::bench::makeGrid;

namespace {

void drawCallsOfASmallMesh(benchmark::State& state) {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    // 4 cells a side give 2 x 4 x 4 = 32 triangles, little work per call.
    makeGrid(4, vertices, indices);
    cScene scene(64, 64, vertices, indices);
    constexpr int kDrawsPerFrame = 1000;
    for (auto _ : state) {
        scene.beginFrame();
        for (int i = 0; i < kDrawsPerFrame; ++i)
            scene.draw();
        benchmark::DoNotOptimize(scene.finishFrame());
    }
    state.SetItemsProcessed(state.iterations() * kDrawsPerFrame);
}
BENCHMARK(drawCallsOfASmallMesh)->Unit(benchmark::kMillisecond);

void trianglesOfAMillionTriangleMeshAt1080p(benchmark::State& state) {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    makeGrid(708, vertices, indices);  // 2 x 708 x 708 = 1,002,528 triangles
    cScene scene(1920, 1080, vertices, indices);
    for (auto _ : state) {
        scene.beginFrame();
        scene.draw();
        benchmark::DoNotOptimize(scene.finishFrame());
    }
    // Three indices make a triangle, so the reported rate is triangles per second.
    state.SetItemsProcessed(state.iterations() * (scene.indexCount() / 3));
}
BENCHMARK(trianglesOfAMillionTriangleMeshAt1080p)->Unit(benchmark::kMillisecond);

}  // namespace
