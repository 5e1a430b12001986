// Opening the pin editor for a pin without structure over a generated term
// database of 15,000 structures: the related-structure manager takes the
// pin manager's whole, sorted list and formats every name. The time shown
// is ours; "peer_us" is the peer's time per iteration, in the same
// iteration, and "ratio" ours divided by the peer's: a plain loop that sorts
// the same structures ordinally by their English names and formats them.
#include "app/views/cPinEditorRelatedStructureManager.h"
#include "app/views/cKVRPinManager.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "scenes/pins/cPin.h"
#include "termdb/cMorphidex.h"
#include "termdb/cStructure.h"
#include "core/cLocale.h"
#include "core/text/cString.h"
#include "host/text/Json.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using EditorClock = std::chrono::steady_clock;
constexpr std::size_t kEditorStructures = 15000;

// Structures 1 to kEditorStructures, a third each without side, left and right,
// in no order of their names. The same database on every run.
std::shared_ptr<zemMorphidex::cMorphidex> makeEditorDatabase() {
    const char* sides[] = {"", "left", "right"};
    std::string structures = "[";
    for (std::size_t id = 1; id <= kEditorStructures; ++id) {
        if (id > 1) structures += ",";
        structures += R"({"id": )" + std::to_string(id) + R"(, "name": "Structure )" +
                      std::to_string(id * 7919 % 100003) + " of the Region [T" + std::to_string(id % 12 + 1) + "]\"";
        if (*sides[id % 3]) structures += R"(, "side": ")" + std::string(sides[id % 3]) + "\"";
        structures += "}";
    }
    std::string error;
    return zemMorphidex::cMorphidex::create(json11::Json::parse(structures + "]", error));
}

void openPinEditorWithoutStructure(benchmark::State& state) {
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"en")));
    LumivorTest::cScopedPropertyStore scope;
    const auto database = makeEditorDatabase();
    scope.store().setValue(Lumivor::KVRProperty::TermDatabase, database);
    auto pins = std::make_shared<Lumivor::cKVRPinManager>();
    scope.store().setValue(Lumivor::KVRProperty::PinManager, std::shared_ptr<zemVolumeApp::cPinManager>(pins));
    const auto pin = std::make_shared<zemVolumeApp::cPin>(zemVolumeApp::PinSetType::User3D, 0, nullptr);
    const zemCore::cString lineBreak(u"\r\n");
    const zemCore::cString separator(u" - ");
    EditorClock::duration own{}, peer{};
    for (auto _ : state) {
        Lumivor::cPinEditorRelatedStructureManager related;
        const auto start = EditorClock::now();
        related.setPin(pin, zemVolumeApp::PinSetType::User3D, zemCore::cString());
        const auto middle = EditorClock::now();
        auto sorted = database->getStructures();
        std::sort(sorted.begin(), sorted.end(), [](const auto& one, const auto& other) {
            return one->getName(2).compare(other->getName(2)) < 0;
        });
        std::vector<zemCore::cString> names;
        names.reserve(sorted.size());
        for (const auto& structure : sorted) names.push_back(structure->formatName(lineBreak, separator));
        const auto end = EditorClock::now();
        benchmark::DoNotOptimize(names.data());
        if (related.getSuggestions().size() != names.size()) state.SkipWithError("not every structure offered");
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["peer_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    scope.store().remove(Lumivor::KVRProperty::PinManager);
}
BENCHMARK(openPinEditorWithoutStructure)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
