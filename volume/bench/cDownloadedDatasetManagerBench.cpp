/*
 * Compares fetching a sample dataset through the dataset manager with fetching the same files
 * through curl, and times the content check of the fetched result. A single setting object, built
 * on first use, puts the dataset under the loopback server's folder, directs the application's
 * data into a scratch folder and creates the application and the manager. The benchmarks ask it
 * whether it is ready before they use anything else of it. The switch for hash verification is
 * process-wide, so the benchmarks that depend on it set it themselves.
 */
#include "volume/cDownloadedDatasetManager.h"
#include "volume/DatasetLoadSwitches.h"
#include "volume/tests/RecordingApplication.h"

#include "core/threads/MainThread.h"
#include "host/process/process.h"
#include "io/SpecialFolder.h"
#include "io/nativePath.h"
#include "system/PreferenceLocations.h"
#include "testing/SampleDataPaths.h"
#include "testing/loopback/cLoopbackServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Fetching the full plain sample dataset from the loopback server:
// downloadMissingFiles (the listing answered OK, 4 transfers at a time,
// resuming on) beside the curl command fetching the same files with
// "--parallel --parallel-max 4" (its time includes starting the process),
// and the second pass's content verification of the fetched files. The
// dataset folder is removed, untimed, before each fetch.

namespace {

namespace fs = std::filesystem;
using Lumivor::cDownloadedDatasetManager;
using Lumivor::cDownloadedDatasetManifest;

// Names the source folder, the served folder and the folder below the dataset root alike, and is
// the last folder in the curl addresses.
const std::string kDownloadBenchDataset = "org.lumivor.sample.colin27";

// Returns the bytes unchanged, as binary mode converts no line ends; a file that cannot be opened
// gives an empty string.
std::string downloadBenchRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The served tree, the dataset root and the application seam, made once.
class cDownloadBenchSetting {
public:
    // Built by the first benchmark that runs and destroyed at process exit, which is when the
    // scratch folder goes.
    static cDownloadBenchSetting& instance() {
        static cDownloadBenchSetting setting;
        return setting;
    }
    ~cDownloadBenchSetting() {
        // The manager leaves the application when it goes: before the
        // application does.
        mManager.reset();
        Lumivor::installApplicationInterface(nullptr);
        // With an error code the removal does not throw, which would end the process from inside a
        // destructor.
        std::error_code ignored;
        fs::remove_all(mScratch, ignored);
    }

    // While this is false, error() holds the reason and the manager and application may not exist,
    // so their accessors must not be called.
    bool ready() const { return mReady; }
    const std::string& error() const { return mError; }
    fs::path datasetFolder() const { return mRoot / kDownloadBenchDataset; }
    fs::path curlFolder() const { return mScratch / "curl"; }
    const std::string& base() const { return mBase; }
    const std::vector<std::string>& relativePaths() const { return mRelativePaths; }
    std::int64_t bytes() const { return mBytes; }
    cDownloadedDatasetManager& manager() { return *mManager; }
    LumivorTest::cRecordingApplication& application() { return *mApplication; }

    // A manifest with its freshly downloaded and verified pending manifest.
    std::shared_ptr<cDownloadedDatasetManifest> makeManifest() const {
        auto manifest =
            std::make_shared<cDownloadedDatasetManifest>(zemImaging::cNetworkDatasetReference(json11::Json::object{
                                                             {"id", kDownloadBenchDataset}, {"baseUrl", mBase}}),
                                                         zemIO::locationFromNativePath(datasetFolder().string(), true));
        // The pending manifest is loaded only after a successful download; the manifest object is
        // returned in either case.
        if (manifest->downloadManifest(5000)) manifest->loadPendingManifest();
        return manifest;
    }

private:
    // Builds the setting in an order that matters: the data folder and identity before the dataset
    // root is looked up, and the application before the manager. An early return leaves mReady
    // false with the reason in mError.
    cDownloadBenchSetting() {
        zemCore::recordMainThread();
        const fs::path datasets = zemTest::sampleDataFile("datasets", zemTest::SampleSet::Full);
        const fs::path source = datasets / "server" / "v3.6" / kDownloadBenchDataset;
        if (!fs::exists(source)) {
            mError = "the full sample datasets are missing; make them with: " +
                     zemTest::sampleDataCommand(zemTest::SampleSet::Full);
            return;
        }
        auto& server = zemTest::cLoopbackServer::instance();
        if (!server.isRunning()) {
            mError = "the loopback server did not start";
            return;
        }
        // The random number keeps the folders of two runs apart. XDG_DATA_HOME, the base folder
        // for a user's data, then points below it, away from the real one.
        mScratch = fs::temp_directory_path() / ("lumivor-download-bench-" + std::to_string(std::random_device()()));
        ::setenv("XDG_DATA_HOME", (mScratch / "data").c_str(), 1);
        const fs::path served = fs::path(server.filesFolder()) / "bench" / "v3.6" / kDownloadBenchDataset;
        // Only the parent is made here; the copy creates the last folder itself.
        fs::create_directories(served.parent_path());
        // Hard links where the scratch folder shares the file system.
        std::error_code linked;
        fs::copy(source, served, fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
        // Hard links cannot cross file systems. What a failed attempt left behind has to go first,
        // because a plain copy reports an error on a file that already exists.
        if (linked) {
            fs::remove_all(served);
            fs::copy(source, served, fs::copy_options::recursive);
        }
        mBase = server.url("/files/bench/");
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            // The manifest itself is left out, so the curl command fetches just the content files
            // and mBytes counts only those. Both fetch benchmarks and the hash check compute their
            // rates from that one sum.
            if (!entry.is_regular_file() || entry.path().filename() == "manifest.jwt") continue;
            // Relative paths with forward slashes serve both as the end of an address and as the
            // place below the curl folder.
            mRelativePaths.push_back(fs::relative(entry.path(), source).generic_string());
            mBytes += static_cast<std::int64_t>(entry.file_size());
        }

        auto preferences = zemUtilities::openPreferences(zemIO::SpecialFolder::None, zemIO::cUNCPath("bench.json"));
        (void)preferences->setPreference(zemCore::cString(u"secureDocumentCertificateKey"),
                                         zemCore::cString(downloadBenchRead(datasets / "certificate.txt")));
        zemUtilities::setPreferences(zemIO::SpecialFolder::None, preferences);
        zemIO::setApplicationIdentityProvider([] {
            return zemIO::sApplicationIdentity{zemCore::cString(u"Korvane"), zemCore::cString(u"Lumivor Bench")};
        });
        // Looked up after the data folder and the identity are set. If no native path comes back,
        // the root stays empty and the setting does not become ready.
        mRoot = zemIO::nativePath(zemIO::getSpecialFolder(zemIO::SpecialFolder::ApplicationProgramData)).value_or("");

        mApplication = std::make_shared<LumivorTest::cRecordingApplication>();
        Lumivor::installApplicationInterface(mApplication);
        // Made after the application is installed; the destructor takes the two down in the
        // reverse order.
        mManager = std::make_unique<cDownloadedDatasetManager>();
        mReady = !mRoot.empty();
        if (!mReady) mError = "no dataset root";
    }

    bool mReady = false;
    std::string mError;
    fs::path mScratch;
    fs::path mRoot;
    std::string mBase;
    std::vector<std::string> mRelativePaths;
    std::int64_t mBytes = 0;
    std::shared_ptr<LumivorTest::cRecordingApplication> mApplication;
    std::unique_ptr<cDownloadedDatasetManager> mManager;
};

void downloadMissingFiles(benchmark::State& state) {
    auto& setting = cDownloadBenchSetting::instance();
    if (!setting.ready()) {
        state.SkipWithError(setting.error().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(setting.datasetFolder());
        // secondPassHashes leaves the switch on, so it is turned off here whatever ran before.
        Lumivor::setVerifyDatasetHashes(false);
        const auto manifest = setting.makeManifest();
        // Assigned afresh for each fetch, so none depends on what an earlier one left in the list.
        setting.application().answers = {4};
        state.ResumeTiming();
        // Any result but 0 counts as a failure. After SkipWithError the loop has to be left, hence
        // the return.
        if (setting.manager().downloadMissingFiles({manifest}, nullptr) != 0) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * setting.bytes());
}
BENCHMARK(downloadMissingFiles)->UseRealTime()->Unit(benchmark::kMillisecond);

void curlParallel4(benchmark::State& state) {
    auto& setting = cDownloadBenchSetting::instance();
    if (!setting.ready()) {
        state.SkipWithError(setting.error().c_str());
        return;
    }
    // --create-dirs is needed because the target folder is removed before each run, and --fail
    // turns an HTTP error answer into an exit code other than 0, which the check after the wait
    // relies on.
    std::vector<std::string> arguments{"--silent",   "--no-progress-meter", "--fail", "--create-dirs",
                                       "--parallel", "--parallel-max",      "4"};
    // curl pairs the first --output with the first address, the second with the second and so on,
    // so the two are added together for each file.
    for (const auto& path : setting.relativePaths())
        arguments.insert(arguments.end(), {"--output", (setting.curlFolder() / path).string(),
                                           setting.base() + "v3.6/" + kDownloadBenchDataset + "/" + path});
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(setting.curlFolder());
        state.ResumeTiming();
        // The process start lies inside the timed part; the argument list was built once, before
        // the loop.
        const auto process = host::startProcess({"/usr/bin/curl", arguments, {}});
        if (!process) {
            state.SkipWithError("the curl command cannot be started");
            return;
        }
        const auto exit = process->wait();
        if (!exit.exited || exit.code != 0) {
            state.SkipWithError("the curl command failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * setting.bytes());
}
// The work happens in a child process, whose processor time is not part of this thread's, so
// wall-clock time is the figure that counts.
BENCHMARK(curlParallel4)->UseRealTime()->Unit(benchmark::kMillisecond);

// The content test the second pass runs over the fetched dataset.
void secondPassHashes(benchmark::State& state) {
    auto& setting = cDownloadBenchSetting::instance();
    if (!setting.ready()) {
        state.SkipWithError(setting.error().c_str());
        return;
    }
    // The fetch runs ahead of the timed loop, so it does not enter the result.
    fs::remove_all(setting.datasetFolder());
    Lumivor::setVerifyDatasetHashes(false);
    auto manifest = setting.makeManifest();
    setting.application().answers = {4};
    if (setting.manager().downloadMissingFiles({manifest}, nullptr) != 0) {
        state.SkipWithError("the download failed");
        return;
    }
    // Switched on after the fetch, so that the hashing falls into the loop below. It stays on when
    // the function returns.
    Lumivor::setVerifyDatasetHashes(true);
    for (auto _ : state) {
        // Without the reset, a verdict kept from the iteration before could be returned without
        // reading the files again.
        manifest->resetCompleteness();
        if (!manifest->isLocalDatasetComplete()) {
            state.SkipWithError("the fetched dataset is not complete");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * setting.bytes());
}
BENCHMARK(secondPassHashes)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
