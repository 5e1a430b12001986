/*
 * Cuts all slices of a colour volume along one axis, once through a streamed volume and once
 * through a volume loaded whole, and reports speed and memory. The replaced operator new and
 * delete keep a live and a peak byte count for all threads of the process. streamedVolumeSlices
 * reads the live count around the volume's construction, cuts one slice to settle the heap, resets
 * the peak to that level and only then starts the timed loop. Both benchmarks share cutEverySlice
 * and the same worker count, so the volume behind the generator is what differs.
 */
#include "volume/cColor6BitBrickVolume.h"
#include "volume/cSliceImageGenerator.h"
#include "volume/cStreamedColorVolume.h"
#include "volume/loadVolumeFile.h"

#include "io/cFileInputStream.h"
#include "io/nativePath.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <numbers>
#include <string>

// Every axial, coronal and sagittal slice of the full sample's finest colour
// level (301 x 370 x 316 voxels of 0.5 mm), cut by the generator's 4 workers
// through the streamed volume while the heap is watched, and the same slices
// of the same file read whole into a cColor6BitBrickVolume. The heap is
// counted by this executable's operator new: what the streamed volume holds
// after it opened (volume_MB, beside its bound: the ring, the two tables and
// a brick per worker) and how far the heap rose above its level after the
// first slice while all the others were cut (growth_kB).

namespace {

// Constant-initialized, so allocations made by other static initializers before main already find
// valid counters. They count the bytes asked for, without headers or malloc's own overhead.
std::atomic<std::int64_t> liveHeapBytes{0};
std::atomic<std::int64_t> peakHeapBytes{0};
// The header holds only a size_t, but 16 bytes keep the caller's pointer on the 16-byte boundary
// that malloc gives on common 64-bit platforms.
constexpr std::size_t heapBlockHeader = 16;

void noteHeapPeak(std::int64_t live) {
    std::int64_t peak = peakHeapBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has stored a higher one: with live 900 and peak 800, a rival's 950 makes the exchange fail
    // and 900 > 950 ends it.
    while (live > peak && !peakHeapBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    // A request for 100 bytes takes 116 from malloc, adds 100 to the live count and returns the
    // address 16 bytes in; a request for 0 still gets a block of its own.
    void* block = std::malloc(size + heapBlockHeader);
    if (block == nullptr) throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    // fetch_add returns the old value, so adding size gives the total at this very allocation;
    // loading the counter again could mix in other threads' changes.
    noteHeapPeak(liveHeapBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed) +
                 static_cast<std::int64_t>(size));
    return static_cast<char*>(block) + heapBlockHeader;
}

void operator delete(void* memory) noexcept {
    // Null has no header in front of it, so it must return before the step back.
    if (memory == nullptr) return;
    char* block = static_cast<char*>(memory) - heapBlockHeader;
    liveHeapBytes.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)),
                            std::memory_order_relaxed);
    std::free(block);
}

// The array and sized forms all go through the pair above, so every block they free has the header
// and the size comes from there, not from the caller.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete(void* memory, std::size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { operator delete(memory); }

using namespace zemImaging;

namespace {

// Wider than the longest edge of 370 voxels, so at one pixel a voxel a whole slice fits in each
// direction.
constexpr unsigned streamedSliceEdge = 384;
constexpr std::uint8_t streamedWorkers = 4;

enum StreamedSliceAxis { StreamedAxial, StreamedCoronal, StreamedSagittal };

// Null when the file is missing; both benchmarks call skipWithoutFinestColour first and so do not
// reach this without it.
std::unique_ptr<zemIO::cFileInputStream> openFinestColour() {
    const auto path = zemTest::sampleDataFile("color.vol", zemTest::SampleSet::Full);
    if (!std::filesystem::exists(path)) return nullptr;
    return std::make_unique<zemIO::cFileInputStream>(zemIO::cFile(zemIO::locationFromNativePath(path.string())));
}

// Cuts every slice across the axis; returns the slices cut.
std::uint32_t cutEverySlice(cSliceImageGenerator& generator, const c3DImage& volume, StreamedSliceAxis axis) {
    // These defaults serve the axial case; the branches below turn the plane's z axis onto y or x
    // and take the slice count from that edge.
    zemMath::Quaternion rotation = zemMath::IdentityRotation;
    zemMath::Vector3<float> normal(0, 0, 1);
    std::uint32_t slices = volume.getDepth();
    if (axis == StreamedCoronal) {
        rotation = zemMath::Quaternion::fromAxisAngle(-std::numbers::pi_v<float> / 2.0f, {1, 0, 0});
        normal = {0, 1, 0};
        slices = volume.getHeight();
    } else if (axis == StreamedSagittal) {
        rotation = zemMath::Quaternion::fromAxisAngle(std::numbers::pi_v<float> / 2.0f, {0, 1, 0});
        normal = {1, 0, 0};
        slices = volume.getWidth();
    }
    // The x size stands for all three axes, which holds for cubic voxels.
    const float step = volume.getVoxelSize().x;
    const float extent = streamedSliceEdge * step;
    for (std::uint32_t i = 0; i < slices; ++i) {
        // Centres the planes on voxel layers: with 316 slices of 0.5 mm the first lies at (0 - 158
        // + 0.5) x 0.5 = -78.75 mm from the centre and the last at +78.75 mm.
        const auto centre = volume.getCenter() + normal * ((float(i) - float(slices) / 2.0f + 0.5f) * step);
        generator.generate({streamedSliceEdge, streamedSliceEdge}, 4,
                           zemMath::RigidBodyTransformT<float>(centre, rotation), {extent, extent}, false, 0);
        // Each slice is finished before the next is requested, so none is replaced by a later
        // request.
        generator.waitUntilFinished(-1);
    }
    return slices;
}

bool skipWithoutFinestColour(benchmark::State& state) {
    if (std::filesystem::exists(zemTest::sampleDataFile("color.vol", zemTest::SampleSet::Full))) return false;
    const std::string message =
        "color.vol is missing; make it with: " + zemTest::sampleDataCommand(zemTest::SampleSet::Full);
    state.SkipWithError(message.c_str());
    return true;
}

void streamedVolumeSlices(benchmark::State& state) {
    if (skipWithoutFinestColour(state)) return;
    const auto axis = static_cast<StreamedSliceAxis>(state.range(0));
    const std::int64_t before = liveHeapBytes.load();
    // The stream is opened within the measured span, so what it keeps on the heap counts towards
    // the volume; the generator comes later and does not.
    auto volume = std::make_shared<cStreamedColorVolume>(openFinestColour(), "color.vol");
    const std::int64_t volumeBytes = liveHeapBytes.load() - before;
    // Worked out from counts alone, to set beside the measured bytes: 1000 bricks in 40 layers,
    // for instance, add 40 x 8 + 1000 x 4 = 4320 bytes for the tables.
    const double bound = double(volume->getCacheCapacity()) * sizeof(cStreamedBrickVolume::sCachedBrick) +
                         double(volume->getBricksZ()) * 8 + double(volume->getBrickCount()) * 4 +
                         double(streamedWorkers) * cStreamedBrickVolume::slotBytes;

    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, streamedWorkers, zemCore::cString("Streamed"));
    generator.generate({streamedSliceEdge, streamedSliceEdge}, 4,
                       zemMath::RigidBodyTransformT<float>(volume->getCenter(), zemMath::IdentityRotation),
                       {streamedSliceEdge * 0.5f, streamedSliceEdge * 0.5f}, false, 0);
    generator.waitUntilFinished(-1);
    const std::int64_t settled = liveHeapBytes.load();
    // Drops any higher peak from opening the volume and cutting the first slice; as the peak only
    // rises from here, growth_kB cannot be negative.
    peakHeapBytes.store(settled);
    std::uint64_t slices = 0;
    // Taken after the settling slice, so that slice's fetches stay out of the average.
    const std::uint64_t lockedBefore = volume->getLockedFetchCount();
    for (auto _ : state) slices += cutEverySlice(generator, *volume, axis);
    state.counters["slices_per_s"] = benchmark::Counter(double(slices), benchmark::Counter::kIsRate);
    // Fetches that found no copy without the lock, per slice: the reads.
    state.counters["locked_per_slice"] = double(volume->getLockedFetchCount() - lockedBefore) / double(slices);
    state.counters["volume_MB"] = double(volumeBytes) / 1e6;
    state.counters["bound_MB"] = bound / 1e6;
    state.counters["growth_kB"] = double(peakHeapBytes.load() - settled) / 1e3;
}

void wholeVolumeSlices(benchmark::State& state) {
    if (skipWithoutFinestColour(state)) return;
    const auto axis = static_cast<StreamedSliceAxis>(state.range(0));
    std::shared_ptr<c3DImage> volume = loadVolumeFile(openFinestColour(), nullptr);
    cSliceImageGenerator generator(volume, RowOrder::TopDown, 0, streamedWorkers, zemCore::cString("Whole"));
    std::uint64_t slices = 0;
    for (auto _ : state) slices += cutEverySlice(generator, *volume, axis);
    state.counters["slices_per_s"] = benchmark::Counter(double(slices), benchmark::Counter::kIsRate);
    // The cast is to a reference, so a file that loads as another kind of volume throws
    // std::bad_cast. This figure is the bricks' bytes, not a heap measurement.
    state.counters["volume_MB"] = double(dynamic_cast<cColor6BitBrickVolume&>(*volume).getBrickByteCount()) / 1e6;
}

}  // namespace

// The range passes 0, 1 and 2, which the benchmarks cast to StreamedSliceAxis, so the enumerators
// must stay consecutive.
BENCHMARK(streamedVolumeSlices)->DenseRange(StreamedAxial, StreamedSagittal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(wholeVolumeSlices)->DenseRange(StreamedAxial, StreamedSagittal)->Unit(benchmark::kMillisecond)->UseRealTime();
