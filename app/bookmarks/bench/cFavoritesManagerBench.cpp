// Saving and loading a store of 2,000 bookmarks in 100 folders beside the
// JSON libraries alone: nlohmann-json writing the same document to one file
// with one write forced to the disk, and the program's parser reading the
// same text.

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "state/cStateServices.h"
#include "state/testing/cReaderStateServices.h"
#include "system/PreferenceLocations.h"
#include "io/cFile.h"
#include "io/cFileOutputStream.h"
#include "io/cUNCPath.h"
#include "io/nativePath.h"
#include "core/text/JsonText.h"
#include "host/testing/cScopedEnvironment.h"
#include "host/testing/cScratchFolder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Lumivor::cFavoritesManager;
using zemIO::cPath;

constexpr int kFolders = 100;
constexpr int kBookmarks = 2000;

// The user's preferences, and so the bookmarks, in a scratch folder for the
// whole run.
struct sBenchStore {
    // Declared first and so destroyed last: the manager is released and the environment object
    // destroyed while the folder object still exists.
    lumivorTesting::cScratchFolder scratch;
    cScopedEnvironment environment;
    std::shared_ptr<cFavoritesManager> manager;
    std::filesystem::path file;

    sBenchStore() {
        // The environment, the preferences file name and the state services are in place before
        // the manager is made, so that it starts out on the scratch folder.
        environment.set("XDG_CONFIG_HOME", (scratch / "config").c_str());
        zemUtilities::setPreferencesFileName("favorites-bench.json");
        Lumivor::installStateServices(std::make_shared<LumivorStateTesting::cReaderStateServices>());
        manager = std::make_shared<cFavoritesManager>();
        // One save for all: saves wait while a bookmark is pending.
        manager->beginNewFavorite(cPath("/"));
        for (int folder = 0; folder < kFolders; ++folder)
            manager->addDirectory(cPath("/"), zemCore::cString("Folder ") + zemCore::cString(std::int32_t(folder)));
        // Starts at 1 because the bookmark begun above is the first of the 2,000. The 1,999 added
        // here are dealt out by remainder: "Folder 0" gets 19 of them (100, 200 and so on to
        // 1900), the other 99 folders 20 each.
        for (int index = 1; index < kBookmarks; ++index) {
            auto state = std::make_shared<Lumivor::cState>();
            state->setName(zemCore::cString("Bookmark ") + zemCore::cString(std::int32_t(index)));
            state->setDescription("A view of the heart from the left, with the valves shown.");
            const cPath folder("/Folder " + std::to_string(index % kFolders) + "/");
            manager->addFavorite(state, folder, cFavoritesManager::npos);
        }
        manager->commitNewItem();
        // The name must match the file the manager writes beside its storage location, since the
        // byte counts and the parsers' input come from it.
        file = std::filesystem::path(*zemIO::nativePath(manager->getStorageLocation())).parent_path() /
               "bookmarks-v6.json";
    }

    // Reads the file afresh at each call, so the benchmarks call it ahead of their timed loops.
    std::string text() const {
        std::ifstream in(file);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }
};

// Built by whichever benchmark asks first and then shared. Each one asks before its loop, which
// keeps the filling of the store out of the measured time.
sBenchStore& store() {
    static sBenchStore instance;
    return instance;
}

void saveStore(benchmark::State& state) {
    auto& bench = store();
    for (auto _ : state) bench.manager->save();
    // The size is read once, after the last save, and stands for the bytes of each pass.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.file)));
}
BENCHMARK(saveStore)->Unit(benchmark::kMillisecond);

void writeWithNlohmann(benchmark::State& state) {
    auto& bench = store();
    const nlohmann::json document = nlohmann::json::parse(bench.text());
    // A file of its own in the same scratch folder, so the store's file stays as the manager wrote
    // it.
    const zemIO::cFile target(zemIO::cUNCPath(bench.scratch / "nlohmann.json"));
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Turning the document into text is part of the timed work, as is opening the file anew
        // below; only the parsing was done beforehand.
        const std::string text = document.dump(2);
        // Unbuffered: the text goes in one write; close forces it to the disk.
        zemIO::cFileOutputStream out(target, zemIO::FileWriteMode::Truncate);
        out.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
        out.close();
        bytes = static_cast<std::int64_t>(text.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(writeWithNlohmann)->Unit(benchmark::kMillisecond);

void loadStore(benchmark::State& state) {
    auto& bench = store();
    for (auto _ : state) {
        // A new manager for each pass, so no pass finds bookmarks loaded by an earlier one; making
        // and destroying it is timed too.
        cFavoritesManager loaded;
        loaded.load();
        benchmark::DoNotOptimize(loaded.getAllFavorites().size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(bench.file)));
}
BENCHMARK(loadStore)->Unit(benchmark::kMillisecond);

void parseAlone(benchmark::State& state) {
    const std::string text = store().text();
    // The parsed result is a temporary, so the time includes freeing it. DoNotOptimize keeps the
    // compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(zemCore::parseJsonUtf8(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(parseAlone)->Unit(benchmark::kMillisecond);

}  // namespace
