// A pack of 500 states read from their texts and written again, beside the
// JSON library parsing and dumping the same texts alone. Each state holds a
// structure state of about 5,000 ids and 50 user pins, as a bookmark of the
// sample dataset does after a long session.

#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/cViewState.h"
#include "state/readStateText.h"
#include "state/testing/cReaderStateServices.h"

#include "host/text/Json.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Draws x, y and z in this order, since the elements of a braced list are evaluated from left to
// right. The order matters for the fixed seed: one more or one fewer draw changes all values that
// follow.
json11::Json vector(std::mt19937& random) {
    std::uniform_real_distribution<double> value(-500.0, 500.0);
    return json11::Json::object{{"x", value(random)}, {"y", value(random)}, {"z", value(random)}};
}

// The texts of the pack, written as the program writes them, fixed seed.
std::vector<std::string> makePack() {
    // The one generator serves the whole pack. Its sequence is fixed by the standard, but how the
    // distributions map it to values is left to the library, so the texts can differ between
    // standard libraries.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> id(1, 14999);
    std::vector<std::string> texts;
    for (int index = 0; index < 500; ++index) {
        // 4000, 900 and 100 ids make up the 5,000 of one state. They are drawn independently from
        // 1 to 14999, so an id can occur twice in a list or in several lists.
        json11::Json::array visible, hidden, highlighted;
        for (int at = 0; at < 4000; ++at) visible.push_back(id(random));
        for (int at = 0; at < 900; ++at) hidden.push_back(id(random));
        for (int at = 0; at < 100; ++at) highlighted.push_back(id(random));
        json11::Json::array pins;
        for (int at = 0; at < 50; ++at)
            pins.push_back(json11::Json::object{
                {"pinId", "PIN-" + std::to_string(index) + "-" + std::to_string(at)},
                {"structureId", id(random)},
                {"position", json11::Json::array{1.5, 2.25, 300.125}},
                {"direction", json11::Json::array{0.0, 0.0, 1.0}},
                {"color", json11::Json::array{255, 0, 0}},
                {"label", json11::Json::object{{"name", "Label " + std::to_string(at)}, {"visible", true}}}});
        // Member names and nesting must stay in a form that readStateText accepts, as the first
        // benchmark reads these texts back.
        const json11::Json document = json11::Json::object{
            {"identifier", "STATE-" + std::to_string(index)},
            {"version", "3.0"},
            {"name", "Bookmark " + std::to_string(index)},
            {"created", "03/14/2026_09:26:53:58"},
            {"state",
             json11::Json::object{
                 {"dataset", json11::Json::object{{"identifier", "org.lumivor.sample"}, {"version", "1.0"}}},
                 {"anatomy", json11::Json::object{{"visible", visible}, {"hidden", hidden}, {"highlighted", highlighted}}},
                 {"3D", json11::Json::object{{"camera", json11::Json::object{{"position", vector(random)},
                                                                             {"target", vector(random)},
                                                                             {"up", vector(random)},
                                                                             {"viewPlaneDimensions",
                                                                              json11::Json::object{{"x", 300.0}, {"y", 200.0}}}}},
                                             {"skinOpacity", 0.5}}},
                 {"views", json11::Json::array{json11::Json::object{{"name", "3d"}}}},
                 {"userPins", pins}}}};
        texts.push_back(document.dump());
    }
    return texts;
}

// The static is built once, on the first call, and then shared, so both benchmarks work on
// identical texts.
const std::vector<std::string>& pack() {
    static const std::vector<std::string> texts = makePack();
    return texts;
}

std::int64_t packBytes() {
    std::int64_t bytes = 0;
    for (const std::string& text : pack()) bytes += static_cast<std::int64_t>(text.size());
    return bytes;
}

// Measures the full way from text to state and back. Subtracting the time of parseAndDumpPack
// gives roughly what the state code adds to the JSON library.
void readAndWritePack(benchmark::State& state) {
    // Installed before the first read, so that the state code finds services while it runs, and
    // taken out again after the loop so that they do not outlive this benchmark.
    Lumivor::installStateServices(std::make_shared<LumivorStateTesting::cReaderStateServices>());
    const zemCore::cString origin(u"pack");
    for (auto _ : state) {
        for (const std::string& text : pack()) {
            const auto read = Lumivor::readStateText(text, origin);
            std::string written = read->toJson(Lumivor::StateType::All).dump();
            // Marks the text as used, so that the optimiser cannot drop the work that produced it.
            benchmark::DoNotOptimize(written);
        }
    }
    // Counts the bytes of the input texts, not of the written ones. Both benchmarks use the same
    // figure, which keeps their rates comparable.
    state.SetBytesProcessed(state.iterations() * packBytes());
    // 500 is the number of texts made by makePack; the two have to change together, here and in
    // the other benchmark.
    state.SetItemsProcessed(state.iterations() * 500);
    Lumivor::installStateServices(nullptr);
}
BENCHMARK(readAndWritePack)->Unit(benchmark::kMillisecond);

// The baseline: the same texts pass through the JSON library alone, with no state objects made and
// no services installed.
void parseAndDumpPack(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : pack()) {
            std::string error;
            std::string written = json11::Json::parse(text, error).dump();
            benchmark::DoNotOptimize(written);
        }
    }
    state.SetBytesProcessed(state.iterations() * packBytes());
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(parseAndDumpPack)->Unit(benchmark::kMillisecond);

}  // namespace
