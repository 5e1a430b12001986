// The compact writer beside nlohmann-json's dump of the same value, parsed
// by each from the same text: a dataset-like document and an array of
// doubles alone, where number formatting is all the work.

#include "host/text/Json.h"
#include "core/text/JsonText.h"
#include "core/testing/JsonBenchSupport.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace {

// Built on the first call and kept, so both writers get the same text and its making stays outside
// the timed loops.
const std::string& structuresText() {
    static const std::string text = zemBench::makeStructuresJson(100000);
    return text;
}

const std::string& doublesText() {
    static const std::string text = [] {
        // The fixed seed repeats the same numbers on every run with the same standard library,
        // which keeps results comparable between runs.
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> value(-1e4, 1e4);
        json11::Json::array values;
        // Every fifth value is a whole number (0, 5, 10 and so on, 60000 of the 300000), so short
        // and long number forms are both written.
        for (int i = 0; i < 300000; ++i) values.push_back(i % 5 == 0 ? static_cast<double>(i) : value(random));
        return json11::Json(values).dump();
    }();
    return text;
}

// Parsing happens before the timed loop. Each iteration starts from an empty string, so the growth
// of the output buffer is part of the measured time.
void dumpOf(benchmark::State& state, const std::string& text) {
    const json11::Json value = zemCore::parseJsonUtf8(text);
    std::size_t size = 0;
    for (auto _ : state) {
        std::string out;
        value.dump(out);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Every iteration writes the same value, so the last size stands for all of them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Mirrors dumpOf step by step; a change to the loop there belongs here too, or the two figures
// stop being comparable.
void nlohmannDumpOf(benchmark::State& state, const std::string& text) {
    const nlohmann::json value = nlohmann::json::parse(text);
    std::size_t size = 0;
    for (auto _ : state) {
        const std::string out = value.dump();
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void dumpStructures(benchmark::State& state) {
    dumpOf(state, structuresText());
}
BENCHMARK(dumpStructures)->Unit(benchmark::kMillisecond);

void nlohmannDumpStructures(benchmark::State& state) {
    nlohmannDumpOf(state, structuresText());
}
BENCHMARK(nlohmannDumpStructures)->Unit(benchmark::kMillisecond);

void dumpDoubles(benchmark::State& state) {
    dumpOf(state, doublesText());
}
BENCHMARK(dumpDoubles)->Unit(benchmark::kMillisecond);

void nlohmannDumpDoubles(benchmark::State& state) {
    nlohmannDumpOf(state, doublesText());
}
BENCHMARK(nlohmannDumpDoubles)->Unit(benchmark::kMillisecond);

}  // namespace
