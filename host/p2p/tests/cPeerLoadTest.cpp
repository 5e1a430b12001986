/*
 * Puts a server under load from many clients at once and checks that relaying loses, repeats,
 * reorders and damages nothing. Each client runs in its own thread, sends its numbered messages
 * and then reads those of the others; a further thread takes each message off the server's queue
 * and sends it on to everyone but its sender. The threads only count, each in its own row, and the
 * verdict is given after they are joined.
 */
#include "host/p2p/cPeer.h"
#include "host/p2p/tests/p2pTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace host {
namespace {

using namespace p2p_testing;

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Set only by compilers that offer __has_feature; with others the full load runs.
#define LUMIVOR_P2P_UNDER_TSAN 1
#endif
#endif

#ifdef LUMIVOR_P2P_UNDER_TSAN
// ThreadSanitizer runs every access many times slower: fewer of them
// still cross every thread.
constexpr unsigned kClients = 20;
constexpr unsigned kMessagesEach = 20;
#else
// Client index and message number each travel in one byte, so neither count may go above 256. With
// 50 clients and 40 messages, each client expects 49 * 40 = 1960.
constexpr unsigned kClients = 50;
constexpr unsigned kMessagesEach = 40;
#endif
constexpr unsigned char kRelayed = 150;

// The classroom server's part: every client's message to every other client.
class cRelay {
public:
    explicit cRelay(cPeer& server) : mServer(server), mThread([this] { run(); }) {}
    // The loop sees the flag after at most one 50 ms wait without a packet; joining here keeps the
    // thread from outliving the members it uses.
    ~cRelay() {
        mStop = true;
        mThread.join();
    }

private:
    // The server's connection notices come through the same queue; their first byte is not the
    // relay tag, so they are dropped here.
    void run() {
        while (!mStop)
            if (auto packet = mServer.waitForPacket(50ms); packet && packet->data[0] == kRelayed)
                mServer.send(packet->data, packet->systemAddress, Recipients::AllButTarget);
    }

    cPeer& mServer;
    std::atomic<bool> mStop{false};
    // Declared last, so that mServer and mStop are ready before the thread starts to use them.
    std::thread mThread;
};

// Message: the relay tag, the sender's index, its sequence number, then
// filler up to its size (200 to 2000 bytes, from a fixed seed).
TEST(cPeerLoadTest, RelaysEveryMessageOnceAndInEachSendersOrder) {
    const auto clock = std::make_shared<cSteadyClock>();
    auto server = startServer(clock, kClients);
    const std::uint16_t port = server->getBoundAddress().getPortHostOrder();
    std::vector<std::unique_ptr<cPeer>> clients;
    for (unsigned i = 0; i < kClients; ++i) {
        clients.push_back(startClient(clock));
        ASSERT_EQ(clients.back()->connect("127.0.0.1", port, {}, {}, 12, 500ms), ConnectResult::Started);
    }
    // Every client accepted is a connection the server holds.
    for (auto& client : clients)
        ASSERT_EQ(nextNotice(*client), static_cast<std::uint8_t>(PeerMessage::ConnectionAccepted));
    // Started only when every client is accepted, so no early message misses a late one. Being
    // declared after the server, it is also destroyed before it.
    cRelay relay(*server);

    const auto deadline = std::chrono::steady_clock::now() + 120s;
    // received[i][s] is both the count client i has from sender s and the next number it expects.
    std::vector<std::vector<unsigned>> received(kClients, std::vector<unsigned>(kClients, 0));
    std::vector<unsigned> faults(kClients, 0);
    std::vector<std::thread> threads;
    // The index is captured by copy, as the loop moves on. Each thread writes only its own row and
    // fault count, so no lock is needed.
    for (unsigned i = 0; i < kClients; ++i)
        threads.emplace_back([&, i] {
            cPeer& client = *clients[i];
            std::mt19937 random(i);
            std::uniform_int_distribution<std::size_t> size(200, 2000);
            for (unsigned n = 0; n < kMessagesEach; ++n) {
                std::vector<unsigned char> message(size(random), static_cast<unsigned char>(n));
                message[0] = kRelayed;
                message[1] = static_cast<unsigned char>(i);
                message[2] = static_cast<unsigned char>(n);
                if (!client.send(message, kUnassignedSystemAddress, Recipients::Target))
                    ++faults[i];
            }
            unsigned total = 0;
            while (total < (kClients - 1) * kMessagesEach && std::chrono::steady_clock::now() < deadline) {
                auto packet = client.waitForPacket(100ms);
                if (!packet)
                    continue;
                const auto& data = packet->data;
                // A message that is too short gets the impossible sender kClients, which stops the
                // check below before it indexes a row. A repeated 3 fails because 4 is expected;
                // if 3 is lost, 4 and all later ones from that sender fail.
                const unsigned sender = data.size() >= 200 ? data[1] : kClients;
                // Each sender's next number, its filler intact, never our own.
                if (data[0] != kRelayed || sender >= kClients || sender == i || data[2] != received[i][sender] ||
                    std::any_of(data.begin() + 3, data.end(), [&](unsigned char b) { return b != data[2]; }))
                    ++faults[i];
                else
                    ++received[i][sender];
                // Faulty messages count too, so a damaged one does not leave the thread waiting
                // for the deadline.
                ++total;
            }
        });
    for (auto& thread : threads)
        thread.join();
    for (unsigned i = 0; i < kClients; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(faults[i], 0u);
        for (unsigned sender = 0; sender < kClients; ++sender)
            EXPECT_EQ(received[i][sender], sender == i ? 0 : kMessagesEach) << "from " << sender;
        // Nothing more than counted.
        EXPECT_EQ(clients[i]->receive(), nullptr);
    }
}

}  // namespace
}  // namespace host
