// The index list over a generated term database of 15,000 structures in a
// part-of tree, every one mapped to an object and added. The time shown is ours; "peer_us" is the
// peer's time per iteration, in the same iteration, and "ratio" ours divided
// by the peer's: std::sort of the same structures with cStructure::compare
// for the rebuild, and a plain loop testing the same display names with
// indexOfIgnoreCase for a keystroke.
#include "app/views/cMorphidexList.h"
#include "app/views/cMorphidexListDataSource.h"

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/RelationshipType.h"
#include "core/cLocale.h"
#include "core/text/cString.h"
#include "host/text/Json.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kStructures = 15000;

// Both durations are sums over the whole run. kAvgIterations divides the peer's sum by the
// iteration count, while the ratio needs no such division because the count cancels out; a ratio
// of 2 means ours took twice as long.
void reportAgainstPeer(benchmark::State& state, Clock::duration own, Clock::duration peer) {
    state.counters["peer_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
}

json11::Json parseJson(const std::string& text) {
    std::string error;
    return json11::Json::parse(text, error);
}

// Structures 1 to kStructures, a third each without side, left and right,
// named so that the collation meets letters and numbers; structure i is a
// part of (i + 2) / 4. The same database on every run.
std::shared_ptr<zemMorphidex::cMorphidex> makeGeneratedDatabase() {
    // Picked by id % 3: id 1 is left, id 2 is right, id 3 has none and gets no side field.
    const char* sides[] = {"", "left", "right"};
    std::string structures = "[";
    std::string parts = R"({"relationship": "part-of", "relationships": [)";
    for (std::size_t id = 1; id <= kStructures; ++id) {
        if (id > 1) structures += ",";
        // The multiplication scatters the numbers so that id order is not name order: id 12 gives
        // 95028, id 13 gives 2944. No two ids share a number, since 100003 is prime and larger
        // than kStructures. The bracketed suffix runs from T1 to T12.
        structures += R"({"id": )" + std::to_string(id) + R"(, "name": "Structure )" +
                      std::to_string(id * 7919 % 100003) + " of the Region [T" + std::to_string(id % 12 + 1) + "]\"";
        if (*sides[id % 3]) structures += R"(, "side": ")" + std::string(sides[id % 3]) + "\"";
        structures += "}";
        // The first of up to four parts: id 1 has 2 to 5, id 2 has 6 to 9, which inverts (i + 2) /
        // 4.
        const std::size_t first = 4 * id - 2;
        // From id 3751 on the first part would be 15002 or more, so no entry is written. These ids
        // all come at the end, which keeps the comma rule in the next line right.
        if (first > kStructures - 1) continue;
        parts += (id > 1 ? ",{" : "{") + std::string(R"("id": )") + std::to_string(id) + R"(, "parts": [)";
        for (std::size_t child = first; child < first + 4 && child < kStructures; ++child)
            parts += (child > first ? ", " : "") + std::to_string(child);
        parts += "]}";
    }
    auto database = zemMorphidex::cMorphidex::create(parseJson(structures + "]"));
    // Relationships refer to structures by id, so the structures are created first, and the
    // part-of index follows once the relationships are loaded.
    database->loadRelationships(parseJson(parts + "]}"));
    database->buildRelationshipIndex(zemMorphidex::RelationshipType::PartOf);
    return database;
}

std::shared_ptr<zemMorphidex::cMorphidexStateModel> makeMappedStateModel() {
    // Changes the current locale before any name is formatted or compared, so that both benchmarks
    // run under English rules.
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"en")));
    const auto database = makeGeneratedDatabase();
    auto model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    model->setMorphidex(database);
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    model->setObjectStateModel(objects);
    std::map<std::uint16_t, std::uint16_t> map;
    // Each structure maps to the object of the same number. The 16-bit counter can end the loop
    // because kStructures is below 65535.
    for (std::uint16_t id = 1; id <= kStructures; ++id) map.emplace(id, id);
    model->setStructureIdMap(map);
    objects->beginBatch();
    for (std::uint16_t id = 1; id <= kStructures; ++id) objects->setAdded(id, true);
    objects->endBatch();
    return model;
}

void rebuildStructureList(benchmark::State& state) {
    const auto model = makeMappedStateModel();
    Lumivor::cMorphidexList list;
    std::vector<std::shared_ptr<zemMorphidex::cStructure>> unsorted;
    // Leaves out null entries and identifier 0, so the count can be checked against the list's
    // after the loop.
    for (const auto& structure : model->getMorphidex()->getStructures())
        if (structure && structure->getIdentifier() != 0) unsorted.push_back(structure);
    Clock::duration own{}, peer{};
    for (auto _ : state) {
        // Detaches the model outside the timed span, so that each iteration starts from a list
        // without one.
        list.setStateModel(nullptr);
        const auto start = Clock::now();
        list.setStateModel(model);
        const auto middle = Clock::now();
        // Each sort needs the unsorted order again; the copy counts towards the peer's time.
        auto sorted = unsorted;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::shared_ptr<zemMorphidex::cStructure>& a,
                     const std::shared_ptr<zemMorphidex::cStructure>& b) { return a->compare(*b) < 0; });
        const auto end = Clock::now();
        benchmark::DoNotOptimize(sorted.data());
        own += middle - start;
        peer += end - middle;
        // Only our span is reported as the iteration's time, which UseManualTime relies on; the
        // peer's goes into the counters.
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    if (list.getStructures().size() != unsorted.size()) state.SkipWithError("not every structure listed");
    reportAgainstPeer(state, own, peer);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * unsorted.size()));
}
BENCHMARK(rebuildStructureList)->UseManualTime()->Unit(benchmark::kMillisecond);

void searchStructureList(benchmark::State& state) {
    const auto model = makeMappedStateModel();
    auto list = std::make_shared<Lumivor::cMorphidexList>();
    list->setStateModel(model);
    Lumivor::cMorphidexListDataSource source(false);
    source.setList(list);
    std::vector<zemCore::cString> names;
    for (const auto& structure : list->getStructures())
        names.push_back(structure->formatName(source.getSeparator(), zemCore::cString(u" - ")));
    // The first search makes the names; the keystrokes after it only test.
    source.setSearchText(u"structure 9");
    // Alternating two texts changes the search on each keystroke, once narrowing from 12 to 123
    // and once widening back.
    const zemCore::cString keystrokes[] = {u"structure 12", u"structure 123"};
    Clock::duration own{}, peer{};
    std::size_t k = 0;
    for (auto _ : state) {
        const zemCore::cString& text = keystrokes[k++ % 2];
        const auto start = Clock::now();
        source.setSearchText(text);
        const auto middle = Clock::now();
        std::size_t matches = 0;
        for (const auto& name : names) matches += name.indexOfIgnoreCase(text) >= 0;
        const auto end = Clock::now();
        benchmark::DoNotOptimize(matches);
        // Compared after the last clock reading, so the check costs neither side time.
        if (matches != source.numberOfRows()) state.SkipWithError("the rows differ from the plain loop");
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportAgainstPeer(state, own, peer);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * names.size()));
}
BENCHMARK(searchStructureList)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
