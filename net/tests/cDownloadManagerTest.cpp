#include "net/cDownloadManager.h"
#include "testing/loopback/cLoopbackServer.h"

#include "io/nativePath.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zemTest::cLoopbackServer;
using zemNetworking::cDownloadableFile;
using zemNetworking::cDownloadManager;
using zemNetworking::DownloadError;
using zemNetworking::DownloadState;

std::vector<unsigned char> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class cDownloadManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isRunning());
        folder = server.makeFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // A request for the server path into the test's folder.
    std::shared_ptr<cDownloadableFile> request(const std::string& path, const std::string& name,
                                               std::int64_t expectedSize = 0) {
        auto file = std::make_shared<cDownloadableFile>(zemIO::cURI(zemCore::cString(server.url(path)), true));
        file->setFile(zemIO::cFile(zemIO::locationFromNativePath(destination(name))));
        file->setExpectedSize(expectedSize);
        return file;
    }

    std::string destination(const std::string& name) const { return folder + "/" + name; }
    std::string partial(const std::string& name) const { return destination(name) + ".download"; }

    // The run's end, with the main loop running meanwhile as in the program.
    static bool waitForEnd(const cDownloadManager& manager) {
        return lumivorTesting::pumpUntil([&] { return !manager.isRunning(); });
    }

    cLoopbackServer& server = cLoopbackServer::instance();
    std::string folder;
};

TEST(cDownloadableFileTest, PartialFileAndWeight) {
    cDownloadableFile file(zemIO::cURI(zemCore::cString("http://127.0.0.1/x"), true));
    file.setFile(zemIO::cFile(zemIO::locationFromNativePath("/data/set/volume.raw")));
    EXPECT_EQ(zemIO::nativePath(file.getPartialFile().getPath()), "/data/set/volume.raw.download");
    file.setPartialFile(zemIO::cFile(zemIO::locationFromNativePath("/tmp/elsewhere")));
    EXPECT_EQ(zemIO::nativePath(file.getPartialFile().getPath()), "/tmp/elsewhere");

    // Expected size in bytes -> weight: thousands in whole numbers, at least 1.
    const std::pair<std::int64_t, std::int32_t> weights[] = {{0, 1}, {-5, 1}, {999, 0}, {1000, 1}, {12345678, 12345}};
    for (const auto& [size, weight] : weights) {
        SCOPED_TRACE(size);
        file.setExpectedSize(size);
        EXPECT_EQ(file.weight(), weight);
    }
    EXPECT_EQ(file.getState(), DownloadState::NotStarted);
    EXPECT_EQ(file.getError(), DownloadError::NoError);
}

TEST_F(cDownloadManagerTest, DownloadsCompleteWithTheServedBytes) {
    const auto large = server.addFile("large.bin", 1500000);
    const auto small = server.addFile("small.bin", 1000);
    const auto empty = server.addFile("empty.bin", 0);
    cDownloadManager manager(2);
    manager.addRequests({request("/files/large.bin", "large.bin", 1500000), request("/files/small.bin", "small.bin")});
    manager.add(request("/files/empty.bin", "empty.bin"));
    std::vector<float> progress;
    manager.progressEvent.addListener(1, [&](float value) { progress.push_back(value); });

    ASSERT_TRUE(manager.start(false));
    ASSERT_TRUE(waitForEnd(manager));

    EXPECT_EQ(manager.getState(), DownloadState::Completed);
    EXPECT_EQ(manager.getError(), DownloadError::NoError);
    const std::pair<std::string, const std::vector<unsigned char>*> expected[] = {
        {"large.bin", &large}, {"small.bin", &small}, {"empty.bin", &empty}};
    for (const auto& [name, bytes] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readBytes(destination(name)), *bytes);
        EXPECT_FALSE(std::filesystem::exists(partial(name)));
    }
    for (const auto& file : manager.getRequests()) {
        EXPECT_EQ(file->getState(), DownloadState::Completed);
        EXPECT_EQ(file->getError(), DownloadError::NoError);
        EXPECT_EQ(file->progress(), 1.0f);
    }
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_FALSE(manager.isRunning());
}

TEST_F(cDownloadManagerTest, SynchronousRunEndsBeforeStartReturns) {
    const auto bytes = server.addFile("sync.bin", 20000);
    cDownloadManager manager;
    manager.add(request("/files/sync.bin", "sync.bin"));
    ASSERT_TRUE(manager.start(true));
    EXPECT_EQ(manager.getState(), DownloadState::Completed);
    EXPECT_EQ(readBytes(destination("sync.bin")), bytes);
}

TEST_F(cDownloadManagerTest, FailuresLeaveTheDestinationAlone) {
    server.addFile("stalling.bin", 10000);
    struct sCase {
        const char* name;
        std::string url;
        DownloadError error;
        bool missingFolder = false;
        std::int32_t connectTimeout = 0;
    };
    const sCase cases[] = {
        {"not found", server.url("/files/missing.bin"), DownloadError::GenericError},
        {"server error", server.url("/status/500"), DownloadError::GenericError},
        {"redirect without an address", server.url("/redirect?to="), DownloadError::GenericError},
        {"untrusted certificate", server.secureUrl("/files/stalling.bin"), DownloadError::SslError},
        {"connect time-out", server.silentUrl("/files/x"), DownloadError::Timeout, false, 300},
        {"stall time-out", server.url("/files/stalling.bin?stallafter=100"), DownloadError::Timeout},
        {"no folder for the file", server.url("/files/stalling.bin"), DownloadError::WriteError, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.missingFolder ? "absent/out.bin" : "out.bin";
        if (!c.missingFolder)
            writeBytes(destination(name), {'o', 'l', 'd'});
        auto file = std::make_shared<cDownloadableFile>(zemIO::cURI(zemCore::cString(c.url), true));
        file->setFile(zemIO::cFile(zemIO::locationFromNativePath(destination(name))));
        file->setConnectTimeout(c.connectTimeout);
        cDownloadManager manager;
        manager.setStallTimeout(300ms);
        manager.add(file);

        ASSERT_TRUE(manager.start(false));
        ASSERT_TRUE(waitForEnd(manager));
        EXPECT_EQ(file->getState(), DownloadState::Failed);
        EXPECT_EQ(file->getError(), c.error);
        EXPECT_EQ(manager.getState(), DownloadState::Failed);
        EXPECT_EQ(manager.getError(), c.error);
        if (!c.missingFolder) {
            EXPECT_EQ(readBytes(destination(name)), (std::vector<unsigned char>{'o', 'l', 'd'}));
        }
        std::filesystem::remove(partial(name));
    }
}

TEST_F(cDownloadManagerTest, RunErrorIsTheFirstFailure) {
    server.addFile("fine.bin", 100);
    cDownloadManager manager(1);
    manager.addRequests({request("/files/fine.bin", "a.bin"), request("/status/404", "b.bin"),
                         request("/files/fine.bin", "c.bin")});
    auto untrusted = std::make_shared<cDownloadableFile>(zemIO::cURI(zemCore::cString(server.secureUrl("/")), true));
    untrusted->setFile(zemIO::cFile(zemIO::locationFromNativePath(destination("d.bin"))));
    manager.add(untrusted);
    ASSERT_TRUE(manager.start(true));
    EXPECT_EQ(manager.getState(), DownloadState::Failed);
    EXPECT_EQ(manager.getError(), DownloadError::GenericError);
    const auto requests = manager.getRequests();
    EXPECT_EQ(requests[0]->getState(), DownloadState::Completed);
    EXPECT_EQ(requests[2]->getState(), DownloadState::Completed);
    EXPECT_EQ(requests[3]->getError(), DownloadError::SslError);
}

TEST_F(cDownloadManagerTest, ResumeAfterDroppedConnectionGivesTheSameBytes) {
    const auto bytes = server.addFile("dropping.bin", 400000);
    cDownloadManager manager;
    manager.setResume(true);
    manager.add(request("/files/dropping.bin?dropafter=150000&key=" + zemTest::freshTag("resume"), "dropping.bin",
                        400000));

    ASSERT_TRUE(manager.start(true));
    const auto file = manager.getRequests().front();
    ASSERT_EQ(file->getState(), DownloadState::Failed);
    EXPECT_EQ(file->getError(), DownloadError::GenericError);
    EXPECT_FALSE(std::filesystem::exists(destination("dropping.bin")));
    EXPECT_EQ(std::filesystem::file_size(partial("dropping.bin")), 150000u);

    // The failed request runs again; the server now answers in full and
    // honours the range.
    ASSERT_TRUE(manager.start(true));
    EXPECT_EQ(file->getState(), DownloadState::Completed);
    EXPECT_EQ(readBytes(destination("dropping.bin")), bytes);
    EXPECT_FALSE(std::filesystem::exists(partial("dropping.bin")));
}

TEST_F(cDownloadManagerTest, ResumeContinuesOnlyAShorterPartialTheServerRanges) {
    const auto bytes = server.addFile("resumed.bin", 50000);
    // The partial file holds marker bytes, not the file's: the outcome shows
    // whether they were continued or replaced.
    const std::vector<unsigned char> marker(1000, 0xEE);
    std::vector<unsigned char> continued = marker;
    continued.insert(continued.end(), bytes.begin() + 1000, bytes.end());
    struct sCase {
        const char* name;
        bool resume;
        const char* query;
        std::int64_t expectedSize;
        std::vector<unsigned char> partialBytes;
        const std::vector<unsigned char>* result;
    };
    const sCase cases[] = {
        {"continued", true, "", 50000, marker, &continued},
        {"server ignores the range", true, "?norange=1", 50000, marker, &bytes},
        {"resume off", false, "", 50000, marker, &bytes},
        {"size unknown", true, "", 0, marker, &bytes},
        {"partial not shorter", true, "", 1000, marker, &bytes},
        {"partial longer than the file", true, "", 50000, std::vector<unsigned char>(60000, 0xEE), &bytes},
        {"expected size beyond the file", true, "", 70000, std::vector<unsigned char>(60000, 0xEE), &bytes},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(partial("resumed.bin"), c.partialBytes);
        cDownloadManager manager;
        manager.setResume(c.resume);
        manager.add(request(std::string("/files/resumed.bin") + c.query, "resumed.bin", c.expectedSize));
        ASSERT_TRUE(manager.start(true));
        EXPECT_EQ(manager.getState(), DownloadState::Completed);
        EXPECT_EQ(readBytes(destination("resumed.bin")), *c.result);
    }
}

TEST_F(cDownloadManagerTest, ResumedTransferSurvivesTheLargestAnnouncedSize) {
    server.addFile("boasting.bin", 5000);
    writeBytes(partial("boasting.bin"), std::vector<unsigned char>(1000, 0xEE));
    cDownloadManager manager;
    manager.setResume(true);
    manager.add(request("/files/boasting.bin?announce=9223372036854775807", "boasting.bin", 5000));
    ASSERT_TRUE(manager.start(true));
    const auto file = manager.getRequests().front();
    EXPECT_EQ(file->getState(), DownloadState::Failed);
    EXPECT_FALSE(std::filesystem::exists(destination("boasting.bin")));
}

TEST_F(cDownloadManagerTest, CancelEndsEveryTransferCleanly) {
    server.addFile("held.bin", 100000);
    cDownloadManager manager(2);
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        manager.add(request("/files/held.bin?stallafter=5000", name, 100000));
    std::vector<bool> cancelled;
    manager.cancelledEvent.addListener(1, [&](bool value) { cancelled.push_back(value); });

    ASSERT_TRUE(manager.start(false));
    const auto requests = manager.getRequests();
    // Both hold the 5000 bytes the server sends before it stalls.
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] {
        return requests[0]->progress() >= 0.05f && requests[1]->progress() >= 0.05f;
    }));
    EXPECT_EQ(manager.getState(), DownloadState::Transferring);
    EXPECT_TRUE(manager.isCancellable());
    manager.cancel();
    ASSERT_TRUE(waitForEnd(manager));

    EXPECT_EQ(manager.getState(), DownloadState::Cancelled);
    EXPECT_EQ(manager.getError(), DownloadError::NoError);
    EXPECT_EQ(cancelled, std::vector<bool>{true});
    EXPECT_TRUE(manager.isCancelled());
    for (const auto& file : requests) {
        EXPECT_EQ(file->getState(), DownloadState::Cancelled);
        EXPECT_EQ(file->getError(), DownloadError::NoError);
    }
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        EXPECT_FALSE(std::filesystem::exists(destination(name))) << name;
    // What arrived stays for a resume.
    EXPECT_EQ(std::filesystem::file_size(partial("a.bin")), 5000u);
}

TEST_F(cDownloadManagerTest, StopWaitsAndDropsTheQueue) {
    server.addFile("held.bin", 100000);
    cDownloadManager manager(1);
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        manager.add(request("/files/held.bin?stallafter=10", name));
    ASSERT_TRUE(manager.start(false));
    EXPECT_FALSE(manager.start(false)) << "a run is going";
    const auto requests = manager.getRequests();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return requests[0]->getState() == DownloadState::Transferring; }));

    manager.stop();
    EXPECT_FALSE(manager.isRunning());
    EXPECT_EQ(manager.getState(), DownloadState::Cancelled);
    ASSERT_EQ(manager.getRequests().size(), 3u);
    for (const auto& file : manager.getRequests())
        EXPECT_EQ(file->getState(), DownloadState::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(destination("a.bin")));
}

// Listeners run on the run's own threads, which stop cannot wait for.
TEST_F(cDownloadManagerTest, StopFromTheRunsOwnListenersReturns) {
    server.addFile("held.bin", 100000);
    {
        SCOPED_TRACE("progress, on a worker");
        cDownloadManager manager;
        manager.add(request("/files/held.bin?stallafter=5000", "a.bin", 100000));
        manager.progressEvent.addListener(1, [&](float value) {
            if (value > 0.0f)
                manager.stop();
        });
        ASSERT_TRUE(manager.start(false));
        ASSERT_TRUE(waitForEnd(manager));
        EXPECT_EQ(manager.getState(), DownloadState::Cancelled);
    }
    {
        SCOPED_TRACE("the run's end, on the pool's control thread");
        cDownloadManager manager;
        manager.add(request("/files/held.bin", "b.bin"));
        std::atomic<bool> ended{false};
        manager.runningEvent.addListener(1, [&](bool running) {
            if (running)
                return;
            manager.stop();
            ended = true;
        });
        ASSERT_TRUE(manager.start(false));
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return ended.load(); }));
        EXPECT_EQ(manager.getState(), DownloadState::Completed);
    }
}

TEST_F(cDownloadManagerTest, CancelWhileStartIsUnderWayHolds) {
    server.addFile("late.bin", 1000);
    cDownloadManager manager;
    // The first run's end is held on its pool's control thread, which the
    // next start waits for after the run already shows as started.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    bool held = false;
    manager.runningEvent.addListener(1, [&](bool running) {
        std::unique_lock guard(lock);
        if (running || held)
            return;
        held = true;
        released.wait_for(guard, lumivorTesting::kMainLoopGuard, [&] { return release; });
    });
    ASSERT_TRUE(manager.start(false));
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return manager.getState() == DownloadState::Completed; }));

    manager.add(request("/files/late.bin?tag=cancelWhileStarting", "late.bin"));
    auto starting = std::async(std::launch::async, [&] { return manager.start(false); });
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return manager.getState() == DownloadState::Started; }));
    manager.cancel();
    {
        std::lock_guard guard(lock);
        release = true;
    }
    released.notify_all();
    EXPECT_TRUE(starting.get());
    ASSERT_TRUE(waitForEnd(manager));

    EXPECT_EQ(manager.getState(), DownloadState::Cancelled);
    EXPECT_EQ(manager.getRequests().front()->getState(), DownloadState::Cancelled);
    EXPECT_EQ(zemTest::requestCount("cancelWhileStarting"), 0);
}

TEST_F(cDownloadManagerTest, NewRunTakesOnlyWhatHasNotCompleted) {
    const auto bytes = server.addFile("again.bin", 3000);
    const std::string tag = zemTest::freshTag("newRun");
    cDownloadManager manager;
    manager.add(request("/files/again.bin?tag=" + tag, "first.bin"));
    ASSERT_TRUE(manager.start(true));
    manager.add(request("/files/again.bin?tag=" + tag, "second.bin"));
    ASSERT_TRUE(manager.start(true));
    EXPECT_EQ(zemTest::requestCount(tag), 2);
    EXPECT_EQ(readBytes(destination("second.bin")), bytes);
    EXPECT_EQ(manager.getRequests().size(), 2u);
}

TEST_F(cDownloadManagerTest, TransfersAtOnceStayWithinTheLimit) {
    server.addFile("gated.bin", 2000);
    for (const int limit : {1, 3}) {
        SCOPED_TRACE(limit);
        // The server holds every request of the tag until the gate of the
        // same name opens, so the limit's transfers stay in flight together.
        const std::string tag = zemTest::freshTag("limit" + std::to_string(limit));
        cDownloadManager manager(limit);
        for (int i = 0; i < 6; ++i)
            manager.add(request("/files/gated.bin?gate=" + tag + "&tag=" + tag, tag + "-" + std::to_string(i)));
        ASSERT_TRUE(manager.start(false));
        ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return zemTest::requestsInFlight(tag) >= limit; }));

        // With the limit's transfers held, the others must still be queued.
        const auto requests = manager.getRequests();
        const auto begun = std::count_if(requests.begin(), requests.end(), [](const auto& file) {
            return file->getState() != DownloadState::NotStarted;
        });
        EXPECT_EQ(begun, limit);
        EXPECT_EQ(zemTest::requestCount(tag), limit);

        ASSERT_TRUE(zemTest::openGate(tag));
        ASSERT_TRUE(waitForEnd(manager));
        EXPECT_EQ(manager.getState(), DownloadState::Completed);
        EXPECT_EQ(zemTest::requestCount(tag), 6);
        EXPECT_EQ(zemTest::mostRequestsInFlight(tag), limit);
    }
}

TEST_F(cDownloadManagerTest, EmptyRunCompletes) {
    cDownloadManager manager;
    ASSERT_TRUE(manager.start(false));
    ASSERT_TRUE(waitForEnd(manager));
    EXPECT_EQ(manager.getState(), DownloadState::Completed);
}

}  // namespace
