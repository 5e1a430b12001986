#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/tests/ClassroomTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace zemVolumeApp {
namespace {

using namespace classroom_testing;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LUMIVOR_CLASSROOM_UNDER_TSAN 1
#endif
#endif

#ifdef LUMIVOR_CLASSROOM_UNDER_TSAN
constexpr unsigned kClients = 10;
#else
constexpr unsigned kClients = 50;
#endif
constexpr unsigned kTicks = 20;
constexpr unsigned kStructuresEach = 3;

// Another clock's time moved by a fixed offset: a machine whose clock differs.
class cOffsetClock final : public host::cClock {
public:
    explicit cOffsetClock(Duration offset) : mOffset(offset) {}
    [[nodiscard]] TimePoint now() const override { return mBase.now() + mOffset; }
    [[nodiscard]] std::shared_ptr<void> watchMoves(std::function<void()> listener) const override {
        return mBase.watchMoves(std::move(listener));
    }

private:
    host::cSteadyClock mBase;
    Duration mOffset;
};

// What a client has applied: per structure its flags and the version they
// came with; a version older than one applied before is counted. A client's
// take empties what it took, so a view of many senders asks for everything
// there is (their versions arrive out of their order); a view of one sender
// may ask only for what is newer than it has seen.
struct sView {
    bool onlyNewer = false;
    std::uint32_t since = 0;
    std::map<std::uint16_t, std::pair<std::uint8_t, std::uint32_t>> structures;
    unsigned backwards = 0;

    void take(IO& io) {
        KVRSharedWorkspaceState changes;
        std::uint32_t newest = 0;
        if (!io.takeRemoteChanges(changes, onlyNewer ? since : 0, newest))
            return;
        since = newest;
        for (const auto& [id, entry] : changes.structureStates) {
            auto& applied = structures[id];
            if (applied.second != 0 && static_cast<std::int32_t>(entry.second - applied.second) < 0)
                ++backwards;
            applied = entry;
        }
    }
};

TEST(KVRSharedWorkspaceStateIO_V9LoadTest, EveryClientEndsWithEveryOthersLastFlags) {
    const std::uint16_t port = freePort();
    auto server = IO::startServer("127.0.0.1", port, {}, {}, "");
    ASSERT_NE(server, nullptr);
    std::vector<sClient> clients;
    for (unsigned i = 0; i < kClients; ++i)
        clients.push_back(joinClient(port));
    ASSERT_TRUE(eventually([&] { return server->getParticipants().size() == kClients; }));

    std::vector<std::thread> threads;
    for (unsigned i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            for (unsigned tick = 1; tick <= kTicks; ++tick) {
                for (unsigned s = 0; s < kStructuresEach; ++s)
                    clients[i].io->setStructureState(static_cast<std::uint16_t>(i * kStructuresEach + s),
                                                     static_cast<std::uint8_t>(tick));
                clients[i].io->sendLocalChanges();
            }
        });
    for (auto& thread : threads)
        thread.join();

    std::vector<sView> views(kClients);
    const auto hasAllOthers = [&](unsigned i) {
        views[i].take(*clients[i].io);
        for (unsigned other = 0; other < kClients; ++other)
            for (unsigned s = 0; s < kStructuresEach && other != i; ++s) {
                const auto entry = views[i].structures.find(static_cast<std::uint16_t>(other * kStructuresEach + s));
                if (entry == views[i].structures.end() || entry->second.first != kTicks)
                    return false;
            }
        return true;
    };
    for (unsigned i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(eventually([&] { return hasAllOthers(i); }));
        EXPECT_EQ(views[i].backwards, 0u);
    }
    KVRSharedWorkspaceState classroom;
    std::uint32_t newest = 0;
    ASSERT_TRUE(server->takeRemoteChanges(classroom, 1, newest));
    ASSERT_EQ(classroom.structureStates.size(), kClients * kStructuresEach);
    for (const auto& [id, entry] : classroom.structureStates)
        EXPECT_EQ(entry.first, kTicks) << id;
}

// A client whose clock is an hour behind the server's: its change still
// counts as newer than what the other client has seen. (The others' clocks
// are ahead of the machine's by two hours rather than the client's behind
// it, so that no clock runs below 0 on a machine just started.)
TEST(KVRSharedWorkspaceStateIO_V9LoadTest, KeepsChangesOfAClientWhoseClockIsBehind) {
    const std::uint16_t port = freePort();
    const auto ahead = std::make_shared<cOffsetClock>(std::chrono::hours(2));
    auto server = IO::startServer("127.0.0.1", port, {}, {}, "", {}, ahead);
    ASSERT_NE(server, nullptr);
    sClient behind = joinClient(port, cString(), std::make_shared<cOffsetClock>(std::chrono::hours(1)));
    sClient watcher = joinClient(port, cString(), ahead);
    sView view;
    view.onlyNewer = true;
    // The watcher has seen a change of the server's, stamped by a clock
    // like its own.
    server->setStructureState(100, 1);
    server->sendLocalChanges();
    ASSERT_TRUE(eventually([&] {
        view.take(*watcher.io);
        return view.structures.contains(100);
    }));
    // Stamped an hour before that by the client's clock: only the stamps'
    // translation into each receiver's clock makes it newer.
    behind.io->setStructureState(1, 2);
    behind.io->sendLocalChanges();
    ASSERT_TRUE(eventually([&] {
        view.take(*watcher.io);
        return view.structures.contains(1);
    }));
    EXPECT_EQ(view.structures.at(1).first, 2);
    EXPECT_EQ(view.backwards, 0u);
}

#ifndef LUMIVOR_CLASSROOM_UNDER_TSAN
// Every client's timer thread reports through the one process-wide error
// event, whose firing is not made for many threads at once: not a case for
// the race detector.
TEST(KVRSharedWorkspaceStateIO_V9LoadTest, TellsTheHundredAndFirstClientThatTheServerIsFull) {
    const std::uint16_t port = freePort();
    auto server = IO::startServer("127.0.0.1", port, {}, {}, "");
    ASSERT_NE(server, nullptr);
    std::vector<sClient> clients;
    for (unsigned i = 0; i < 100; ++i)
        clients.push_back(joinClient(port));
    std::mutex lock;
    std::vector<std::string> reports;
    auto& global = zemCore::cErrorProducer::globalErrorEvent();
    const auto key = reinterpret_cast<std::uintptr_t>(&reports);
    global.addListener(key, [&](std::shared_ptr<zemCore::cError> error) {
        std::lock_guard guard(lock);
        reports.push_back(error->message().utf8());
    });
    IO::ConnectResult refused = IO::connectToServer("127.0.0.1", port, {}, "");
    global.removeListener(key);
    EXPECT_EQ(refused.object, nullptr);
    EXPECT_EQ(refused.errorText, "Connection timeout.");
    std::lock_guard guard(lock);
    EXPECT_NE(std::find(reports.begin(), reports.end(), "The server is full."), reports.end());
}
#endif

// A change waits for no tick: the server relays it when it arrives and the
// receiving client takes it when it arrives. Were each waiting for its next
// pass, a relayed change would take half of each of the two intervals on
// average, one whole interval in all.
TEST(KVRSharedWorkspaceStateIO_V9LoadTest, ARelayedChangeArrivesWithinATickOfItsSend) {
    const std::uint16_t port = freePort();
    auto server = IO::startServer("127.0.0.1", port, {}, {}, "");
    ASSERT_NE(server, nullptr);
    sClient sender = joinClient(port);
    sClient receiver = joinClient(port);
    ASSERT_TRUE(eventually([&] { return server->getParticipants().size() == 2; }));

    constexpr unsigned kChanges = 21;
    std::vector<double> milliseconds;
    for (unsigned change = 0; change < kChanges; ++change) {
        const auto sent = std::chrono::steady_clock::now();
        sender.io->setCustomColor(static_cast<std::uint16_t>(change), {1, 2, 3, 4});
        sender.io->sendLocalChanges();
        ASSERT_TRUE(eventually([&] {
            KVRSharedWorkspaceState taken;
            std::uint32_t newest = 0;
            return receiver.io->takeRemoteChanges(taken, 0, newest) &&
                   taken.customColors.contains(static_cast<std::uint16_t>(change));
        }));
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + kChanges / 2, milliseconds.end());
    EXPECT_LT(milliseconds[kChanges / 2], IO::kPeriodicIntervalMs / 2.0);
}

}  // namespace
}  // namespace zemVolumeApp
