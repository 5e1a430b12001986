// Capturing and applying the saved structure state of a random mixed
// display state on the built-in database grown by the term tool to 1,500 and
// to 14,999 structures (its atlas regions, and their copies, each an object
// of the dataset). The time shown is ours; in the same iteration the peer
// writes the same target bytes in one batch of setState over every object,
// the least an apply must write: "peer_us" its time per iteration, "ratio"
// ours divided by it. "ns_per_structure" is ours per structure of the
// database, to compare the two sizes.

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexStateModelState.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"

#include "core/cLocale.h"
#include "core/text/JsonText.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using SavedClock = std::chrono::steady_clock;

struct sSavedStateDataset {
    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> model;
    // Two random states of the mapped objects and their saved forms; the
    // iterations switch between them so that every apply changes bytes.
    std::array<std::map<std::uint16_t, std::uint8_t>, 2> states;
    std::array<zemMorphidex::cMorphidexStateModelState, 2> saved;
};

std::shared_ptr<zemMorphidex::cMorphidex> loadSavedStateDatabase(const std::string& folder) {
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"en")));
    return zemMorphidex::loadMorphidex([&](const zemCore::cString& name) {
        std::ifstream file(folder + "/" + name.toStdString(), std::ios::binary);
        if (!file)
            return json11::Json();
        std::ostringstream text;
        text << file.rdbuf();
        return zemCore::parseJsonUtf8(text.str());
    });
}

sSavedStateDataset makeSavedStateDataset(const std::string& folder) {
    sSavedStateDataset dataset;
    dataset.database = loadSavedStateDatabase(folder);
    dataset.model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    dataset.model->setMorphidex(dataset.database);
    dataset.model->setObjectStateModel(std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>());
    // The regions are the structures that are parents in nothing: each is
    // its own object, as in the atlas.
    std::map<std::uint16_t, std::uint16_t> map;
    for (const auto& structure : dataset.database->getStructures()) {
        if (structure->getRelationships().empty())
            map[structure->getIdentifier()] = structure->getIdentifier();
    }
    dataset.model->setStructureIdMap(map);
    auto& objects = *dataset.model->getObjectStateModel();
    for (const auto& [structure, object] : map) objects.setAdded(object, true);

    // Every lobe mixed, so that capture and apply go down to each region.
    std::mt19937 random(13107);
    const std::uint8_t normal[] = {1, 3, 7, 11, 15};
    for (auto& states : dataset.states) {
        std::uniform_int_distribution<int> pick(0, 4);
        for (const auto& [structure, object] : map) states[object] = normal[pick(random)];
    }
    for (std::size_t i = 0; i < 2; ++i) {
        objects.beginBatch();
        for (const auto& [object, flags] : dataset.states[i]) objects.setState(object, flags);
        objects.endBatch();
        dataset.saved[i].capture(dataset.model);
    }
    return dataset;
}

// The peer: the same target bytes in one batch, from the other state.
void writeSavedStatePeer(zemMorphidex::cIdentifiableObjectStateModel& objects,
                         const std::map<std::uint16_t, std::uint8_t>& states) {
    objects.beginBatch();
    for (const auto& [object, flags] : states) objects.setState(object, flags);
    objects.endBatch();
}

void reportSavedState(benchmark::State& state, const sSavedStateDataset& dataset, SavedClock::duration own,
                      SavedClock::duration peer) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["peer_us"] = std::chrono::duration<double, std::micro>(peer).count() / iterations;
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    state.counters["ns_per_structure"] = std::chrono::duration<double, std::nano>(own).count() / iterations /
                                         static_cast<double>(dataset.database->getStructures().size());
    state.counters["structures"] = static_cast<double>(dataset.database->getStructures().size());
    state.counters["objects"] = static_cast<double>(dataset.states[0].size());
}

void applySavedState(benchmark::State& state, const char* folder) {
    sSavedStateDataset dataset = makeSavedStateDataset(folder);
    auto& objects = *dataset.model->getObjectStateModel();
    SavedClock::duration own{}, peer{};
    std::size_t turn = 0;
    for (auto _ : state) {
        const std::size_t next = ++turn % 2;
        const auto start = SavedClock::now();
        dataset.saved[next].apply(dataset.model);
        const auto middle = SavedClock::now();
        writeSavedStatePeer(objects, dataset.states[1 - next]);
        writeSavedStatePeer(objects, dataset.states[next]);
        const auto end = SavedClock::now();
        own += middle - start;
        // Two batches stand for one: each writes every object from the
        // other state.
        peer += (end - middle) / 2;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportSavedState(state, dataset, own, peer);
}

void captureSavedState(benchmark::State& state, const char* folder) {
    sSavedStateDataset dataset = makeSavedStateDataset(folder);
    auto& objects = *dataset.model->getObjectStateModel();
    SavedClock::duration own{}, peer{};
    zemMorphidex::cMorphidexStateModelState captured;
    for (auto _ : state) {
        const auto start = SavedClock::now();
        captured.capture(dataset.model);
        const auto middle = SavedClock::now();
        writeSavedStatePeer(objects, dataset.states[0]);
        writeSavedStatePeer(objects, dataset.states[1]);
        const auto end = SavedClock::now();
        own += middle - start;
        peer += (end - middle) / 2;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        benchmark::DoNotOptimize(captured.getIdentifiedPins().data());
    }
    reportSavedState(state, dataset, own, peer);
}

void applySavedStateSmall(benchmark::State& state) {
    applySavedState(state, LUMIVOR_SCALED_TERMDB_SMALL);
}
BENCHMARK(applySavedStateSmall)->UseManualTime()->Unit(benchmark::kMicrosecond);

void applySavedStateLarge(benchmark::State& state) {
    applySavedState(state, LUMIVOR_SCALED_TERMDB);
}
BENCHMARK(applySavedStateLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

void captureSavedStateSmall(benchmark::State& state) {
    captureSavedState(state, LUMIVOR_SCALED_TERMDB_SMALL);
}
BENCHMARK(captureSavedStateSmall)->UseManualTime()->Unit(benchmark::kMicrosecond);

void captureSavedStateLarge(benchmark::State& state) {
    captureSavedState(state, LUMIVOR_SCALED_TERMDB);
}
BENCHMARK(captureSavedStateLarge)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
