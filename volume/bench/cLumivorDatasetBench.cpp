/*
 * Times loading a sample dataset as a whole and in separate steps, with plain file reading as the
 * lower bound. Each benchmark skips if the dataset folder is missing. The load benchmarks then set
 * up the application and factory for their whole run and open a new dataset in every iteration.
 * The steps that build on earlier ones perform those with the timer paused, in the order state
 * models, key salt, models, partitions.
 */
#include "volume/cLumivorDataset.h"
#include "volume/tests/RecordingApplication.h"
#include "volume/tests/RecordingDatasetObjectFactory.h"

#include "io/cUNCPath.h"
#include "io/nativePath.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "testing/SampleDataPaths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// The full plain sample dataset: the whole load (states, texts, events and
// state models included) beside its steps alone, each on a fresh dataset
// (loadVolumes, the models through the model loader, the partition build),
// and the floor of reading every file of the dataset once.

namespace {

const char* const lumivorBenchDataset = "datasets/org.lumivor.sample.colin27";

std::filesystem::path lumivorBenchFolder() {
    return zemTest::sampleDataFile(lumivorBenchDataset, zemTest::SampleSet::Full);
}

bool lumivorBenchSkip(benchmark::State& state) {
    // False means that the folder is there and the benchmark may go on; true means that the skip
    // is already recorded and the caller just returns.
    if (std::filesystem::exists(lumivorBenchFolder())) return false;
    const std::string message = lumivorBenchFolder().string() + " is missing; make it with: " +
                                zemTest::sampleDataCommand(zemTest::SampleSet::Full);
    state.SkipWithError(message.c_str());
    return true;
}

// Each call opens the dataset description again, so an iteration does not see what an earlier one
// loaded.
std::shared_ptr<Lumivor::cLumivorDataset> lumivorBenchOpen() {
    return Lumivor::cLumivorDataset::open(
        zemIO::locationFromNativePath((lumivorBenchFolder() / "lumivor-dataset.json").string()));
}

// The application and factory a load asks for, for one benchmark.
struct sLumivorBenchSeams {
    // The body runs once both members exist. They are destroyed in reverse order, the factory
    // before the application, and after the datasets, which live inside the loops.
    sLumivorBenchSeams() { app.application->termDatabase = zemMorphidex::cMorphidex::create(json11::Json::array()); }
    LumivorTest::cScopedRecordingApplication app;
    zemImagingTest::cScopedRecordingFactory factory;
};

// Stands in for the part of a load that precedes the models, using an empty term database. It has
// to run before loadModels on a dataset that load() was not called on.
void prepareLumivorBenchModels(Lumivor::cLumivorDataset& dataset) {
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset.initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    dataset.loadKeySalt();
}

void lumivorLoadEndToEnd(benchmark::State& state) {
    if (lumivorBenchSkip(state)) return;
    sLumivorBenchSeams seams;
    for (auto _ : state) {
        // Opening is part of the timed work here, as is letting go of the dataset at the end of
        // the iteration.
        const auto dataset = lumivorBenchOpen();
        dataset->load(nullptr);
        benchmark::DoNotOptimize(dataset.get());
    }
}

void lumivorLoadVolumesStep(benchmark::State& state) {
    if (lumivorBenchSkip(state)) return;
    sLumivorBenchSeams seams;
    for (auto _ : state) {
        const auto dataset = lumivorBenchOpen();
        benchmark::DoNotOptimize(dataset->loadVolumes(nullptr));
    }
}

void lumivorLoadModelsStep(benchmark::State& state) {
    if (lumivorBenchSkip(state)) return;
    sLumivorBenchSeams seams;
    for (auto _ : state) {
        // Opening and preparing are kept out of the figure, so that it shows the model loader
        // alone.
        state.PauseTiming();
        const auto dataset = lumivorBenchOpen();
        prepareLumivorBenchModels(*dataset);
        state.ResumeTiming();
        dataset->loadModels(nullptr);
        benchmark::DoNotOptimize(dataset.get());
    }
}

void lumivorPartitionStep(benchmark::State& state) {
    if (lumivorBenchSkip(state)) return;
    sLumivorBenchSeams seams;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dataset = lumivorBenchOpen();
        prepareLumivorBenchModels(*dataset);
        // The partitions are built from the loaded models, so these are loaded first, still with
        // the timer paused.
        dataset->loadModels(nullptr);
        state.ResumeTiming();
        dataset->buildModelPartitions();
        benchmark::DoNotOptimize(dataset.get());
    }
}

void lumivorReadFloor(benchmark::State& state) {
    if (lumivorBenchSkip(state)) return;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Starts again at 0 in each iteration, so that one pass's total remains for the
        // multiplication below. With 3 passes over 10 bytes the result is 3 * 10 = 30; a running
        // sum would give 3 * 30 = 90.
        bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(lumivorBenchFolder())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // A new buffer per file puts allocation and zero-filling into the floor along with the
            // reading.
            std::vector<char> content(entry.file_size());
            in.read(content.data(), static_cast<std::streamsize>(content.size()));
            bytes += static_cast<std::int64_t>(content.size());
            benchmark::DoNotOptimize(content.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace

// Wall-clock time includes waiting for the disk and work on other threads, which the processor
// time of the benchmark's thread would leave out.
BENCHMARK(lumivorLoadEndToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lumivorLoadVolumesStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lumivorLoadModelsStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lumivorPartitionStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lumivorReadFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
