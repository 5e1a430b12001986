// Classroom latency as a user feels it, through a classroom server on
// 127.0.0.1: from a highlight in the application to another participant's
// (a raw protocol client's) receiving it, and from that participant's change
// to the application's showing it. Beside them, in the same run, the bare
// relay of the transport: one 200-byte message from a client through a relay
// server to another client. Each change is made at a random moment of the
// synchronisation's 100 ms tick, as a user's would be.
//
// target_ms, on the two classroom benchmarks: the tick, plus the protocol's
// 30 ms pass, plus twice the bare relay's median of the same run.

#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/bench/ClassroomBenchSupport.h"
#include "app/classroom/cSynchronizedStateClient.h"
#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"
#include "app/core/testing/cQuietApplicationInterface.h"
#include "app/core/testing/cScopedPropertyStore.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "volume/cApplicationInterface.h"
#include "volume/cLumivorDataset.h"
#include "system/testing/BenchProcess.h"
#include "io/cFileInputStreamProducer.h"
#include "io/cUNCPath.h"
#include "core/cNativeApplication.h"
#include "core/text/cString.h"
#include "testing/SampleDataPaths.h"
#include "host/text/Json.h"
#include "core/math/Color3.h"
#include "host/p2p/cPeer.h"
#include "host/window/messages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using IO = zemVolumeApp::KVRSharedWorkspaceStateIO_V9;
using zemVolumeApp::KVRSharedWorkspaceState;
using zemVolumeApp::StateIdentifier;
using zemVolumeApp::classroom_bench::freePort;
using zemVolumeApp::classroom_bench::percentile;

constexpr auto kPatience = 10s;
constexpr double kTickMs = 100;
constexpr double kPassMs = IO::kPeriodicIntervalMs;
constexpr int kChanges = 60;

// The bare relay's median of this run, for the classroom benchmarks' target.
double gRelayMedianMs = 0;

void report(benchmark::State& state, const std::vector<double>& latenciesMs) {
    state.counters["p50_ms"] = percentile(latenciesMs, 0.50);
    state.counters["p99_ms"] = percentile(latenciesMs, 0.99);
}

// ---- the bare relay ----

void bareRelay(benchmark::State& state) {
    host::cPeer server;
    if (!server.startup(2, 0, "127.0.0.1")) throw std::runtime_error("no relay server");
    server.setMaximumIncomingConnections(2);
    const std::uint16_t port = server.getBoundAddress().getPortHostOrder();
    host::cPeer sender, receiver;
    for (host::cPeer* peer : {&sender, &receiver}) {
        if (!peer->startup(1, 0, "127.0.0.1") ||
            peer->connect("127.0.0.1", port, {}, {}, 12, 500ms) != host::ConnectResult::Started)
            throw std::runtime_error("no relay client");
        const auto accepted = peer->waitForPacket(kPatience);
        if (!accepted || accepted->data[0] != static_cast<unsigned char>(host::PeerMessage::ConnectionAccepted))
            throw std::runtime_error("not accepted");
    }
    std::atomic<bool> stop{false};
    std::thread relay([&] {
        while (!stop)
            if (const auto packet = server.waitForPacket(20ms); packet && packet->data[0] == 150)
                server.send(packet->data, packet->systemAddress, host::Recipients::AllButTarget);
    });
    std::vector<unsigned char> message(200, 7);
    message[0] = 150;
    std::vector<double> latencies;
    for (auto _ : state) {
        const auto start = Clock::now();
        sender.send(message, host::kUnassignedSystemAddress, host::Recipients::Target);
        std::unique_ptr<host::sPacket> packet;
        while ((packet = receiver.waitForPacket(kPatience)) && packet->data[0] != 150) {}
        if (!packet) {
            state.SkipWithError("a message was lost");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    stop = true;
    relay.join();
    gRelayMedianMs = percentile(latencies, 0.5);
    report(state, latencies);
}
BENCHMARK(bareRelay)->Iterations(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- through the synchronised-state client ----

// Published values, no secret: the P-256 key pair of RFC 6979's test
// vectors (A.2.5).
std::vector<unsigned char> hex(const char* text) {
    std::vector<unsigned char> bytes;
    for (const char* p = text; p[0] && p[1]; p += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}
const std::vector<unsigned char> kPrivateKey = hex("c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721");
const std::vector<unsigned char> kPublicKey = hex("60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
                                                  "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");

// The sample dataset's volumes, with the state of each of its objects.
std::shared_ptr<Lumivor::cLumivorDataset> sampleDataset() {
    const auto folder = zemTest::sampleDataFile("datasets/org.lumivor.sample.colin27", zemTest::SampleSet::Full);
    std::ifstream in(folder / "lumivor-dataset.json");
    std::string error;
    const json11::Json description = json11::Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), error);
    if (!error.empty()) throw std::runtime_error("no sample dataset: " + error);
    // Its initial view is the application's to make; none is applied here.
    auto items = description.object_items();
    items.erase("defaultState");
    auto dataset = std::make_shared<Lumivor::cLumivorDataset>(
        json11::Json(items),
        std::make_shared<zemIO::cFileInputStreamProducer>(zemIO::cUNCPath(zemCore::cString(folder.string() + "/"))));
    std::shared_ptr<zemMorphidex::cIdentifiableObjectStateModel> objects;
    dataset->initStateModels(zemMorphidex::cMorphidex::create(json11::Json::array()), objects, false);
    if (!dataset->loadVolumes(nullptr)) throw std::runtime_error("sample volumes not read");
    dataset->setLoadState(Lumivor::DatasetLoadState::InitialStateApplied);
    return dataset;
}

// The application's side on this thread (its message queue, property store
// and the sample dataset made current), the server, the raw client that
// seeded the classroom and the application's client following it.
class cClassroom {
public:
    cClassroom() {
        zemTest::startBenchProcess(true);
        auto& store = mProperties.store();
        store.setValue(Lumivor::KVRProperty::ShowLabels, false);
        store.setValue(Lumivor::KVRProperty::CrossSectionAxesShown, false);
        store.setValue(Lumivor::KVRProperty::BackgroundColor, zemMath::Color3<float>(0, 0, 0));
        store.setValue(Lumivor::KVRProperty::ActiveDataset, mDataset);
        const auto shown = objects().objectsWithState(0xFF);
        if (shown.size() < 2) throw std::runtime_error("too few objects");
        mHighlighted = shown[0];
        mFollowed = shown[1];
        for (const std::uint16_t id : {mHighlighted, mFollowed}) objects().setVisible(id, true);

        const std::uint16_t port = freePort();
        mServer = IO::startServer("127.0.0.1", port, kPublicKey, kPrivateKey, "pw");
        IO::ConnectResult joined = IO::connectToServer("127.0.0.1", port, kPublicKey, "pw");
        if (!mServer || !joined.object) throw std::runtime_error("no classroom");
        mRaw = std::move(joined.object);
        if (!pumpUntil([&] { return mRaw->isConnected(); })) throw std::runtime_error("raw client not connected");
        mRaw->setViewSettings(1, zemMath::Color3<std::uint8_t>(0, 0, 0), 0, 1);
        mRaw->sendLocalChanges();
        if (!mClient.connect("127.0.0.1", port, kPublicKey, "pw") ||
            !pumpUntil([&] { return store.getBool(Lumivor::KVRProperty::ShowLabels); }))
            throw std::runtime_error("application not following");
        drainRaw();
    }
    ~cClassroom() {
        mClient.disconnect();
        mRaw.reset();
        mServer.reset();
        mProperties.store().setValue(Lumivor::KVRProperty::ActiveDataset, std::shared_ptr<Lumivor::cLumivorDataset>());
    }

    // Runs the main thread's messages until `done`, or for `wait` when no
    // condition is given; false when the guard passed first.
    static bool pumpUntil(const std::function<bool()>& done, Clock::duration wait = kPatience) {
        auto& native = zemTest::startBenchProcess(true);
        const auto deadline = Clock::now() + wait;
        host::MSG message;
        while (!done()) {
            if (host::peekMessage(message, host::PM_REMOVE)) {
                native.handleMessage(message);
                continue;
            }
            if (Clock::now() > deadline) return false;
            host::waitMessage(1ms);
        }
        return true;
    }
    // A random moment of the tick, the main thread's messages running.
    void waitRandomly() {
        const auto wait = std::chrono::microseconds(mPhase(mRandom));
        pumpUntil([] { return false; }, wait);
    }
    void drainRaw() {
        KVRSharedWorkspaceState state;
        std::uint32_t newest = mRawSeen;
        if (mRaw->takeRemoteChanges(state, mRawSeen, newest)) mRawSeen = newest;
    }
    // Whether the raw client has received that structure state.
    bool rawReceived(std::uint16_t object, std::uint8_t flags) {
        KVRSharedWorkspaceState state;
        std::uint32_t newest = mRawSeen;
        if (!mRaw->takeRemoteChanges(state, mRawSeen, newest)) return false;
        mRawSeen = newest;
        const auto entry = state.structureStates.find(object);
        return entry != state.structureStates.end() && entry->second.first == flags;
    }

    zemMorphidex::cIdentifiableObjectStateModel& objects() { return *mDataset->getObjectStateModel(); }
    IO& raw() { return *mRaw; }
    // The object the application highlights, and the one the raw client's
    // changes reach.
    std::uint16_t highlighted() const { return mHighlighted; }
    std::uint16_t followed() const { return mFollowed; }

private:
    // What the dataset asks of the application, answered without effect.
    struct sQuietApplication {
        sQuietApplication() {
            Lumivor::installApplicationInterface(std::make_shared<LumivorTest::cQuietApplicationInterface>());
        }
        ~sQuietApplication() { Lumivor::installApplicationInterface(nullptr); }
    };

    sQuietApplication mApplication;
    LumivorTest::cScopedPropertyStore mProperties;
    std::shared_ptr<Lumivor::cLumivorDataset> mDataset = sampleDataset();
    std::uint16_t mHighlighted = 0;
    std::uint16_t mFollowed = 0;
    std::unique_ptr<IO> mServer;
    std::unique_ptr<IO> mRaw;
    std::uint32_t mRawSeen = 0;
    Lumivor::cSynchronizedStateClient mClient{95, {3}};
    std::mt19937 mRandom{147};
    std::uniform_int_distribution<int> mPhase{0, static_cast<int>(kTickMs * 1000)};
};

void reportWithTarget(benchmark::State& state, const std::vector<double>& latencies) {
    report(state, latencies);
    state.counters["target_ms"] = kTickMs + kPassMs + 2 * gRelayMedianMs;
}

void highlightReachesAParticipant(benchmark::State& state) {
    cClassroom classroom;
    auto& objects = classroom.objects();
    std::vector<double> latencies;
    for (auto _ : state) {
        classroom.waitRandomly();
        const auto start = Clock::now();
        const std::uint16_t id = classroom.highlighted();
        objects.setHighlighted(id, !objects.isHighlighted(id));
        const std::uint8_t flags = objects.getState(id);
        if (!classroom.pumpUntil([&] { return classroom.rawReceived(id, flags); })) {
            state.SkipWithError("the highlight did not arrive");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    reportWithTarget(state, latencies);
}
BENCHMARK(highlightReachesAParticipant)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMillisecond);

void participantsChangeShows(benchmark::State& state) {
    namespace Bit = zemMorphidex::ObjectStateBit;
    cClassroom classroom;
    auto& objects = classroom.objects();
    std::vector<double> latencies;
    for (auto _ : state) {
        classroom.waitRandomly();
        const std::uint16_t id = classroom.followed();
        const std::uint8_t flags = objects.getState(id) ^ Bit::Highlighted;
        const auto start = Clock::now();
        classroom.raw().setStructureState(id, flags);
        classroom.raw().sendLocalChanges();
        if (!classroom.pumpUntil([&] { return objects.getState(id) == flags; })) {
            state.SkipWithError("the change did not show");
            break;
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        latencies.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    reportWithTarget(state, latencies);
}
BENCHMARK(participantsChangeShows)->Iterations(kChanges)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
