// Showing and hiding every object at once, and a recursive change over a
// generated 15,000-structure part-of tree. The time shown is ours; in the
// same iteration the peer fills the flag bytes with memset and builds one
// change record of the same entries: "peer_us" its time per iteration,
// "ratio" ours divided by it.

#include "termdb/bench/MorphidexBenchSupport.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"

#include "canvas/image/cImage.h"
#include "core/text/JsonText.h"
#include "scene/nodes/cTexture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace bit = zemMorphidex::ObjectStateBit;

void reportStatePeer(benchmark::State& state, Clock::duration own, Clock::duration peer) {
    state.counters["peer_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
}

// The least a show-all can do: write every byte and hand one record of the
// change to its listeners.
void memsetPeer(std::vector<std::uint8_t>& bytes, std::uint8_t from, std::uint8_t to) {
    std::memset(bytes.data() + 1, to, bytes.size() - 1);
    zemMorphidex::cIdentifiableObjectStateModelEvent record;
    for (std::uint32_t id = 1; id < bytes.size(); ++id)
        record.changes.emplace_hint(record.changes.end(), static_cast<std::uint16_t>(id),
                                    zemMorphidex::sFlagChange{to, from});
    benchmark::DoNotOptimize(record.changes.size());
}

// setVisible of every object, shown then hidden, inside one batch each: the
// listener hears one record per batch.
void showEveryObjectInABatch(benchmark::State& state) {
    zemVolumeApp::cVolumeAppIdentifiableObjectStateModel model;
    model.beginBatch();
    for (std::uint32_t id = 1; id < 65536; ++id) model.setAdded(static_cast<std::uint16_t>(id), true);
    model.endBatch();
    std::int64_t records = 0;
    model.stateChanged.addListener(1, [&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++records; });
    std::vector<std::uint8_t> peerBytes(65536, 1);
    Clock::duration own{}, peer{};
    bool on = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.beginBatch();
        for (std::uint32_t id = 1; id < 65536; ++id) model.setVisible(static_cast<std::uint16_t>(id), on);
        model.endBatch();
        const auto middle = Clock::now();
        memsetPeer(peerBytes, on ? 1 : 3, on ? 3 : 1);
        const auto end = Clock::now();
        on = !on;
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportStatePeer(state, own, peer);
    state.counters["records_per_batch"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 65535);
}
BENCHMARK(showEveryObjectInABatch)->UseManualTime()->Unit(benchmark::kMillisecond);

// setAllVisible, which scans the bytes once.
void setAllVisible(benchmark::State& state) {
    zemVolumeApp::cVolumeAppIdentifiableObjectStateModel model;
    model.beginBatch();
    for (std::uint32_t id = 1; id < 65536; ++id) model.setAdded(static_cast<std::uint16_t>(id), true);
    model.endBatch();
    std::int64_t records = 0;
    model.stateChanged.addListener(1, [&](const zemMorphidex::cIdentifiableObjectStateModelEvent&) { ++records; });
    std::vector<std::uint8_t> peerBytes(65536, 1);
    Clock::duration own{}, peer{};
    bool on = true;
    for (auto _ : state) {
        const auto start = Clock::now();
        model.setAllVisible(on);
        const auto middle = Clock::now();
        memsetPeer(peerBytes, on ? 1 : 3, on ? 3 : 1);
        const auto end = Clock::now();
        on = !on;
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportStatePeer(state, own, peer);
    state.counters["records_per_call"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 65535);
}
BENCHMARK(setAllVisible)->UseManualTime()->Unit(benchmark::kMillisecond);

// setVisibleRecursive along part-of from the root of the generated tree,
// every structure mapped to an object of its own, in one batch.
void showPartOfTreeRecursively(benchmark::State& state) {
    const auto texts = zemBench::makeMorphidexDocuments(15000);
    const auto database = zemMorphidex::loadMorphidex([&](const zemCore::cString& name) {
        const auto found = texts.find(name.toStdString());
        return found == texts.end() ? json11::Json() : zemCore::parseJsonUtf8(found->second);
    });
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    zemMorphidex::cMorphidexStateModel model;
    model.setMorphidex(database);
    model.setObjectStateModel(objects);
    std::map<std::uint16_t, std::uint16_t> map;
    for (const auto& structure : database->getStructures()) map[structure->getIdentifier()] = structure->getIdentifier();
    model.setStructureIdMap(map);
    objects->beginBatch();
    for (const auto& [structure, object] : map) objects->setAdded(object, true);
    objects->endBatch();
    std::int64_t records = 0;
    model.stateChanged.addListener(1, [&](const zemMorphidex::cMorphidexStateModelEvent&) { ++records; });
    const auto root = database->getStructure(1);
    bool on = true;
    for (auto _ : state) {
        objects->beginBatch();
        model.setVisibleRecursive(root, on, zemMorphidex::RelationshipType::PartOf, nullptr);
        objects->endBatch();
        on = !on;
    }
    state.counters["records_per_batch"] = static_cast<double>(records) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 14999);
}
BENCHMARK(showPartOfTreeRecursively)->Unit(benchmark::kMillisecond);

}  // namespace
