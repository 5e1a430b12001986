#include "volume/cCoordinatedSliceImageGenerator.h"
#include "volume/cSliceImageGenerator.h"
#include "volume/cUncompressedVolume.h"

#include "canvas/image/cImage.h"
#include "host/process/process.h"
#include "host/text/Json.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// 512 x 512 images of the 512^3 benchmark volume (the full sample set's
// bench-t1, as signed 16-bit voxels, one 16-bit channel out), the plane
// moved a voxel along its normal between requests: the generator with 4
// workers from request to imageGenerated (back to back, or one request every
// 10 ms as a dragged plane makes them), sampleSlice alone on one thread, and
// the copy limit (the slice's bytes copied straight out of the volume).
// Beside them, as benchmarks of their own so that their rounds interleave
// with ours in one run: VTK's vtkImageReslice on the same voxels and planes
// (bench/vtk_reslice.py, one process a round) at 1 and 4 threads and at its
// default. process_cpu_us is the processor time of every thread of the
// process a slice, which the other builds on a shared machine disturb less
// than wall time. volume/bench/run-slice-benchmarks.sh installs VTK's Python
// module and runs these in interleaved rounds.

using namespace zemImaging;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

constexpr unsigned sliceEdge = 512;

// The last case is the refined (trilinear) axial slice of a plane move, which
// the generator's refined run is measured against; VTK does not cut it.
enum SliceCase { Axial, Coronal, Sagittal, ObliqueNearest, ObliqueTrilinear, AxialTrilinear };
const char* const caseNames[] = {"axial", "coronal", "sagittal", "oblique_nearest", "oblique_trilinear"};

bool isTrilinear(SliceCase slice) { return slice == ObliqueTrilinear || slice == AxialTrilinear; }

struct sBenchVolume {
    std::shared_ptr<cUncompressedVolume> voxels;
    float voxelSize = 1.0f;
    std::string failure;
};

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Read once per process: the 8-bit original widened to signed 16-bit.
const sBenchVolume& benchVolume() {
    static const sBenchVolume volume = [] {
        sBenchVolume result;
        const auto folder = zemTest::sampleDataFolder(zemTest::SampleSet::Full);
        std::string error;
        const auto geometry = json11::Json::parse(readWhole(folder / "bench-t1.json"), error);
        const std::string bytes = readWhole(folder / "bench-t1.u8");
        if (!error.empty() || bytes.empty()) {
            result.failure = "the benchmark volume is missing; make it with: " +
                             zemTest::sampleDataCommand(zemTest::SampleSet::Full);
            return result;
        }
        const auto size = geometry["size"].array_items();
        const zemMath::Vector3<std::uint32_t> edges{std::uint32_t(size[0].int_value()),
                                                    std::uint32_t(size[1].int_value()),
                                                    std::uint32_t(size[2].int_value())};
        result.voxelSize = float(geometry["voxelSize"][0].number_value());
        result.voxels = std::make_shared<cUncompressedVolume>(
            cUncompressedVolume::Signed16, edges, zemMath::Vector3<std::int32_t>{},
            zemMath::Vector3<float>(result.voxelSize, result.voxelSize, result.voxelSize));
        auto* out = reinterpret_cast<std::int16_t*>(result.voxels->getVoxels());
        for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<unsigned char>(bytes[i]);
        result.voxels->chooseOutsideValue();
        return result;
    }();
    return volume;
}

zemMath::Quaternion rotationOf(SliceCase slice) {
    switch (slice) {
    case Axial:
    case AxialTrilinear:
        return zemMath::IdentityRotation;
    case Coronal:
        return zemMath::Quaternion::fromAxisAngle(-std::numbers::pi_v<float> / 2.0f, {1, 0, 0});
    case Sagittal:
        // A third of a turn about the diagonal: image x along the volume's y,
        // image y along its z.
        return zemMath::Quaternion::fromAxisAngle(2.0f * std::numbers::pi_v<float> / 3.0f, {1, 1, 1});
    default:
        return zemMath::Quaternion::fromAxisAngle(0.5f, {1, 0, 0}) *
               zemMath::Quaternion::fromAxisAngle(0.35f, {0, 1, 0});
    }
}

// The case's plane through the volume's centre, or a voxel on along its
// normal: requests alternate between the two so that each one cuts anew.
Transform planeOf(SliceCase slice, const c3DImage& volume, int position) {
    const zemMath::Quaternion rotation = rotationOf(slice);
    const zemMath::Vector3<float> normal = rotation.rotate({0.0f, 0.0f, 1.0f}) * volume.getVoxelSize().x;
    return Transform(volume.getCenter() + normal * static_cast<float>(position % 2), rotation);
}

std::uint64_t processCpuNanoseconds() {
    return static_cast<std::uint64_t>(std::clock()) * (1000000000ull / CLOCKS_PER_SEC);
}

void reportProcessCpu(benchmark::State& state, std::uint64_t startNanoseconds) {
    const double perSlice = double(processCpuNanoseconds() - startNanoseconds) / 1000.0 / double(state.iterations());
    state.counters["process_cpu_us"] = perSlice;
}

// One round of VTK: the peer script's result for one case, thread count and pace.
struct sPeerRound {
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;
    std::string missing;
};

sPeerRound vtkRound(SliceCase slice, int threads, int paceMs, double seconds) {
    sPeerRound result;
    const auto folder = zemTest::sampleDataFolder(zemTest::SampleSet::Full);
    // A name of this run's own, so that runs side by side do not meet; the
    // script is started from an argument list, so no path can change it.
    const std::string output =
        (std::filesystem::temp_directory_path() /
         ("lumivor-vtk-reslice-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".json"))
            .string();
    const auto script = host::startProcess(
        {"/usr/bin/python3",
         {std::string(LUMIVOR_SOURCE_ROOT) + "/volume/bench/vtk_reslice.py", folder.string(), caseNames[slice],
          std::to_string(threads), std::to_string(seconds), std::to_string(paceMs), output},
         ""});
    const host::sProcessExit exit = script ? script->wait() : host::sProcessExit{};
    if (!exit.exited || exit.code != 0) {
        std::remove(output.c_str());
        result.missing = "the VTK script failed";
        return result;
    }
    std::string error;
    const auto json = json11::Json::parse(readWhole(output), error);
    std::remove(output.c_str());
    if (!error.empty()) {
        result.missing = "the VTK script printed no result";
    } else if (json["missing"].is_string()) {
        result.missing = json["missing"].string_value();
    } else {
        result.wallSeconds = json["wall_s"].number_value();
        result.cpuSeconds = json["cpu_s"].number_value();
    }
    return result;
}

// Arguments: case, thread count (0: VTK's default), pace in milliseconds (0:
// back to back). One iteration a round, timed as one slice.
void vtkSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    for (auto _ : state) {
        const sPeerRound round = vtkRound(slice, int(state.range(1)), int(state.range(2)), 0.4);
        if (!round.missing.empty()) {
            state.SkipWithError(("VTK: " + round.missing).c_str());
            return;
        }
        state.SetIterationTime(round.wallSeconds);
        state.counters["process_cpu_us"] = round.cpuSeconds * 1e6;
    }
}

// Arguments: case, pace in milliseconds (0: back to back). Timed from request
// to the image's end.
void generatorSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto pace = std::chrono::milliseconds(state.range(1));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    cSliceImageGenerator generator(volume.voxels, RowOrder::TopDown, 0, 4, zemCore::cString("Bench"));
    const Transform planes[2] = {planeOf(slice, *volume.voxels, 0), planeOf(slice, *volume.voxels, 1)};
    const float extent = sliceEdge * volume.voxelSize;
    int request = 0;
    const std::uint64_t cpu = processCpuNanoseconds();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        generator.generate({sliceEdge, sliceEdge}, 1, planes[request++ % 2], {extent, extent}, isTrilinear(slice), 1);
        generator.waitUntilFinished(-1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        if (pace.count() > 0) std::this_thread::sleep_until(began + pace);
    }
    reportProcessCpu(state, cpu);
}

// Argument: case. The coordinated generator as a cross-section view drives
// it, with the view's workers (machineWorkerCount): the plane set (which requests the run), the image taken once it is
// there and held, as the view holds its 16-bit samples, until the next one
// is taken; timed from the plane's move to the taken image, back to back.
void coordinatedSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    cCoordinatedSliceImageGenerator generator(volume.voxels, RowOrder::TopDown, 0,
                                              cSliceImageGenerator::machineWorkerCount(), false,
                                              zemCore::cString("Coordinated"));
    generator.setImageSize({sliceEdge, sliceEdge}, 1, 1, false);
    generator.setPixelSize(volume.voxelSize);
    const Transform planes[2] = {planeOf(slice, *volume.voxels, 0), planeOf(slice, *volume.voxels, 1)};
    std::shared_ptr<const cImage> shown;
    zemMath::TransformT<float> pose;
    int request = 0;
    const std::uint64_t cpu = processCpuNanoseconds();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        // A view's own plane move asks for a nearest run; the refined one
        // follows once the plane rests.
        generator.setPlaneTransform(planes[request++ % 2]);
        generator.requestGeneration(isTrilinear(slice));
        while (!generator.hasNewImage()) generator.waitUntilFinished(-1);
        shown = generator.takeLastImage(pose);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    reportProcessCpu(state, cpu);
}

void samplerSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    // The steps and corners the generator works out for the same requests.
    cSliceImageGenerator generator(volume.voxels, RowOrder::TopDown, 0, 1, zemCore::cString("Steps"));
    const float extent = sliceEdge * volume.voxelSize;
    zemMath::Vector3<float> corners[2];
    for (int position = 0; position < 2; ++position) {
        generator.generate({sliceEdge, sliceEdge}, 1, planeOf(slice, *volume.voxels, position), {extent, extent},
                           false, 1);
        generator.waitUntilFinished(-1);
        corners[position] = generator.getRunnable()->getParts().front().start;
    }
    const auto runnable = generator.getRunnable();
    std::vector<std::uint8_t> image(std::size_t(sliceEdge) * sliceEdge * 2);
    const int interpolation = isTrilinear(slice) ? c3DImage::Trilinear : c3DImage::Nearest;
    int request = 0;
    for (auto _ : state) {
        volume.voxels->sampleSlice(image.data(), 2, corners[request++ % 2], runnable->getUStep(),
                                   runnable->getVStep(), sliceEdge, 0, sliceEdge, interpolation, nullptr);
        benchmark::DoNotOptimize(image.data());
    }
}

// The slice's bytes copied straight out of the volume: one block for an
// axial slice, one row per z for a coronal one; two slices a voxel apart.
void copyLimit(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    const std::uint8_t* voxels = volume.voxels->getVoxels();
    const std::size_t row = std::size_t(sliceEdge) * 2;
    const std::size_t plane = row * volume.voxels->getHeight();
    std::vector<std::uint8_t> image(std::size_t(sliceEdge) * sliceEdge * 2);
    int request = 0;
    for (auto _ : state) {
        const std::size_t shift = std::size_t(request++ % 2);
        if (slice == Axial) {
            std::memcpy(image.data(), voxels + (volume.voxels->getDepth() / 2 + shift) * plane, image.size());
        } else {
            const std::size_t y = volume.voxels->getHeight() / 2 + shift;
            for (std::size_t z = 0; z < sliceEdge; ++z)
                std::memcpy(image.data() + z * row, voxels + z * plane + y * row, row);
        }
        benchmark::DoNotOptimize(image.data());
    }
}

double minimumOf(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double maximumOf(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// Minimum and maximum beside Google Benchmark's own aggregates.
template <class Benchmark>
Benchmark* withRange(Benchmark* benchmark) {
    return benchmark->ComputeStatistics("min", minimumOf)->ComputeStatistics("max", maximumOf);
}

}  // namespace

BENCHMARK(generatorSlices)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int slice = Axial; slice <= AxialTrilinear; ++slice) b->Args({slice, 0});
        for (int slice = Axial; slice <= ObliqueTrilinear; ++slice) b->Args({slice, 10});
        withRange(b);
    })
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(coordinatedSlices)
    ->DenseRange(Axial, ObliqueTrilinear)
    ->Apply([](benchmark::internal::Benchmark* b) { withRange(b); })
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
BENCHMARK(samplerSlices)
    ->DenseRange(Axial, AxialTrilinear)
    ->Apply([](benchmark::internal::Benchmark* b) { withRange(b); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(copyLimit)->DenseRange(Axial, Coronal)->Apply([](benchmark::internal::Benchmark* b) { withRange(b); })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(vtkSlices)
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (int slice = Axial; slice <= ObliqueTrilinear; ++slice)
            for (int threads : {1, 4, 0}) b->Args({slice, threads, 0});
        for (int slice = Axial; slice <= ObliqueTrilinear; ++slice) b->Args({slice, 0, 10});
        withRange(b);
    })
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime();
