// The anatomy tree's sources on the systems view of the built-in database
// grown to 15,000 and to 1,500 structures, fully expanded: the cached
// source's rebuild per node, and per row the text, child count and state of
// a page of 40 rows at the top, the middle and the end, before and after one
// state change near the root, beside the uncached source on the same pages.

#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexCachedTableTreeDataSource.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cMorphidexView.h"
#include "termdb/cStructure.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "termdb/loadMorphidex.h"

#include "core/cLocale.h"
#include "core/text/JsonText.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using zemUI::IndexPath;

constexpr std::size_t kTreeBenchPage = 40;

// What the benchmarks share for one database folder. Both sources stand on the same database, view
// and state model, so a state change applies to the two alike. The rows are the paths of the fully
// expanded tree without its root, and the pages are the 120 of them that are read.
struct sTreeBenchData {
    std::shared_ptr<zemMorphidex::cMorphidex> database;
    std::shared_ptr<zemMorphidex::cMorphidexView> view;
    std::shared_ptr<zemMorphidex::cMorphidexStateModel> model;
    std::shared_ptr<zemMorphidex::cMorphidexCachedTableTreeDataSource> cached;
    std::shared_ptr<zemMorphidex::cMorphidexTableTreeDataSource> uncached;
    std::vector<IndexPath> rows;
    std::vector<IndexPath> pages;
};

// A file that cannot be opened gives a null Json, not an exception. Binary mode hands the bytes to
// the UTF-8 parser unchanged.
json11::Json readTreeBenchDocument(const std::string& folder, const std::string& name) {
    std::ifstream file(std::filesystem::path(folder) / name, std::ios::binary);
    if (!file) return json11::Json();
    std::ostringstream text;
    text << file.rdbuf();
    return zemCore::parseJsonUtf8(text.str());
}

// Adds each path before its descendants, so the rows come out in the order in which an expanded
// tree shows them. The starting path itself is not added.
void collectTreeBenchRows(zemMorphidex::cMorphidexTableTreeDataSource& source, const IndexPath& path,
                          std::vector<IndexPath>& rows) {
    const std::size_t count = source.numberOfChildren(path);
    for (std::size_t i = 0; i < count; ++i) {
        const IndexPath child(path, i);
        rows.push_back(child);
        collectTreeBenchRows(source, child, rows);
    }
}

// Loads a folder on its first use and afterwards returns the same entry, with the database pointer
// marking it as filled. The reference stays valid when another folder is added, because std::map
// does not move its elements.
sTreeBenchData& treeBenchData(const std::string& folder) {
    static std::map<std::string, sTreeBenchData> loaded;
    sTreeBenchData& data = loaded[folder];
    if (data.database) return data;
    // The current locale is state of the process: it is set before the load and stays English
    // after the return.
    zemCore::cLocale::setCurrent(zemCore::cLocale(zemCore::cString(u"en")));
    data.database = zemMorphidex::loadMorphidex(
        [&](const zemCore::cString& name) { return readTreeBenchDocument(folder, name.toStdString()); });
    data.view = zemMorphidex::cMorphidex::loadView(data.database, readTreeBenchDocument(folder, "systems.json"));
    auto objects = std::make_shared<zemVolumeApp::cVolumeAppIdentifiableObjectStateModel>();
    data.model = std::make_shared<zemMorphidex::cMorphidexStateModel>();
    data.model->setMorphidex(data.database);
    data.model->setObjectStateModel(objects);
    // Each structure is mapped to an object with its own id, parents included, so every structure
    // has flags of its own.
    std::map<std::uint16_t, std::uint16_t> map;
    for (const auto& structure : data.database->getStructures())
        map[structure->getIdentifier()] = structure->getIdentifier();
    data.model->setStructureIdMap(map);
    objects->beginBatch();
    for (const auto& [structure, object] : map) objects->setAdded(object, true);
    objects->endBatch();

    data.cached = std::make_shared<zemMorphidex::cMorphidexCachedTableTreeDataSource>(zemCore::cString(u" - "));
    data.cached->setMorphidex(data.database);
    data.cached->setView(data.view);
    data.cached->setStateModel(data.model);
    data.uncached = std::make_shared<zemMorphidex::cMorphidexTableTreeDataSource>(zemCore::cString(u" - "));
    data.uncached->setMorphidex(data.database);
    data.uncached->setView(data.view);
    data.uncached->setStateModel(data.model);
    // The paths are taken from the cached source but serve both, which relies on the two giving
    // the same children for a path.
    collectTreeBenchRows(*data.cached, IndexPath::rootPath, data.rows);
    // With 1,000 rows the pages start at 0, 480 and 960. The sizes are unsigned, so the view must
    // have at least 40 rows or the subtraction wraps; below 120 rows the pages overlap.
    for (const std::size_t first : {std::size_t{0}, (data.rows.size() - kTreeBenchPage) / 2,
                                    data.rows.size() - kTreeBenchPage})
        for (std::size_t i = 0; i < kTreeBenchPage; ++i) data.pages.push_back(data.rows[first + i]);
    return data;
}

// The library divides items * 1e-9 * iterations by the seconds and inverts the result, which gives
// nanoseconds per item: 120 items in 1,000 iterations over 0.012 s make 0.01, inverted 100 ns. The
// item count must not be zero.
void setPerItem(benchmark::State& state, const char* name, std::size_t items) {
    state.counters[name] = benchmark::Counter(static_cast<double>(items) * 1e-9,
                                              benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
}

void rebuildSystemsTree(benchmark::State& state, const std::string& folder) {
    sTreeBenchData& data = treeBenchData(folder);
    for (auto _ : state) {
        // A new source in each iteration keeps one pass from reusing the tree of the last. It has
        // no state model, so no state is read here, and its release at the end of the pass is
        // timed too.
        auto source = std::make_shared<zemMorphidex::cMorphidexCachedTableTreeDataSource>(zemCore::cString(u" - "));
        source->setMorphidex(data.database);
        source->setView(data.view);
        benchmark::DoNotOptimize(source->getRoot());
    }
    // The root is not among the rows, hence the 1 added.
    state.counters["nodes"] = static_cast<double>(data.rows.size() + 1);
    setPerItem(state, "ns_per_node", data.rows.size() + 1);
}

// One state change near the root first when asked: the summaries of the
// page's rows above it are recomputed.
void readSystemsPages(benchmark::State& state, const std::string& folder, bool cached, bool changeFirst) {
    // The first call for a folder loads the database here, before the timed loop.
    sTreeBenchData& data = treeBenchData(folder);
    zemMorphidex::cMorphidexTableTreeDataSource& source =
        cached ? static_cast<zemMorphidex::cMorphidexTableTreeDataSource&>(*data.cached) : *data.uncached;
    // Taken from the cached source in either case, so that cached and uncached runs change the
    // same structure, the first entry under the root.
    const auto nearRoot = data.cached->getStructure(IndexPath(IndexPath::rootPath, 0));
    bool on = true;
    for (auto _ : state) {
        if (changeFirst) {
            // The value flips so that each change reverses the one before it instead of repeating
            // it. The change is timed with the reads, so its cost is spread over the 120 rows in
            // ns_per_row. The model is shared, so the last state carries over into later
            // benchmarks of the same folder.
            data.model->changeStructureState(nearRoot, zemMorphidex::ObjectStateBit::Visible, on);
            on = !on;
        }
        std::size_t sum = 0;
        for (const IndexPath& row : data.pages) {
            std::uint8_t all = 0, any = 0;
            // Fills both bytes in a statement of its own, since the sum below reads them.
            source.getState(row, all, any);
            sum += static_cast<std::size_t>(source.getText(row, 0).length()) + source.numberOfChildren(row) + all + any;
        }
        // The sum takes in every value read, so the compiler cannot drop one of the calls.
        benchmark::DoNotOptimize(sum);
    }
    setPerItem(state, "ns_per_row", data.pages.size());
}

BENCHMARK_CAPTURE(rebuildSystemsTree, 1500, std::string(LUMIVOR_SCALED_TERMDB_SMALL))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(rebuildSystemsTree, 15000, std::string(LUMIVOR_SCALED_TERMDB))->Unit(benchmark::kMillisecond);
// The two flags are cached, then changeFirst. The number in the name is only a label; the folder
// decides the size.
BENCHMARK_CAPTURE(readSystemsPages, cached_1500, std::string(LUMIVOR_SCALED_TERMDB_SMALL), true, false);
BENCHMARK_CAPTURE(readSystemsPages, cached_15000, std::string(LUMIVOR_SCALED_TERMDB), true, false);
BENCHMARK_CAPTURE(readSystemsPages, cached_changed_1500, std::string(LUMIVOR_SCALED_TERMDB_SMALL), true, true);
BENCHMARK_CAPTURE(readSystemsPages, cached_changed_15000, std::string(LUMIVOR_SCALED_TERMDB), true, true);
BENCHMARK_CAPTURE(readSystemsPages, uncached_1500, std::string(LUMIVOR_SCALED_TERMDB_SMALL), false, false);
BENCHMARK_CAPTURE(readSystemsPages, uncached_15000, std::string(LUMIVOR_SCALED_TERMDB), false, false);
BENCHMARK_CAPTURE(readSystemsPages, uncached_changed_15000, std::string(LUMIVOR_SCALED_TERMDB), false, true);

}  // namespace
