#include "host/p2p/cPeer.h"
#include "host/p2p/tests/p2pTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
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
