// A classroom under hostile and misbehaving peers, on 127.0.0.1: a teacher
// (the server) and 50 students for 30 s, the teacher and one student each
// sending 10 updates a second, and beside them (argument 1) 8 connections
// that never authenticate, one slow reader and one client sending every
// message identifier; argument 0 is the same classroom without them.
//
// An update is a custom colour of an object of its own (the sender's index
// times 1000 plus its number), so that each one stays apart in the
// receivers' records. Counters: sent updates and deliveries expected (every
// student hears the teacher's, every other student the student's),
// delivered, out of order (an update of a sender older than one heard
// before), p50 and p99 latency from the send to a receiver's take (each
// student's record is taken every 2 ms), the process's peak resident memory
// (teacher and students in one process, the peak reset at the start of each
// run), and serving: 1 when a student who joins after the 30 s hears the
// teacher's next update.
//
// The hostile clients: 4 connections announce a 16 MiB client hello and
// send 64 KiB of it, 4 say nothing after TLS; each starts again 100 ms
// after the server closes it. The slow reader uploads a 1 MiB file in one block,
// then asks for it every 50 ms and reads nothing; it starts again when it
// is lost. The last client sends every identifier 0 to 255, bare and
// behind a timestamp header, ten rounds a second.

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/SharedWorkspaceMessages.h"
#include "app/classroom/bench/ClassroomBenchSupport.h"
#include "host/p2p/cPeer.h"
#include "host/p2p/testing/cRawTlsClient.h"
#include "system/testing/BenchProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;
using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::classroom_bench::freePort;
using zemVolumeApp::classroom_bench::percentile;

constexpr unsigned kStudents = 50;
constexpr auto kDuration = 30s;
constexpr auto kUpdateInterval = 100ms;
constexpr unsigned kUpdates = 300;  // 10 a second for 30 s
constexpr unsigned kSenders = 2;    // the teacher (0) and student 0 (1)

// The peak resident set of the process (VmHWM), and its reset.
double peakResidentMiB() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib / 1024;
        }
    return 0;
}

void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

// What the students heard of the two senders.
struct sHeard {
    std::array<std::array<Clock::time_point, kUpdates>, kSenders> sentAt{};
    std::array<std::array<std::atomic<bool>, kUpdates>, kSenders> sent{};
    std::mutex lock;
    std::array<std::vector<double>, kSenders> latenciesMs;  // the teacher's straight, the student's relayed
    unsigned delivered = 0;
    unsigned outOfOrder = 0;
};

std::uint16_t objectOf(unsigned sender, unsigned update) { return static_cast<std::uint16_t>(sender * 1000 + update); }

// Takes every student's record every 2 ms until `stop`.
void listen(std::vector<std::unique_ptr<IO>>& students, sHeard& heard, const std::atomic<bool>& stop) {
    std::vector<std::array<int, kSenders>> last(students.size(), {-1, -1});
    while (!stop) {
        const auto next = Clock::now() + 2ms;
        for (std::size_t i = 0; i < students.size(); ++i) {
            KVRSharedWorkspaceState taken;
            std::uint32_t newest = 0;
            if (!students[i]->takeRemoteChanges(taken, 0, newest)) continue;
            const auto now = Clock::now();
            std::lock_guard guard(heard.lock);
            // In the order they were sent: the map orders them by object.
            for (const auto& [object, entry] : taken.customColors) {
                const unsigned sender = object / 1000;
                const unsigned update = object % 1000;
                if (sender >= kSenders || update >= kUpdates || !heard.sent[sender][update]) continue;
                ++heard.delivered;
                if (static_cast<int>(update) <= last[i][sender]) ++heard.outOfOrder;
                last[i][sender] = static_cast<int>(update);
                heard.latenciesMs[sender].push_back(
                    std::chrono::duration<double, std::milli>(now - heard.sentAt[sender][update]).count());
            }
        }
        std::this_thread::sleep_until(next);
    }
}

// A connection that authenticates never; again whenever the server closes it.
void helloHolder(std::uint16_t port, bool announcesLargeHello, const std::atomic<bool>& stop,
                 std::atomic<unsigned>& closed) {
    while (!stop) {
        try {
            host::p2p_testing::cRawTlsClient client(port, 2s);
            if (!client.readFrame()) continue;
            if (announcesLargeHello) {
                std::vector<unsigned char> hello{0x01, 0, 0, 1, 2, 1, 0, 0, 0, 0};
                hello.resize(64 * 1024, 'p');
                (void)client.writeBytes(hello);
            }
            while (!stop && (client.readFrame() || client.timedOut())) {
            }
            ++closed;
            std::this_thread::sleep_for(100ms);
        } catch (const std::exception&) {
            std::this_thread::sleep_for(100ms);
        }
    }
}

// Uploads a 1 MiB file, asks for it every 50 ms and reads nothing; again
// whenever the server loses it.
void slowReader(std::uint16_t port, const std::atomic<bool>& stop, std::atomic<unsigned>& lost) {
    const std::vector<unsigned char> block(1u << 20, 7);
    while (!stop) {
        try {
            host::p2p_testing::cRawTlsClient client(port, 2s);
            if (!client.handshake()) continue;
            const auto info = zemVolumeApp::writeSharedFileInfo({7, static_cast<std::uint32_t>(block.size()),
                                                                 static_cast<std::uint32_t>(block.size())});
            const auto upload = zemVolumeApp::writeSharedFileBlock(7, 0, block);
            if (!client.writeMessage(info.getData()) || !client.writeMessage(upload.getData())) continue;
            const auto request = zemVolumeApp::writeSharedFileBlockRequest({7, 0});
            while (!stop && client.writeMessage(request.getData()))
                std::this_thread::sleep_for(50ms);
            if (!stop) ++lost;
        } catch (const std::exception&) {
            std::this_thread::sleep_for(100ms);
        }
    }
}

// Every identifier, bare and behind a timestamp header, ten rounds a second.
void everyIdentifier(std::uint16_t port, const std::atomic<bool>& stop, std::atomic<unsigned>& rounds) {
    host::cPeer peer;
    if (!peer.startup(1, 0, "127.0.0.1") || peer.connect("127.0.0.1", port, {}, {}, 12, 500ms) != host::ConnectResult::Started)
        return;
    while (!stop) {
        const auto next = Clock::now() + 100ms;
        for (unsigned id = 0; id < 256; ++id) {
            const unsigned char byte = static_cast<unsigned char>(id);
            const std::array<unsigned char, 5> bare{byte, 0, 0, 0, 0};
            const std::array<unsigned char, 10> stamped{27, 0, 0, 0, 1, byte, 0, 0, 0, 0};
            (void)peer.send(bare, host::kUnassignedSystemAddress, host::Recipients::Target);
            (void)peer.send(stamped, host::kUnassignedSystemAddress, host::Recipients::Target);
        }
        ++rounds;
        std::this_thread::sleep_until(next);
    }
    peer.shutdown(100ms);
}

void classroomUnderHostilePeers(benchmark::State& state) {
    zemTest::startBenchProcess();
    const bool hostile = state.range(0) != 0;
    for (auto _ : state) {
        resetPeakResident();
        const std::uint16_t port = freePort();
        auto teacher = IO::startServer("127.0.0.1", port, {}, {}, "");
        if (!teacher) throw std::runtime_error("no teacher");
        std::vector<std::unique_ptr<IO>> students;
        for (unsigned i = 0; i < kStudents; ++i) {
            IO::ConnectResult joined = IO::connectToServer("127.0.0.1", port, {}, "");
            if (!joined.object) throw std::runtime_error("a student did not join: " + std::string(joined.errorText.utf8()));
            students.push_back(std::move(joined.object));
        }
        // A student is a participant once the teacher's pass has taken its
        // arrival and sent it the classroom so far; a change made before
        // that reaches it twice, live and in the classroom's state.
        const auto joinedBy = Clock::now() + 20s;
        while (teacher->getParticipants().size() < kStudents && Clock::now() < joinedBy)
            std::this_thread::sleep_for(10ms);

        std::atomic<bool> stop{false};
        std::atomic<unsigned> hellosClosed{0}, readersLost{0}, identifierRounds{0};
        std::vector<std::thread> hostiles;
        if (hostile) {
            for (unsigned i = 0; i < 8; ++i)
                hostiles.emplace_back(helloHolder, port, i < 4, std::cref(stop), std::ref(hellosClosed));
            hostiles.emplace_back(slowReader, port, std::cref(stop), std::ref(readersLost));
            hostiles.emplace_back(everyIdentifier, port, std::cref(stop), std::ref(identifierRounds));
        }

        sHeard heard;
        std::atomic<bool> listened{false};
        std::thread listener(listen, std::ref(students), std::ref(heard), std::cref(listened));
        const auto start = Clock::now();
        for (unsigned update = 0; update < kUpdates; ++update) {
            std::this_thread::sleep_until(start + update * kUpdateInterval);
            IO* senders[kSenders] = {teacher.get(), students[0].get()};
            for (unsigned sender = 0; sender < kSenders; ++sender) {
                heard.sentAt[sender][update] = Clock::now();
                heard.sent[sender][update] = true;
                senders[sender]->setCustomColor(objectOf(sender, update), {1, 2, 3, 4});
                senders[sender]->sendLocalChanges();
            }
        }
        // The last updates' way through the passes.
        std::this_thread::sleep_until(start + kDuration + 1s);
        listened = true;
        listener.join();

        // Still serving: a student who joins now hears the teacher.
        bool serving = false;
        if (IO::ConnectResult late = IO::connectToServer("127.0.0.1", port, {}, ""); late.object) {
            teacher->setCustomColor(objectOf(0, 999), {1, 2, 3, 4});
            teacher->sendLocalChanges();
            const auto deadline = Clock::now() + 10s;
            while (!serving && Clock::now() < deadline) {
                KVRSharedWorkspaceState taken;
                std::uint32_t newest = 0;
                serving = late.object->takeRemoteChanges(taken, 0, newest) && taken.customColors.contains(objectOf(0, 999));
                std::this_thread::sleep_for(2ms);
            }
        }
        const double peak = peakResidentMiB();
        stop = true;
        for (auto& thread : hostiles) thread.join();

        state.counters["sent"] = kUpdates * kSenders;
        state.counters["expected"] = kUpdates * kStudents + kUpdates * (kStudents - 1);
        state.counters["delivered"] = heard.delivered;
        state.counters["out_of_order"] = heard.outOfOrder;
        std::vector<double> all = heard.latenciesMs[0];
        all.insert(all.end(), heard.latenciesMs[1].begin(), heard.latenciesMs[1].end());
        state.counters["p50_ms"] = percentile(all, 0.50);
        state.counters["p99_ms"] = percentile(all, 0.99);
        state.counters["teacher_p99_ms"] = percentile(heard.latenciesMs[0], 0.99);
        state.counters["relayed_p99_ms"] = percentile(heard.latenciesMs[1], 0.99);
        state.counters["peak_rss_mib"] = peak;
        state.counters["serving"] = serving ? 1 : 0;
        state.counters["hellos_closed"] = hellosClosed.load();
        state.counters["readers_lost"] = readersLost.load();
        state.counters["identifier_rounds"] = identifierRounds.load();
        students.clear();
        teacher.reset();
    }
}

BENCHMARK(classroomUnderHostilePeers)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
