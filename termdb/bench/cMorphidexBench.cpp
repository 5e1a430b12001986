// Loading a generated term database of 15,000 structures beside
// nlohmann-json parsing the same documents, and a recursive walk over its
// part-of tree beside a plain depth-first walk over a multimap of the same
// pairs. The time shown is ours; "peer_us" is the peer's time per iteration,
// in the same iteration, and "ratio" ours divided by the peer's.

#include "termdb/bench/MorphidexBenchSupport.h"
#include "termdb/cMorphidex.h"
#include "termdb/cRelationship.h"
#include "termdb/cStructure.h"
#include "termdb/loadMorphidex.h"

#include "core/cLocale.h"
#include "core/text/JsonText.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const std::map<std::string, std::string>& loadBenchDocuments() {
    static const std::map<std::string, std::string> documents = zemBench::makeMorphidexDocuments(15000);
    return documents;
}

void reportAgainstPeer(benchmark::State& state, Clock::duration own, Clock::duration peer) {
    state.counters["peer_us"] =
        benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
}

// The Japanese start-up (structures, six relationship documents with their
// indexes, the Japanese terms), then the other three terms files, each
// document parsed from its text; beside nlohmann parsing every text.
void loadGeneratedMorphidex(benchmark::State& state) {
    const auto& texts = loadBenchDocuments();
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"ja")));
    auto parsed = [&](const std::string& name) {
        const auto found = texts.find(name);
        return found == texts.end() ? json11::Json() : zemCore::parseJsonUtf8(found->second);
    };
    Clock::duration own{}, peer{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            auto database = zemMorphidex::loadMorphidex([&](const zemCore::cString& name) {
                const std::string file = name.toStdString();
                return parsed(file == "MorphidexTerms.json" ? "ja/" + file : file);
            });
            for (const char* language : {"pt-BR", "zh-Hans", "es-MX"})
                database->loadTerms(parsed(std::string(language) + "/MorphidexTerms.json"));
            benchmark::DoNotOptimize(database.get());
        }
        const auto middle = Clock::now();
        for (const auto& [name, text] : texts) {
            nlohmann::json document = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(document);
        }
        const auto end = Clock::now();
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportAgainstPeer(state, own, peer);
    zemCore::cLocale::setCurrent(zemCore::cLocale());
}
BENCHMARK(loadGeneratedMorphidex)->UseManualTime()->Unit(benchmark::kMillisecond);

void collectPlainParts(const std::multimap<std::uint16_t, std::uint16_t>& children, std::uint16_t parent,
                       std::vector<std::uint16_t>& out) {
    const auto [first, last] = children.equal_range(parent);
    for (auto it = first; it != last; ++it) {
        out.push_back(it->second);
        collectPlainParts(children, it->second, out);
    }
}

// The recursive part-of walk from the root of the 15,000-node tree.
void walkPartOfTree(benchmark::State& state) {
    const auto& texts = loadBenchDocuments();
    auto database = zemMorphidex::loadMorphidex([&](const zemCore::cString& name) {
        const auto found = texts.find(name.toStdString());
        return found == texts.end() ? json11::Json() : zemCore::parseJsonUtf8(found->second);
    });
    std::multimap<std::uint16_t, std::uint16_t> children;
    for (const auto& parent : database->getStructures()) {
        const auto parts = parent->getRelationship(zemMorphidex::RelationshipType::PartOf);
        if (!parts) continue;
        for (const auto& child : parts->getChildList()) children.emplace(parent->getIdentifier(), child->getIdentifier());
    }
    const auto root = database->getStructure(1);
    const std::vector<zemMorphidex::RelationshipType> types{zemMorphidex::RelationshipType::PartOf};
    Clock::duration own{}, peer{};
    std::size_t count = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const auto walked = root->getChildren(types, nullptr, true);
            count = walked.size();
            benchmark::DoNotOptimize(walked.data());
        }
        const auto middle = Clock::now();
        {
            std::vector<std::uint16_t> plain;
            collectPlainParts(children, 1, plain);
            benchmark::DoNotOptimize(plain.data());
        }
        const auto end = Clock::now();
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    reportAgainstPeer(state, own, peer);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * count));
}
BENCHMARK(walkPartOfTree)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
