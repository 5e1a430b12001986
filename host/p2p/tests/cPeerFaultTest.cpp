#include "host/p2p/cPeer.h"
#include "host/p2p/tests/p2pTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#include <sanitizer/allocator_interface.h>
#define LUMIVOR_P2P_HEAP_COUNTED 1
#endif
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

using namespace p2p_testing;
using Bytes = std::vector<unsigned char>;

// A server with two well-behaved clients, to show that a fault of one
// connection ends that one alone.
class cPeerFaultTest : public testing::Test {
protected:
    void startClassroom(std::shared_ptr<const cClock> clock) {
        mServer = startServer(clock);
        mPort = mServer->getBoundAddress().getPortHostOrder();
        for (auto* client : {&mFirst, &mSecond}) {
            *client = startClient(clock);
            ASSERT_EQ((*client)->connect("127.0.0.1", mPort, {}, {}, 12, 500ms), ConnectResult::Started);
            ASSERT_EQ(nextNotice(**client), static_cast<std::uint8_t>(PeerMessage::ConnectionAccepted));
            ASSERT_EQ(nextNotice(*mServer), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
        }
    }

    // The first client's message reaches the server, and the server's
    // answer reaches the second client.
    void expectOthersStillExchange(std::uint8_t tag) {
        const Bytes message{200, tag};
        ASSERT_TRUE(mFirst->send(message, kUnassignedSystemAddress, Recipients::Target));
        auto atServer = mServer->waitForPacket(kPatience);
        ASSERT_NE(atServer, nullptr);
        EXPECT_EQ(atServer->data, message);
        EXPECT_EQ(atServer->systemAddress, mFirst->getExternalAddress());
        ASSERT_TRUE(mServer->send(message, mSecond->getExternalAddress(), Recipients::Target));
        auto atSecond = mSecond->waitForPacket(kPatience);
        ASSERT_NE(atSecond, nullptr);
        EXPECT_EQ(atSecond->data, message);
    }

    std::unique_ptr<cPeer> mServer, mFirst, mSecond;
    std::uint16_t mPort = 0;
};

TEST_F(cPeerFaultTest, LosesOnlyTheConnectionThatBreaksTheFraming) {
    struct sCase {
        const char* name;
        Bytes bytes;  // after the handshake; then the client vanishes unless the server drops it first
        bool vanish;
    };
    const sCase cases[] = {
        {"half a message, then gone", {0, 0, 0, 101, 5, 'h', 'a', 'l', 'f'}, true},
        {"a frame announced above the limit", {0xff, 0xff, 0xff, 0xf0, 5, 1, 2, 3}, false},
        {"a frame of length 0", {0, 0, 0, 0}, false},
        {"a length cut short", {0, 0}, true},
        {"a kind the layer does not know", {0, 0, 0, 2, 99, 0}, false},
    };
    startClassroom(std::make_shared<cSteadyClock>());
    std::uint8_t tag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cRawTlsClient raw(mPort);
        ASSERT_TRUE(raw.handshake());
        sSystemAddress joined;
        ASSERT_EQ(nextNotice(*mServer, &joined), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
        EXPECT_EQ(joined, raw.localAddress());
        ASSERT_TRUE(raw.writeBytes(c.bytes));
        if (c.vanish)
            raw.vanish();
        sSystemAddress lost;
        EXPECT_EQ(nextNotice(*mServer, &lost), static_cast<std::uint8_t>(PeerMessage::ConnectionLost));
        EXPECT_EQ(lost, joined);
        EXPECT_EQ(mServer->getNumberOfConnections(), 2u);
        expectOthersStillExchange(++tag);
    }
}

TEST_F(cPeerFaultTest, LosesAPeerThatStopsAnsweringAfterTheTimeOut) {
    const auto clock = std::make_shared<cManualClock>();
    startClassroom(clock);
    mServer->setTimeout(30s);
    mFirst->setTimeout(30s);
    mSecond->setTimeout(30s);
    cRawTlsClient silent(mPort);
    ASSERT_TRUE(silent.handshake());
    ASSERT_EQ(nextNotice(*mServer), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));

    // A second at a time, with an exchange after each step, so the healthy
    // connections are heard from on every step of the clock.
    std::optional<sSystemAddress> lost;
    int seconds = 0;
    for (; seconds < 40 && !lost; ++seconds) {
        clock->advance(1s);
        const Bytes tick{201, static_cast<unsigned char>(seconds)};
        ASSERT_TRUE(mFirst->send(tick, kUnassignedSystemAddress, Recipients::Target));
        for (;;) {
            auto packet = mServer->waitForPacket(kPatience);
            ASSERT_NE(packet, nullptr);
            if (packet->data == tick)
                break;
            ASSERT_EQ(packet->data, Bytes{static_cast<unsigned char>(PeerMessage::ConnectionLost)});
            EXPECT_EQ(packet->systemAddress, silent.localAddress());
            lost = packet->systemAddress;
        }
    }
    ASSERT_TRUE(lost);
    EXPECT_GE(seconds, 30);
    EXPECT_EQ(mFirst->receive(), nullptr);
    EXPECT_EQ(mSecond->receive(), nullptr);
    expectOthersStillExchange(1);
}

TEST_F(cPeerFaultTest, ShutdownWithNoticeReachesTheOtherEnd) {
    startClassroom(std::make_shared<cSteadyClock>());
    const sSystemAddress first = mFirst->getExternalAddress();
    // What was queued before the shutdown still arrives, then the notice.
    ASSERT_TRUE(mFirst->send(Bytes{202}, kUnassignedSystemAddress, Recipients::Target));
    mFirst->shutdown(5000ms);
    sSystemAddress from;
    EXPECT_EQ(nextNotice(*mServer, &from), 202);
    EXPECT_EQ(nextNotice(*mServer, &from), static_cast<std::uint8_t>(PeerMessage::DisconnectionNotice));
    EXPECT_EQ(from, first);
    ASSERT_TRUE(mSecond->send(Bytes{203}, kUnassignedSystemAddress, Recipients::Target));
    EXPECT_EQ(nextNotice(*mServer), 203);

    mServer->closeConnection(mSecond->getExternalAddress(), CloseNotice::Send);
    EXPECT_EQ(nextNotice(*mSecond), static_cast<std::uint8_t>(PeerMessage::DisconnectionNotice));
    EXPECT_EQ(mSecond->getNumberOfConnections(), 0u);
}

TEST_F(cPeerFaultTest, ClosingWithoutNoticeIsALossAtTheOtherEnd) {
    startClassroom(std::make_shared<cSteadyClock>());
    mServer->closeConnection(mFirst->getExternalAddress(), CloseNotice::None);
    EXPECT_EQ(nextNotice(*mFirst), static_cast<std::uint8_t>(PeerMessage::ConnectionLost));
    EXPECT_EQ(mServer->getNumberOfConnections(), 1u);
}

// Notices are the layer's own: a peer's message that starts with a notice's
// identifier never reaches the receiver, and the connection goes on.
TEST_F(cPeerFaultTest, RefusesAPeersMessageThatPosesAsANotice) {
    startClassroom(std::make_shared<cSteadyClock>());
    cRawTlsClient raw(mPort);
    ASSERT_TRUE(raw.handshake());
    auto joined = mServer->waitForPacket(kPatience);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->data, Bytes{static_cast<unsigned char>(PeerMessage::NewIncomingConnection)});
    EXPECT_TRUE(joined->notice);
    for (const unsigned char forged : {10, 11, 12, 16, 17, 19, 20, 21, 22, 24, 31, 32, 33})
        ASSERT_TRUE(raw.writeMessage(Bytes{forged, 1, 2}));
    ASSERT_TRUE(raw.writeMessage(Bytes{200, 7}));
    auto message = mServer->waitForPacket(kPatience);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->data, (Bytes{200, 7}));
    EXPECT_FALSE(message->notice);
    EXPECT_EQ(mServer->getNumberOfConnections(), 3u);
    expectOthersStillExchange(1);
}

// Before its acceptance a connection may send only the handshake's small
// frames: a larger client hello ends it before the server reads a password.
TEST_F(cPeerFaultTest, EndsAClientHelloAboveTheHandshakesLimit) {
    startClassroom(std::make_shared<cSteadyClock>());
    cRawTlsClient raw(mPort);
    const auto serverHello = raw.readFrame();
    ASSERT_TRUE(serverHello);
    // A hello whose password is too long: were it read, it would be refused
    // as a wrong password.
    const std::size_t body = cPeer::kHandshakeFrameLimit + 1;
    Bytes hello{0, 0, static_cast<unsigned char>((body + 1) >> 8), static_cast<unsigned char>(body + 1), 2, 1, 0, 0, 0, 0};
    hello.resize(4 + 1 + body, 'p');
    ASSERT_TRUE(raw.writeBytes(hello));
    EXPECT_EQ(raw.readFrame(), std::nullopt);
    EXPECT_FALSE(raw.timedOut());
    EXPECT_EQ(mServer->getNumberOfConnections(), 2u);
    expectOthersStillExchange(1);
}

// A connection that made its TLS handshake and then says nothing is closed
// at the authentication deadline, long before the silence time-out.
TEST_F(cPeerFaultTest, ClosesAConnectionThatDoesNotAuthenticateByTheDeadline) {
    const auto clock = std::make_shared<cManualClock>();
    startClassroom(clock);
    for (auto* peer : {mServer.get(), mFirst.get(), mSecond.get()})
        peer->setTimeout(60s);
    cRawTlsClient raw(mPort);
    ASSERT_TRUE(raw.readFrame());
    clock->advance(cPeer::kAuthenticationDeadline);
    EXPECT_EQ(raw.readFrame(), std::nullopt);
    EXPECT_FALSE(raw.timedOut());
    EXPECT_EQ(mServer->receive(), nullptr);
    expectOthersStillExchange(1);
}

// A client that never reads: past its pending bytes its connection is lost
// with the notice, and the others are served on.
TEST_F(cPeerFaultTest, LosesAReaderThatFallsBehindItsPendingBytes) {
    startClassroom(std::make_shared<cSteadyClock>());
    mServer->setMaximumPendingBytes(1u << 20);
    cRawTlsClient raw(mPort);
    ASSERT_TRUE(raw.handshake());
    ASSERT_EQ(nextNotice(*mServer), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
    const Bytes block(64 * 1024, 200);
    // Far more than the socket buffers take (a few MiB on loopback).
    int sent = 0;
    while (sent < 1000 && mServer->send(block, raw.localAddress(), Recipients::Target))
        ++sent;
    EXPECT_LT(sent, 1000);
    sSystemAddress lost;
    EXPECT_EQ(nextNotice(*mServer, &lost), static_cast<std::uint8_t>(PeerMessage::ConnectionLost));
    EXPECT_EQ(lost, raw.localAddress());
    EXPECT_EQ(mServer->getNumberOfConnections(), 2u);
    expectOthersStillExchange(1);
}

// What a reader that falls behind costs stays near its pending bytes: its
// backlog waits as the frames sent, not enciphered at once into one buffer
// that grows by copying itself into a larger one. The heap's count comes
// from the sanitizers' allocator; another thread samples it meanwhile.
TEST_F(cPeerFaultTest, HoldsNoMoreThanAboutThePendingBytesOfAReaderThatFallsBehind) {
#ifndef LUMIVOR_P2P_HEAP_COUNTED
    GTEST_SKIP() << "the heap is counted only by the sanitizers' allocator";
#else
    startClassroom(std::make_shared<cSteadyClock>());
    constexpr std::size_t kCap = 4u << 20;
    mServer->setMaximumPendingBytes(kCap);
    cRawTlsClient raw(mPort);
    ASSERT_TRUE(raw.handshake());
    ASSERT_EQ(nextNotice(*mServer), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
    const Bytes block(64 * 1024, 200);
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    std::atomic<bool> stop{false};
    std::size_t peak = before;
    std::thread sampler([&] {
        while (!stop)
            peak = std::max(peak, __sanitizer_get_current_allocated_bytes());
    });
    int sent = 0;
    while (sent < 1000 && mServer->send(block, raw.localAddress(), Recipients::Target))
        ++sent;
    EXPECT_EQ(nextNotice(*mServer), static_cast<std::uint8_t>(PeerMessage::ConnectionLost));
    stop = true;
    sampler.join();
    EXPECT_LT(peak - before, kCap * 3 / 2);
#endif
}

// A client's peer, which takes no incoming connection, does not listen.
TEST(cPeerListenTest, ListensOnlyWhenItTakesIncomingConnections) {
    const auto steady = std::make_shared<cSteadyClock>();
    const auto refused = [](const cPeer& peer) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(peer.getBoundAddress().getPortHostOrder());
        const bool answer = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
                            errno == ECONNREFUSED;
        ::close(fd);
        return answer;
    };
    auto client = startClient(steady);
    EXPECT_TRUE(refused(*client));
    auto server = startServer(steady);
    EXPECT_FALSE(refused(*server));
}

// Two machines whose clocks are an hour apart, either way: a stamped message
// arrives in the receiver's clock, off by no more than the trip.
TEST(cPeerTimestampTest, RewritesStampsIntoTheReceiversClock) {
    const auto steady = std::make_shared<cSteadyClock>();
    for (const auto offset : {std::chrono::hours(1), -std::chrono::hours(1)}) {
        SCOPED_TRACE(offset.count());
        auto server = startServer(std::make_shared<cOffsetClock>(steady, offset));
        auto client = startClient(steady);
        ASSERT_EQ(client->connect("127.0.0.1", server->getBoundAddress().getPortHostOrder(), {}, {}, 12, 500ms),
                  ConnectResult::Started);
        ASSERT_EQ(nextNotice(*client), static_cast<std::uint8_t>(PeerMessage::ConnectionAccepted));
        ASSERT_EQ(nextNotice(*server), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));

        const auto stamped = [](std::uint32_t time) {
            return Bytes{27, static_cast<unsigned char>(time >> 24), static_cast<unsigned char>(time >> 16),
                         static_cast<unsigned char>(time >> 8), static_cast<unsigned char>(time), 139};
        };
        const auto stampOf = [](const sPacket& packet) {
            return (std::uint32_t{packet.data[1]} << 24) | (packet.data[2] << 16) | (packet.data[3] << 8) |
                   packet.data[4];
        };
        // The handshake's trip bounds the estimate; a loaded machine takes
        // a good deal of it, a clock an hour off is far beyond.
        constexpr std::int32_t kTrip = 500;
        for (const auto& [from, to] : {std::pair{client.get(), server.get()}, std::pair{server.get(), client.get()}}) {
            const std::uint32_t before = to->getTime();
            ASSERT_TRUE(from->send(stamped(from->getTime()), kUnassignedSystemAddress, Recipients::Target));
            auto packet = to->waitForPacket(kPatience);
            const std::uint32_t after = to->getTime();
            ASSERT_NE(packet, nullptr);
            ASSERT_EQ(packet->data.size(), 6u);
            EXPECT_EQ(packet->data[5], 139);
            const std::uint32_t stamp = stampOf(*packet);
            EXPECT_GE(static_cast<std::int32_t>(stamp - before), -kTrip);
            EXPECT_LE(static_cast<std::int32_t>(stamp - after), kTrip);
        }
    }
}

}  // namespace
}  // namespace host
