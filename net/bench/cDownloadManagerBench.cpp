#include "net/cDownloadManager.h"
#include "testing/loopback/cLoopbackServer.h"

#include "io/nativePath.h"
#include "host/process/process.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// Download throughput from the loopback server: the download manager with 1
// and 4 transfers at a time, and the curl command fetching the same files
// the same way, for comparison (its time includes starting the process).
namespace {

constexpr int kFiles = 8;
constexpr std::size_t kFileSize = 4 << 20;

struct sBenchFiles {
    std::vector<std::string> urls;
    std::string folder;
};

// Made once, outside the timed loops; empty when the server cannot start.
const sBenchFiles& benchFiles() {
    static const sBenchFiles files = [] {
        sBenchFiles made;
        auto& server = zemTest::cLoopbackServer::instance();
        if (!server.isRunning())
            return made;
        for (int i = 0; i < kFiles; ++i) {
            const std::string name = "bench" + std::to_string(i) + ".bin";
            server.addFile(name, kFileSize);
            made.urls.push_back(server.url("/files/" + name));
        }
        made.folder = server.makeFolder("received");
        return made;
    }();
    return files;
}

void downloadManager(benchmark::State& state) {
    const auto& files = benchFiles();
    if (files.urls.empty()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    for (auto _ : state) {
        zemNetworking::cDownloadManager manager(static_cast<std::int32_t>(state.range(0)));
        for (int i = 0; i < kFiles; ++i) {
            auto file = std::make_shared<zemNetworking::cDownloadableFile>(
                zemIO::cURI(zemCore::cString(files.urls[static_cast<std::size_t>(i)]), true));
            file->setFile(zemIO::cFile(zemIO::locationFromNativePath(files.folder + "/" + std::to_string(i))));
            manager.add(file);
        }
        std::mutex lock;
        std::condition_variable changed;
        bool ended = false;
        manager.runningEvent.addListener(1, [&](bool running) {
            std::lock_guard held(lock);
            ended = !running;
            changed.notify_all();
        });
        manager.start(false);
        std::unique_lock held(lock);
        changed.wait(held, [&] { return ended; });
        held.unlock();
        if (manager.getState() != zemNetworking::DownloadState::Completed) {
            state.SkipWithError("a download failed");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(downloadManager)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

void curlCommand(benchmark::State& state) {
    const auto& files = benchFiles();
    if (files.urls.empty()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    std::vector<std::string> arguments{"--silent", "--no-progress-meter", "--fail"};
    if (state.range(0) > 1)
        arguments.insert(arguments.end(), {"--parallel", "--parallel-max", std::to_string(state.range(0))});
    for (int i = 0; i < kFiles; ++i)
        arguments.insert(arguments.end(), {"--output", files.folder + "/curl" + std::to_string(i),
                                           files.urls[static_cast<std::size_t>(i)]});
    for (auto _ : state) {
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
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kFiles * static_cast<std::int64_t>(kFileSize));
}
BENCHMARK(curlCommand)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
