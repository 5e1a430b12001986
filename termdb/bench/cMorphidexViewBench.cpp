// The built-in database grown to 14,999 structures by the term tool
// (tools/sample-data/make-sample-dataset.py terms --scale, run by the build):
// the start-up's load with its three views, in English and in Japanese,
// beside nlohmann-json parsing the same documents; the memory the loaded
// database keeps once the documents are gone, beside what nlohmann's parsed
// documents hold; and the walks a tree makes for every row of the systems
// view. The time shown is ours; "peer_us" is the peer's time per
// iteration, in the same iteration, and "ratio" ours divided by it.

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"
#include "termdb/loadMorphidex.h"

#include "core/cLocale.h"
#include "core/text/JsonText.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// Live heap bytes of the whole process, for the memory figures: every
// allocation goes through these.
namespace {
std::atomic<std::int64_t> liveHeapBytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size + 16);
    if (!block)
        throw std::bad_alloc();
    *static_cast<std::size_t*>(block) = size;
    liveHeapBytes.fetch_add(static_cast<std::int64_t>(size), std::memory_order_relaxed);
    return static_cast<char*>(block) + 16;
}

void operator delete(void* pointer) noexcept {
    if (!pointer)
        return;
    void* block = static_cast<char*>(pointer) - 16;
    liveHeapBytes.fetch_sub(static_cast<std::int64_t>(*static_cast<std::size_t*>(block)), std::memory_order_relaxed);
    std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
    operator delete(pointer);
}

namespace {

using Clock = std::chrono::steady_clock;

const char* const scaledViewNames[] = {"regions.json", "systems.json", "layers.json"};

// Every document of the scaled database, by the name the start-up asks for
// (terms under "<code>/MorphidexTerms.json").
const std::map<std::string, std::string>& scaledTexts() {
    static const std::map<std::string, std::string> texts = [] {
        std::map<std::string, std::string> read;
        const std::filesystem::path folder(LUMIVOR_SCALED_TERMDB);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << file.rdbuf();
            read[entry.path().lexically_relative(folder).generic_string()] = text.str();
        }
        return read;
    }();
    return texts;
}

// The documents a start-up in the language reads.
std::vector<std::string> startUpDocuments(const std::string& code) {
    std::vector<std::string> names{"morphidex.json", "part-of.json", "branch.json", "regional.json",
                                   "systemic.json", "tissue.json", "group.json"};
    if (code != "en")
        names.push_back(code + "/MorphidexTerms.json");
    names.push_back("regions.json");
    names.push_back("systems.json");
    return names;
}

struct sLoadedMorphidex {
    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::vector<std::shared_ptr<zemMorphidex::cMorphidexView>> views;
};

sLoadedMorphidex loadScaled(const std::string& code) {
    const auto& texts = scaledTexts();
    auto parsed = [&](const std::string& name) {
        const auto found = texts.find(name);
        return found == texts.end() ? json11::Json() : zemCore::parseJsonUtf8(found->second);
    };
    sLoadedMorphidex loaded;
    loaded.database = zemMorphidex::loadMorphidex([&](const zemCore::cString& name) {
        const std::string file = name.toStdString();
        return parsed(file == "MorphidexTerms.json" ? code + "/" + file : file);
    });
    for (const char* view : scaledViewNames)
        loaded.views.push_back(zemMorphidex::cMorphidex::loadView(loaded.database, parsed(view)));
    return loaded;
}

void loadScaledMorphidex(benchmark::State& state, const std::string& code) {
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(code)));
    const auto& texts = scaledTexts();
    const std::vector<std::string> names = startUpDocuments(code);
    Clock::duration own{}, peer{};
    std::int64_t keptBytes = 0, peerBytes = 0;
    for (auto _ : state) {
        const std::int64_t before = liveHeapBytes.load();
        const auto start = Clock::now();
        sLoadedMorphidex loaded = loadScaled(code);
        const auto middle = Clock::now();
        keptBytes = liveHeapBytes.load() - before;
        {
            std::vector<nlohmann::json> documents;
            documents.reserve(names.size());
            const std::int64_t peerBefore = liveHeapBytes.load();
            const auto peerStart = Clock::now();
            for (const std::string& name : names) documents.push_back(nlohmann::json::parse(texts.at(name)));
            peer += Clock::now() - peerStart;
            peerBytes = liveHeapBytes.load() - peerBefore;
            benchmark::DoNotOptimize(documents.data());
        }
        own += middle - start;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        benchmark::DoNotOptimize(loaded.database.get());
    }
    state.counters["peer_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    state.counters["kept_kB"] = static_cast<double>(keptBytes) / 1024.0;
    state.counters["peer_kB"] = static_cast<double>(peerBytes) / 1024.0;
    state.counters["structures"] = static_cast<double>(loadScaled(code).database->getStructures().size());
    zemCore::cLocale::setCurrent(zemCore::cLocale());
}

void loadScaledMorphidexEnglish(benchmark::State& state) {
    loadScaledMorphidex(state, "en");
}
BENCHMARK(loadScaledMorphidexEnglish)->UseManualTime()->Unit(benchmark::kMillisecond);

void loadScaledMorphidexJapanese(benchmark::State& state) {
    loadScaledMorphidex(state, "ja");
}
BENCHMARK(loadScaledMorphidexJapanese)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every row of the systems view as a tree shows it: each entry and, below
// it, each structure the walk reaches, asked for its child count and for
// each of its children by position.
void walkSystemsViewRows(benchmark::State& state) {
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"en")));
    const sLoadedMorphidex loaded = loadScaled("en");
    const auto& systems = *loaded.views[1];
    std::vector<std::pair<std::shared_ptr<zemMorphidex::cStructure>, const std::vector<zemMorphidex::RelationshipType>*>>
        rows;
    for (const auto& entry : systems.getEntries()) {
        rows.emplace_back(entry.structure, &entry.relationships);
        for (const auto& below : entry.structure->getChildren(entry.relationships, nullptr, true))
            rows.emplace_back(below, &entry.relationships);
    }
    for (auto _ : state) {
        std::size_t reached = 0;
        for (const auto& [structure, types] : rows) {
            const std::size_t count = structure->countChildren(*types, nullptr);
            for (std::size_t i = 0; i < count; ++i) reached += structure->getChildAt(i, *types, nullptr) != nullptr;
        }
        benchmark::DoNotOptimize(reached);
    }
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["us_per_row"] = benchmark::Counter(static_cast<double>(rows.size()) * 1e-6,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.size()));
    zemCore::cLocale::setCurrent(zemCore::cLocale());
}
BENCHMARK(walkSystemsViewRows)->Unit(benchmark::kMillisecond);

}  // namespace
