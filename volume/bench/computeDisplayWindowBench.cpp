/*
 * Times computeDisplayWindow on one large volume and, beside it, a bare counting loop over the
 * same bytes, so the first figure can be read against the second. Both benchmarks fetch the volume
 * through displayWindowVolumeOrSkip, which loads it on first use and marks the run as skipped when
 * there is none. Loading happens before the timed loop, so it isn't measured.
 */
#include "volume/c3DImage.h"
#include "volume/cUncompressedVolume.h"
#include "volume/computeDisplayWindow.h"
#include "volume/loadVolumeFile.h"

#include "io/cFileInputStream.h"
#include "io/nativePath.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The display window of the full sample set's 512^3 signed 16-bit benchmark
// volume beside the least any window must do: one plain loop counting the
// high bytes of the same array (the floor).

namespace {

const char* const displayWindowVolumeName = "bench-t1-u16.vol";

// Loaded once for both benchmarks; null when the file is missing.
const zemImaging::cUncompressedVolume* displayWindowVolume() {
    // A function-local static is initialised once, on the first call, and keeps the volume until
    // the program ends, so the raw pointer returned below stays valid for both benchmarks.
    static const std::unique_ptr<zemImaging::c3DImage> volume = [] {
        const auto path = zemTest::sampleDataFile(displayWindowVolumeName, zemTest::SampleSet::Full);
        // The empty pointer spells out its type because a lambda's return statements must all
        // deduce the same one.
        if (!std::filesystem::exists(path)) return std::unique_ptr<zemImaging::c3DImage>();
        auto stream = std::make_shared<zemIO::cFileInputStream>(
            zemIO::cFile(zemIO::locationFromNativePath(path.string())));
        return zemImaging::loadVolumeFile(stream, nullptr);
    }();
    return dynamic_cast<const zemImaging::cUncompressedVolume*>(volume.get());
}

const zemImaging::cUncompressedVolume* displayWindowVolumeOrSkip(benchmark::State& state) {
    const auto* volume = displayWindowVolume();
    if (!volume) {
        const std::string message = std::string(displayWindowVolumeName) + " is missing; make it with: " +
                                    zemTest::sampleDataCommand(zemTest::SampleSet::Full);
        // SkipWithError doesn't leave the function, so the null pointer still goes back and each
        // caller must return on it.
        state.SkipWithError(message.c_str());
    }
    return volume;
}

void displayWindow(benchmark::State& state) {
    const auto* volume = displayWindowVolumeOrSkip(state);
    if (!volume) return;
    for (auto _ : state) benchmark::DoNotOptimize(zemImaging::computeDisplayWindow(*volume));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * volume->getVoxelByteCount()));
}

void displayWindowFloor(benchmark::State& state) {
    const auto* volume = displayWindowVolumeOrSkip(state);
    if (!volume) return;
    const std::uint8_t* voxels = volume->getVoxels();
    const std::uint64_t count = volume->getVoxelByteCount() / 2;
    for (auto _ : state) {
        std::array<std::uint64_t, 256> bins{};
        // Byte 2 * i + 1 is the high byte of a little-endian 16-bit voxel. Read unsigned, it
        // indexes bins 0 to 255 directly: the value -1, stored as FF FF, counts in bin 255.
        for (std::uint64_t i = 0; i < count; ++i) ++bins[voxels[2 * i + 1]];
        // Without these two calls the compiler could drop the counting, as nothing reads the bins.
        benchmark::DoNotOptimize(bins.data());
        benchmark::ClobberMemory();
    }
    // Counts whole voxels, though the loop reads one byte of each two, so that both benchmarks
    // report throughput on the same scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * volume->getVoxelByteCount()));
}

}  // namespace

BENCHMARK(displayWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(displayWindowFloor)->Unit(benchmark::kMillisecond);
