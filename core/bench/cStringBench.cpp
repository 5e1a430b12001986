#include "core/cString.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using zemCore::cString;

// Every append makes a new exact-size array, so building a text of n pieces
// copies O(n^2) units; this shows what that costs at the sizes in use.
static void appendPieces(benchmark::State& state) {
    const cString piece(u"segment/");
    const auto count = state.range(0);
    for (auto _ : state) {
        cString text;
        for (std::int64_t i = 0; i < count; ++i) text += piece;
        benchmark::DoNotOptimize(text.wideChars());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(appendPieces)->Arg(10)->Arg(100)->Arg(1000);

// Assigning an equal text must allocate nothing and fire nothing.
static void assignEqualText(benchmark::State& state) {
    const cString source(u"A label of typical length");
    cString target(source);
    target.changed.addListener(1, [](cString&, const cString&) {});
    for (auto _ : state) {
        target = source;
        benchmark::DoNotOptimize(target.wideChars());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(assignEqualText);

// Alternating texts: without listeners no copy of the old text is made.
static void assignChangingText(benchmark::State& state) {
    const cString first(u"A label of typical length"), second(u"Another label, a bit longer");
    cString target;
    const bool listening = state.range(0) != 0;
    if (listening) target.changed.addListener(1, [](cString&, const cString&) {});
    bool flip = false;
    for (auto _ : state) {
        target = (flip = !flip) ? first : second;
        benchmark::DoNotOptimize(target.wideChars());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(assignChangingText)->ArgName("listening")->Arg(0)->Arg(1);

static void hashAndCompareIgnoringCase(benchmark::State& state) {
    const cString a(u"Musculus Sternocleidomastoideus"), b(u"MUSCULUS STERNOCLEIDOMASTOIDEUS");
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.hashCode());
        benchmark::DoNotOptimize(a.compareIgnoreCase(b));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(hashAndCompareIgnoringCase);
