/*
 * Measures how fast brick volumes are read, decoded and sliced. Each benchmark first tests that
 * its sample file exists and otherwise skips with the command that makes it. The reading
 * benchmarks open a new stream in every iteration, while the decoding and slicing ones load their
 * volume once, ahead of the timed loop, and keep it in static storage. The benchmark's argument
 * picks the file or, for slices, the plane.
 */
#include "volume/c3DImage.h"
#include "volume/cSliceImageGenerator.h"
#include "volume/loadVolumeFile.h"

#include "io/cFileInputStream.h"
#include "io/nativePath.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

// The brick volumes of the full sample set: reading the colour and mask files
// through loadVolumeFile beside reading the same bytes through the same
// stream alone (the floor); decoding voxels of the loaded volumes in row
// order and in random order; and the generator's slices (4 workers, four
// 8-bit channels out) of the 512^3 benchmark volume's 6-bit brick copy, to
// set beside the uncompressed figures of cSliceImageGeneratorBench.

using namespace zemImaging;

namespace {

// Indexed by the benchmark argument, so the ranges 0 to 1 at the registrations and the two slots
// in loadedBrickVolume have to match this list.
const char* const brickFileNames[] = {"color.vol", "labels.vol"};

// Returns null for a missing file; the benchmarks call skipWithoutSampleFile first, so their timed
// loops need no test of their own.
std::shared_ptr<zemIO::cFileInputStream> openSampleFile(const std::string& name) {
    const auto path = zemTest::sampleDataFile(name, zemTest::SampleSet::Full);
    if (!std::filesystem::exists(path)) return nullptr;
    return std::make_shared<zemIO::cFileInputStream>(zemIO::cFile(zemIO::locationFromNativePath(path.string())));
}

bool skipWithoutSampleFile(benchmark::State& state, const std::string& name) {
    if (std::filesystem::exists(zemTest::sampleDataFile(name, zemTest::SampleSet::Full))) return false;
    const std::string message =
        name + " is missing; make it with: " + zemTest::sampleDataCommand(zemTest::SampleSet::Full);
    state.SkipWithError(message.c_str());
    return true;
}

void readBrickFile(benchmark::State& state) {
    const std::string name = brickFileNames[state.range(0)];
    if (skipWithoutSampleFile(state, name)) return;
    const auto bytes = std::filesystem::file_size(zemTest::sampleDataFile(name, zemTest::SampleSet::Full));
    for (auto _ : state) {
        // A stream is used up by one load, so opening it belongs to the timed work, as does
        // freeing the volume at the end of the iteration. The floor opens its stream inside the
        // loop too, which keeps the two comparable.
        const auto volume = loadVolumeFile(openSampleFile(name), nullptr);
        benchmark::DoNotOptimize(volume.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(name);
}

// The same bytes through the same stream into fresh memory, as any reader
// needs, in one read.
void readBrickFileFloor(benchmark::State& state) {
    const std::string name = brickFileNames[state.range(0)];
    if (skipWithoutSampleFile(state, name)) return;
    const auto bytes = std::filesystem::file_size(zemTest::sampleDataFile(name, zemTest::SampleSet::Full));
    for (auto _ : state) {
        const auto stream = openSampleFile(name);
        // The memory is left uninitialised, so the floor does not pay for zeroing bytes that the
        // read overwrites anyway.
        const auto whole = std::make_unique_for_overwrite<unsigned char[]>(bytes);
        std::size_t done = 0;
        while (done < bytes) {
            // A read may deliver less than asked for, so the next one continues behind the bytes
            // already there; 0 means that no more will come.
            const std::size_t got = stream->read(whole.get() + done, bytes - done);
            if (got == 0) break;
            done += got;
        }
        benchmark::DoNotOptimize(whole.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(name);
}

// Keeps each volume for the rest of the process, so repeated runs do not load it again. A failed
// open leaves the slot empty and the next call tries once more.
const c3DImage* loadedBrickVolume(std::size_t which) {
    static std::unique_ptr<c3DImage> volumes[2];
    if (!volumes[which]) {
        const auto stream = openSampleFile(brickFileNames[which]);
        if (stream) volumes[which] = loadVolumeFile(stream, nullptr);
    }
    return volumes[which].get();
}

void decodeRowOrder(benchmark::State& state) {
    const std::string name = brickFileNames[state.range(0)];
    if (skipWithoutSampleFile(state, name)) return;
    const c3DImage& volume = *loadedBrickVolume(static_cast<std::size_t>(state.range(0)));
    std::uint8_t voxel[4];
    // Counts over all iterations. Divided by 1e9 and by the measured seconds, then inverted, it
    // gives nanoseconds per voxel: 2e9 voxels in 10 s are 2 / 10 = 0.2, inverted 5 ns.
    std::uint64_t voxels = 0;
    for (auto _ : state) {
        // x runs innermost, so successive voxels are neighbours in a row, the opposite of the
        // jumps in decodeRandomOrder.
        for (std::uint32_t z = 0; z < volume.getDepth(); ++z)
            for (std::uint32_t y = 0; y < volume.getHeight(); ++y)
                for (std::uint32_t x = 0; x < volume.getWidth(); ++x) {
                    volume.getVoxelRel(x, y, z, voxel);
                    benchmark::DoNotOptimize(voxel);
                }
        // The cast comes first so that the product is formed in 64 bits; 2048 * 2048 * 2048 would
        // not fit in 32.
        voxels += std::uint64_t(volume.getWidth()) * volume.getHeight() * volume.getDepth();
    }
    // Voxels per nanosecond, inverted.
    state.counters["ns_per_voxel"] =
        benchmark::Counter(double(voxels) / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(name);
}

void decodeRandomOrder(benchmark::State& state) {
    const std::string name = brickFileNames[state.range(0)];
    if (skipWithoutSampleFile(state, name)) return;
    const c3DImage& volume = *loadedBrickVolume(static_cast<std::size_t>(state.range(0)));
    // A fixed seed gives the same positions in every run, so results can be compared.
    std::mt19937 random(71);
    std::vector<std::uint32_t> coordinates;
    // 1 << 20 is 1048576 voxels, stored as x, y, z triples, 3145728 numbers in all. They are drawn
    // before timing, so the random generator's cost stays out of the figure.
    constexpr std::size_t randomVoxels = 1 << 20;
    for (std::size_t i = 0; i < randomVoxels; ++i) {
        coordinates.push_back(random() % volume.getWidth());
        coordinates.push_back(random() % volume.getHeight());
        coordinates.push_back(random() % volume.getDepth());
    }
    std::uint8_t voxel[4];
    std::uint64_t voxels = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < coordinates.size(); i += 3) {
            volume.getVoxelRel(coordinates[i], coordinates[i + 1], coordinates[i + 2], voxel);
            benchmark::DoNotOptimize(voxel);
        }
        voxels += randomVoxels;
    }
    // Voxels per nanosecond, inverted.
    state.counters["ns_per_voxel"] =
        benchmark::Counter(double(voxels) / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(name);
}

// The registration runs from the first to the last enumerator, here 0 to 3, so a new case has to
// lie between them to be measured.
enum BrickSliceCase { BrickAxial, BrickCoronal, BrickObliqueNearest, BrickObliqueTrilinear };

zemMath::Quaternion brickSliceRotation(BrickSliceCase slice) {
    switch (slice) {
    case BrickAxial:
        return zemMath::IdentityRotation;
    case BrickCoronal:
        return zemMath::Quaternion::fromAxisAngle(-std::numbers::pi_v<float> / 2.0f, {1, 0, 0});
    // Both oblique cases share this rotation
    default:
        // Both oblique cases land here and share one plane, tilted by 0.5 rad (about 28.6 degrees)
        // and 0.35 rad (about 20 degrees); they differ only in the interpolation flag given to
        // generate.
        return zemMath::Quaternion::fromAxisAngle(0.5f, {1, 0, 0}) *
               zemMath::Quaternion::fromAxisAngle(0.35f, {0, 1, 0});
    }
}

void generatorBrickSlices(benchmark::State& state) {
    if (skipWithoutSampleFile(state, "bench-color.vol")) return;
    // Static because the library may call the function several times for one case, and all four
    // cases use the same volume.
    static const std::shared_ptr<c3DImage> volume = loadVolumeFile(openSampleFile("bench-color.vol"), nullptr);
    const auto slice = static_cast<BrickSliceCase>(state.range(0));
    constexpr unsigned edge = 512;
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, 4, zemCore::cString("Bench"));
    const zemMath::RigidBodyTransformT<float> plane(volume->getCenter(), brickSliceRotation(slice));
    // One output pixel spans one voxel width: with voxels 0.5 wide, 512 pixels cover 256.
    const float extent = edge * volume->getVoxelSize().x;
    for (auto _ : state) {
        generator.generate({edge, edge}, 4, plane, {extent, extent}, slice == BrickObliqueTrilinear, 0);
        // Waiting inside the loop makes an iteration cover the finished slice and not merely the
        // request for it.
        generator.waitUntilFinished(-1);
    }
    state.counters["slices_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(readBrickFile)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(readBrickFileFloor)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeRowOrder)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeRandomOrder)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
// Wall-clock time is needed because the generator's workers do the slicing, and their processor
// time would not show in that of the benchmark's own thread.
BENCHMARK(generatorBrickSlices)->DenseRange(BrickAxial, BrickObliqueTrilinear)->Unit(benchmark::kMicrosecond)->UseRealTime();
