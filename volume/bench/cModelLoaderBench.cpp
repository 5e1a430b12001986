/*
 * Times six ways of bringing the sample's surface models, or the partitioned set built from them,
 * into memory. Every benchmark gets its files through benchModelProducer and returns before its
 * timed loop when that yields null. readBenchModel is the single-threaded path: the one-thread and
 * skin benchmarks time it, and benchMeshes uses it to fill a static mesh set shared by the two
 * partition benchmarks. That filling happens outside the timed loops, so either partition
 * benchmark can run first or alone.
 */
#include "volume/cMeshModel.h"
#include "volume/cModelLoader.h"

#include "core/cBuffer.h"
#include "geometry/cIvMeshIO.h"
#include "geometry/cObjMeshIO.h"
#include "geometry/cPartitionedMeshSet.h"
#include "geometry/cTriangleMesh.h"
#include "io/cBufferInputStream.h"
#include "io/cBufferOutputStream.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cURI.h"
#include "io/nativePath.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The full sample dataset's models (116 regions and the skin): the loader
// with its four workers beside the same files read one after another on one
// thread by the same readers; and their partitioned mesh set read from a
// cache written before timing beside building it.

namespace {

const char* const benchModelFolder = "datasets/org.lumivor.sample.colin27/models";

// Gives 117 ids in ascending order: 1 to 116, then 200 for the skin, which benchMeshes leaves out
// by that number.
std::vector<std::uint16_t> benchModelIds() {
    std::vector<std::uint16_t> ids;
    for (std::uint16_t id = 1; id <= 116; ++id) ids.push_back(id);
    ids.push_back(200);
    return ids;
}

// Null means the folder is missing and the state already carries the error with the command that
// makes the data, so a caller only has to return.
std::shared_ptr<zemIO::cFileInputStreamProducer> benchModelProducer(benchmark::State& state) {
    const auto folder = zemTest::sampleDataFile(benchModelFolder, zemTest::SampleSet::Full);
    if (!std::filesystem::exists(folder)) {
        const std::string message = folder.string() + " is missing; make it with: " +
                                    zemTest::sampleDataCommand(zemTest::SampleSet::Full);
        state.SkipWithError(message.c_str());
        return nullptr;
    }
    return std::make_shared<zemIO::cFileInputStreamProducer>(
        zemIO::locationFromNativePath(folder.string(), true));
}

// What the loader does for one model, on the calling thread.
std::shared_ptr<zemVolumeApp::cMeshModel> readBenchModel(zemIO::cInputStreamProducer& producer, std::uint16_t id) {
    // The candidates are tried in order and the first that exists wins; an id with no file at all
    // gives null.
    for (const zemCore::cString& name : zemVolumeApp::cModelLoader::candidateNames(id, false)) {
        if (!producer.exists(zemIO::cURI(name, true))) continue;
        auto mesh = std::make_shared<ulkGeometry::cTriangleMesh>();
        // Only the ending picks the reader, in either letter case; a candidate with any other
        // ending goes to the OBJ reader.
        if (name.endsWithIgnoreCase(zemCore::cString(u".iv")))
            ulkGeometry::cIvMeshIO::read(*mesh, producer, name);
        else
            ulkGeometry::cObjMeshIO::read(*mesh, producer, name);
        // This has to come before the mesh is moved into the model on the next line, which leaves
        // the local pointer empty.
        mesh->unifyVertexIndices();
        return std::make_shared<zemVolumeApp::cMeshModel>(name, id, std::move(mesh));
    }
    return nullptr;
}

void loadModelsWithWorkers(benchmark::State& state) {
    const auto producer = benchModelProducer(state);
    if (!producer) return;
    const auto ids = benchModelIds();
    for (auto _ : state) {
        // Declared before the loader because the listener holds it by reference: locals are
        // destroyed in reverse order, so the vector outlives the loader. Building and freeing both
        // falls inside the timed iteration.
        std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models;
        zemVolumeApp::cModelLoader loader(nullptr);
        loader.modelLoaded.addListener(1, [&](std::shared_ptr<zemVolumeApp::cMeshModel> model) {
            models.push_back(std::move(model));
        });
        loader.loadModels(ids, producer, nullptr);
        benchmark::DoNotOptimize(models.data());
    }
    // Items are models, so three iterations report 3 x 117 = 351 and the rate reads as models per
    // second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}

void loadModelsOnOneThread(benchmark::State& state) {
    const auto producer = benchModelProducer(state);
    if (!producer) return;
    const auto ids = benchModelIds();
    for (auto _ : state) {
        std::vector<std::shared_ptr<zemVolumeApp::cMeshModel>> models;
        // An id without a file adds a null entry here and still counts as an item below.
        for (const std::uint16_t id : ids) models.push_back(readBenchModel(*producer, id));
        benchmark::DoNotOptimize(models.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * ids.size()));
}

// The floor: every model file's bytes read once, one file after another, on
// one thread through the same producer.
void readModelFilesOnOneThread(benchmark::State& state) {
    const auto producer = benchModelProducer(state);
    if (!producer) return;
    // The names are settled before timing, so the loop below pays for opening and reading but not
    // for the existence checks that readBenchModel makes each time.
    std::vector<zemIO::cURI> files;
    for (const std::uint16_t id : benchModelIds())
        for (const zemCore::cString& name : zemVolumeApp::cModelLoader::candidateNames(id, false))
            if (producer->exists(zemIO::cURI(name, true))) {
                files.emplace_back(name, true);
                // Stopping at the first existing candidate picks the same file as readBenchModel.
                break;
            }
    std::vector<unsigned char> bytes(1 << 20);
    // Summed over all iterations, so it goes to SetBytesProcessed as it is, without multiplying by
    // the iteration count.
    std::int64_t total = 0;
    for (auto _ : state) {
        for (const zemIO::cURI& file : files) {
            // Each pass opens the file anew and reads until a read returns 0, overwriting the same
            // 1 MiB buffer.
            const auto stream = producer->open(file);
            while (const std::size_t got = stream->read(bytes.data(), bytes.size())) total += static_cast<std::int64_t>(got);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(total);
}

// The skin alone (a quarter of the bytes), which the workers take last: the
// identifiers come sorted and its id is the largest.
void loadSkinModel(benchmark::State& state) {
    const auto producer = benchModelProducer(state);
    if (!producer) return;
    for (auto _ : state) {
        const auto model = readBenchModel(*producer, 200);
        benchmark::DoNotOptimize(model.get());
    }
}

// The models' meshes, read once for the partition benchmarks.
const ulkGeometry::cPartitionedMeshSet::Meshes* benchMeshes(benchmark::State& state) {
    static ulkGeometry::cPartitionedMeshSet::Meshes meshes;
    // An empty set means nothing was read yet, or the folder was missing last time, in which case
    // the next caller tries again and reports its own error.
    if (meshes.count() == 0) {
        const auto producer = benchModelProducer(state);
        if (!producer) return nullptr;
        for (const std::uint16_t id : benchModelIds())
            if (id != 200)
                if (const auto model = readBenchModel(*producer, id)) meshes.append(model->getTriangleMeshNode()->mesh());
    }
    return &meshes;
}

void buildModelPartitions(benchmark::State& state) {
    const auto* meshes = benchMeshes(state);
    if (!meshes) return;
    for (auto _ : state) {
        // The null stream leaves the set no cache to read, so it has to be built; the other
        // arguments match those in readModelPartitionCache to keep the two comparable.
        ulkGeometry::cPartitionedMeshSet set(*meshes, 100, nullptr, true);
        benchmark::DoNotOptimize(&set);
    }
}

void readModelPartitionCache(benchmark::State& state) {
    const auto* meshes = benchMeshes(state);
    if (!meshes) return;
    auto cache = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    {
        zemIO::cBufferOutputStream out(cache);
        ulkGeometry::cPartitionedMeshSet(*meshes, 100, nullptr, true).write(out);
        // Cuts the buffer to the bytes really written, while the stream is still there to tell its
        // position; the byte rate below relies on this length.
        cache->resize(static_cast<int>(out.getPosition()));
    }
    for (auto _ : state) {
        // A new stream for each iteration starts again at the first byte of the cache.
        zemIO::cBufferInputStream in(cache);
        ulkGeometry::cPartitionedMeshSet set(*meshes, 100, &in, true);
        // Without this check a set that turned the cache down would have its building timed as if
        // it were a read.
        if (!set.wasReadFromCache()) state.SkipWithError("the cache was not taken");
        benchmark::DoNotOptimize(&set);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * cache->length()));
}

}  // namespace

// Wall time is used because processor time is by default taken from the benchmark's own thread and
// would miss the loader's workers; the others follow so that the figures compare.
BENCHMARK(loadModelsWithWorkers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadModelsOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readModelFilesOnOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(loadSkinModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(buildModelPartitions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(readModelPartitionCache)->Unit(benchmark::kMillisecond)->UseRealTime();
