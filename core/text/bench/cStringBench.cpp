#include "core/text/cString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

using zemCore::cString;

// A text of n pieces built by cString and, in the same iteration from the same
// piece, by std::u16string. The time shown is cString's; "peer_us" is
// std::u16string's time per iteration and "ratio" the quotient of the two.
static void appendPieces(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const cString piece(u"segment/");
    const std::u16string peerPiece(piece.wideChars(), static_cast<std::size_t>(piece.length()));
    const auto count = state.range(0);
    Clock::duration own{}, peer{};
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            cString text;
            for (std::int64_t i = 0; i < count; ++i) text += piece;
            benchmark::DoNotOptimize(text.wideChars());
        }
        const auto middle = Clock::now();
        {
            std::u16string text;
            for (std::int64_t i = 0; i < count; ++i) text += peerPiece;
            benchmark::DoNotOptimize(text.data());
        }
        const auto end = Clock::now();
        own += middle - start;
        peer += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
    }
    state.counters["peer_us"] = benchmark::Counter(std::chrono::duration<double, std::micro>(peer).count(),
                                                   benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(own) / std::chrono::duration<double>(peer);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(appendPieces)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime();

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
