#include "volume/cSliceImageGenerator.h"
#include "volume/cUncompressedVolume.h"

#include "host/text/Json.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

// Slices per second of 512 x 512 images of the 512^3 benchmark volume (the
// full sample set's bench-t1, as signed 16-bit voxels, one 16-bit channel
// out): the generator with 4 workers from request to imageGenerated, and
// sampleSlice alone on one thread. Beside them, in the same run on the same
// bytes: VTK's vtkImageReslice (bench/vtk_reslice.py, as 16-bit and as the
// 8-bit original) and the copy limit (the slice's bytes copied straight out
// of the volume). volume/bench/run-slice-benchmarks.sh installs VTK's Python
// module and runs these with repetitions.

using namespace zemImaging;
using Transform = zemMath::RigidBodyTransformT<float>;

namespace {

constexpr unsigned sliceEdge = 512;

enum SliceCase { Axial, Coronal, ObliqueNearest, ObliqueTrilinear };
const char* const caseNames[] = {"axial", "coronal", "oblique_nearest", "oblique_trilinear"};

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
        return zemMath::IdentityRotation;
    case Coronal:
        return zemMath::Quaternion::fromAxisAngle(-std::numbers::pi_v<float> / 2.0f, {1, 0, 0});
    default:
        return zemMath::Quaternion::fromAxisAngle(0.5f, {1, 0, 0}) *
               zemMath::Quaternion::fromAxisAngle(0.35f, {0, 1, 0});
    }
}

Transform planeOf(SliceCase slice, const c3DImage& volume) { return Transform(volume.getCenter(), rotationOf(slice)); }

// VTK's rates, measured once per process by the peer script: "int16" and
// "uint8" keyed by case name; empty with a reason when VTK is missing.
struct sPeerRates {
    std::map<std::string, std::map<std::string, double>> rates;
    std::string missing;
};

const sPeerRates& vtkRates() {
    static const sPeerRates peer = [] {
        sPeerRates result;
        const auto folder = zemTest::sampleDataFolder(zemTest::SampleSet::Full);
        const std::string output = (std::filesystem::temp_directory_path() / "lumivor-vtk-reslice.json").string();
        const std::string command = std::string("/usr/bin/python3 \"") + LUMIVOR_SOURCE_ROOT +
                                    "/volume/bench/vtk_reslice.py\" \"" + folder.string() + "\" 0.5 > \"" + output +
                                    "\"";
        if (std::system(command.c_str()) != 0) {
            result.missing = "the VTK script failed";
            return result;
        }
        std::string error;
        const auto json = json11::Json::parse(readWhole(output), error);
        std::remove(output.c_str());
        if (!error.empty()) {
            result.missing = "the VTK script printed no result";
            return result;
        }
        if (json["missing"].is_string()) {
            result.missing = json["missing"].string_value();
            return result;
        }
        for (const char* kind : {"int16", "uint8"})
            for (const auto& [name, rate] : json[kind].object_items()) result.rates[kind][name] = rate.number_value();
        return result;
    }();
    return peer;
}

void reportPeers(benchmark::State& state, SliceCase slice) {
    const auto& peer = vtkRates();
    if (!peer.missing.empty()) {
        state.SetLabel("VTK: " + peer.missing);
        return;
    }
    state.counters["vtk16_per_s"] = peer.rates.at("int16").at(caseNames[slice]);
    state.counters["vtk8_per_s"] = peer.rates.at("uint8").at(caseNames[slice]);
}

void generatorSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    cSliceImageGenerator generator(volume.voxels, RowOrder::TopDown, 0, 4, zemCore::cString("Bench"));
    const Transform plane = planeOf(slice, *volume.voxels);
    const float extent = sliceEdge * volume.voxelSize;
    const bool refined = slice == ObliqueTrilinear;
    for (auto _ : state) {
        generator.generate({sliceEdge, sliceEdge}, 1, plane, {extent, extent}, refined, 1);
        generator.waitUntilFinished(-1);
    }
    state.counters["slices_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    reportPeers(state, slice);
}

void samplerSlices(benchmark::State& state) {
    const auto slice = static_cast<SliceCase>(state.range(0));
    const auto& volume = benchVolume();
    if (!volume.failure.empty()) {
        state.SkipWithError(volume.failure.c_str());
        return;
    }
    // The steps and corner the generator works out for the same request.
    cSliceImageGenerator generator(volume.voxels, RowOrder::TopDown, 0, 1, zemCore::cString("Steps"));
    const float extent = sliceEdge * volume.voxelSize;
    generator.generate({sliceEdge, sliceEdge}, 1, planeOf(slice, *volume.voxels), {extent, extent}, false, 1);
    generator.waitUntilFinished(-1);
    const auto runnable = generator.getRunnable();
    const auto corner = runnable->getParts().front().start;
    std::vector<std::uint8_t> image(std::size_t(sliceEdge) * sliceEdge * 2);
    const int interpolation = slice == ObliqueTrilinear ? c3DImage::Trilinear : c3DImage::Nearest;
    for (auto _ : state) {
        volume.voxels->sampleSlice(image.data(), 2, corner, runnable->getUStep(), runnable->getVStep(), sliceEdge, 0,
                                   sliceEdge, interpolation, nullptr);
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["slices_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    reportPeers(state, slice);
}

// The slice's bytes copied straight out of the volume: one block for an
// axial slice, one row per z for a coronal one.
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
    const std::size_t middle = volume.voxels->getDepth() / 2;
    for (auto _ : state) {
        if (slice == Axial) {
            std::memcpy(image.data(), voxels + middle * plane, image.size());
        } else {
            const std::size_t y = volume.voxels->getHeight() / 2;
            for (std::size_t z = 0; z < sliceEdge; ++z)
                std::memcpy(image.data() + z * row, voxels + z * plane + y * row, row);
        }
        benchmark::DoNotOptimize(image.data());
    }
    state.counters["slices_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(generatorSlices)->DenseRange(Axial, ObliqueTrilinear)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(samplerSlices)->DenseRange(Axial, ObliqueTrilinear)->Unit(benchmark::kMicrosecond);
BENCHMARK(copyLimit)->DenseRange(Axial, Coronal)->Unit(benchmark::kMicrosecond);
