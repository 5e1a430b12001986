/*
 * Checks how a connection between two peers is opened or refused, over real sockets on the
 * loopback address. Two results are kept apart throughout: what connect returns at once, and the
 * notice that reaches a receive queue once the network has answered. A table of rows covers keys,
 * passwords and a full server, with a new server and client for each row. Shorter tests cover bad
 * arguments, a repeated connect, running out of attempts under a hand-driven clock, and mismatched
 * key pairs. The last test replaces the server with a bare TLS endpoint, to count what a client
 * sends before it gives up.
 */
#include "host/p2p/cPeer.h"
#include "host/p2p/detail/cTlsContexts.h"
#include "host/p2p/tests/p2pTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace host {
namespace {

using namespace p2p_testing;
using Bytes = std::vector<unsigned char>;

// With 500 ms between attempts, the first at 0 and the twelfth at 11 intervals, the last one falls
// due 5.5 s after connect.
constexpr auto kAttempts = 12u;
constexpr auto kInterval = 500ms;

Bytes bytes(std::string_view text) { return {text.begin(), text.end()}; }

// One row: how the server is set up, what the client brings, and the expected outcome. An empty
// atClient means connect itself refuses, so no notice follows and serverSeesClient is not looked
// at.
struct sHandshakeCase {
    const char* name;
    bool serverKeyed;
    enum class Pin { None, Right, Other, NoKey } pin;
    std::string serverPassword, clientPassword;
    bool serverFull;
    ConnectResult answer;
    std::optional<PeerMessage> atClient;
    bool serverSeesClient;
};

TEST(cPeerHandshakeTest, AnswersEachCaseAsItShould) {
    using Pin = sHandshakeCase::Pin;
    // Each refusing row is otherwise in order, so one cause alone explains the answer: the full
    // server gets the right pin and password, and the wrong password differs from the right one
    // only in the case of a letter.
    const sHandshakeCase cases[] = {
        {"keyed server, the right pin", true, Pin::Right, "pw", "pw", false, ConnectResult::Started,
         PeerMessage::ConnectionAccepted, true},
        {"server without key pair, no pin, no password", false, Pin::None, "", "", false, ConnectResult::Started,
         PeerMessage::ConnectionAccepted, true},
        {"keyed server, another key pinned", true, Pin::Other, "pw", "pw", false, ConnectResult::Started,
         PeerMessage::PinnedKeyMismatch, false},
        {"server without key pair, a pinned client", false, Pin::Other, "", "", false, ConnectResult::Started,
         PeerMessage::ServerHasNoKeyPair, false},
        {"keyed server, a client without pin", true, Pin::None, "", "", false, ConnectResult::Started,
         PeerMessage::RequiresPinnedKey, false},
        {"wrong password", true, Pin::Right, "pw", "pW", false, ConnectResult::Started, PeerMessage::InvalidPassword,
         false},
        {"a password the server does not have", false, Pin::None, "", "pw", false, ConnectResult::Started,
         PeerMessage::InvalidPassword, false},
        {"full server", true, Pin::Right, "pw", "pw", true, ConnectResult::Started, PeerMessage::NoFreeIncomingSlot,
         false},
        {"a pinned key that is no key", true, Pin::NoKey, "pw", "pw", false,
         ConnectResult::SecurityInitializationFailed, std::nullopt, false},
    };
    const auto clock = std::make_shared<cSteadyClock>();
    // Both pairs are made once and shared by the rows. The second is never given to a server here;
    // its public half serves only as a pin that cannot match.
    const sTestKeys serverKeys = sTestKeys::make();
    const sTestKeys otherKeys = sTestKeys::make();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Room for a single client, so one earlier connection is enough to fill the server in the
        // row that needs it full.
        auto server = startServer(clock, 1);
        if (c.serverKeyed)
            ASSERT_TRUE(server->initializeSecurity(serverKeys.publicKey, serverKeys.privateKey));
        server->setIncomingPassword(bytes(c.serverPassword));
        const std::uint16_t port = server->getBoundAddress().getPortHostOrder();

        // Declared outside the block so that the first client stays connected, and keeps its slot,
        // until the row ends.
        std::unique_ptr<cPeer> first;
        if (c.serverFull) {
            first = startClient(clock);
            ASSERT_EQ(first->connect("127.0.0.1", port, bytes(c.serverPassword), serverKeys.publicKey, kAttempts,
                                     kInterval),
                      ConnectResult::Started);
            ASSERT_EQ(nextNotice(*first), static_cast<std::uint8_t>(PeerMessage::ConnectionAccepted));
            // This notice must be taken off the server's queue here, or the check below that a
            // refused client leaves the queue empty would find it.
            ASSERT_EQ(nextNotice(*server), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
        }

        Bytes pin;
        if (c.pin == Pin::Right)
            pin = serverKeys.publicKey;
        else if (c.pin == Pin::Other)
            pin = otherKeys.publicKey;
        else if (c.pin == Pin::NoKey)
            pin = Bytes(64, 0x01);  // (0x0101..., 0x0101...) does not lie on P-256
        auto client = startClient(clock);
        ASSERT_EQ(client->connect("127.0.0.1", port, bytes(c.clientPassword), pin, kAttempts, kInterval), c.answer);
        // A pin that is no valid key is refused inside connect, so there is no notice to wait for
        // and the row ends here.
        if (!c.atClient) {
            EXPECT_EQ(client->receive(), nullptr);
            continue;
        }
        sSystemAddress from;
        EXPECT_EQ(nextNotice(*client, &from), static_cast<std::uint8_t>(*c.atClient));
        EXPECT_EQ(from, sSystemAddress::fromHostOrder(0x7f000001, port));
        if (c.serverSeesClient) {
            sSystemAddress seen;
            EXPECT_EQ(nextNotice(*server, &seen), static_cast<std::uint8_t>(PeerMessage::NewIncomingConnection));
            // The client's name is the address the server saw.
            EXPECT_EQ(seen, client->getExternalAddress());
            EXPECT_EQ(client->getNumberOfConnections(), 1u);
        } else {
            // Refused before the acceptance, so no notice can be on its way.
            EXPECT_EQ(server->receive(), nullptr);
            EXPECT_EQ(client->getNumberOfConnections(), 0u);
        }
    }
}

TEST(cPeerHandshakeTest, RefusesBadParametersAtOnce) {
    const auto clock = std::make_shared<cSteadyClock>();
    auto client = startClient(clock);
    EXPECT_EQ(client->connect("", 4000, {}, {}, kAttempts, kInterval), ConnectResult::InvalidParameter);
    EXPECT_EQ(client->connect("127.0.0.1", 0, {}, {}, kAttempts, kInterval), ConnectResult::InvalidParameter);
    // The top-level name .invalid is reserved and resolves nowhere, so the lookup fails whatever
    // the network.
    EXPECT_EQ(client->connect("no-such-host.invalid", 4000, {}, {}, kAttempts, kInterval),
              ConnectResult::CannotResolveHost);
    // One byte short of the 64 that a public key takes, so it is refused by its length before any
    // attempt is made.
    EXPECT_EQ(client->connect("127.0.0.1", 4000, {}, Bytes(63, 1), kAttempts, kInterval),
              ConnectResult::SecurityInitializationFailed);
    // The arguments are good this time; the refusal comes from startup not having been called on
    // this peer.
    cPeer notStarted(clock);
    EXPECT_EQ(notStarted.connect("127.0.0.1", 4000, {}, {}, kAttempts, kInterval), ConnectResult::InvalidParameter);
}

TEST(cPeerHandshakeTest, AnswersASecondConnectWithTheConnectionsState) {
    const auto clock = std::make_shared<cSteadyClock>();
    auto server = startServer(clock);
    auto client = startClient(clock);
    const std::uint16_t port = server->getBoundAddress().getPortHostOrder();
    ASSERT_EQ(client->connect("127.0.0.1", port, {}, {}, kAttempts, kInterval), ConnectResult::Started);
    // The handshake runs on while this call is made, so either state is a correct answer. Once the
    // acceptance has been read below, only AlreadyConnected is.
    const ConnectResult again = client->connect("127.0.0.1", port, {}, {}, kAttempts, kInterval);
    EXPECT_TRUE(again == ConnectResult::AttemptInProgress || again == ConnectResult::AlreadyConnected);
    ASSERT_EQ(nextNotice(*client), static_cast<std::uint8_t>(PeerMessage::ConnectionAccepted));
    // Another spelling of the same server: the existing connection has to be recognised by the
    // resolved address, not by the text given.
    EXPECT_EQ(client->connect("localhost", port, {}, {}, kAttempts, kInterval), ConnectResult::AlreadyConnected);
}

TEST(cPeerHandshakeTest, FailsAfterTheLastAttemptOnAClosedPort) {
    // Under this clock the intervals pass only through advance, so the test need not sit through
    // the 5.5 s and can look just before each step.
    const auto clock = std::make_shared<cManualClock>();
    auto client = startClient(clock);
    ASSERT_EQ(client->connect("127.0.0.1", closedPort(), {}, {}, kAttempts, kInterval), ConnectResult::Started);
    // The twelfth attempt is due only at 11 intervals: no failure before.
    for (unsigned step = 0; step + 1 < kAttempts; ++step) {
        // Looks before each of the 11 advances, at 0, 0.5 s and so on up to 5 s. The advance from
        // 5 s to 5.5 s makes the last attempt due, and only then may the failure arrive.
        EXPECT_EQ(client->receive(), nullptr) << "after " << step << " intervals";
        clock->advance(kInterval);
    }
    EXPECT_EQ(nextNotice(*client), static_cast<std::uint8_t>(PeerMessage::ConnectionAttemptFailed));
}

TEST(cPeerHandshakeTest, RejectsKeysThatAreNoPair) {
    const sTestKeys keys = sTestKeys::make();
    const sTestKeys other = sTestKeys::make();
    cPeer server;
    // Each half is well formed, but they come from different pairs, so checking the halves one by
    // one would not be enough.
    EXPECT_FALSE(server.initializeSecurity(keys.publicKey, other.privateKey));
    EXPECT_FALSE(server.initializeSecurity(Bytes(keys.publicKey.begin(), keys.publicKey.end() - 1), keys.privateKey));
    EXPECT_FALSE(server.initializeSecurity(keys.publicKey, Bytes(32, 0)));
    // The same peer takes a good pair after three refusals, so a failed call must leave it usable.
    EXPECT_TRUE(server.initializeSecurity(keys.publicKey, keys.privateKey));
}

// A server that presents a key of its own and claims a key pair, then
// listens: a client that pinned another key must close without sending a
// byte, its password least of all.
TEST(cPeerHandshakeTest, SendsNothingToAServerWhoseKeyIsNotThePinnedOne) {
    const p2p_testing::sTestKeys presented = p2p_testing::sTestKeys::make();
    const p2p_testing::sTestKeys pinned = p2p_testing::sTestKeys::make();
    // The layer's own TLS contexts, used without a peer around them, let the test complete the TLS
    // handshake and then watch the raw stream.
    p2p_detail::cTlsContexts tls;
    ASSERT_TRUE(tls.setKeyPair(presented.publicKey, presented.privateKey));

    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the system picks a free one; getsockname then writes it back into
    // address, where connect below finds it.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Listening starts before the thread and the client do, so a connection made before accept is
    // reached waits in the queue.
    ASSERT_EQ(::listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

    // Written by the server thread and read only after join, which is why a plain int will do.
    int received = -1;
    std::thread server([&] {
        const int fd = ::accept(listener, nullptr, nullptr);
        // Limits each read to 20 s, so a client that neither sends nor closes cannot keep join
        // waiting for good.
        timeval patience{20, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        SSL* ssl = tls.newServerConnection();
        SSL_set_fd(ssl, fd);
        // The first four bytes are the frame's length, high byte first: 3 counts the kind byte and
        // the two bytes after it.
        const unsigned char hello[] = {0, 0, 0, 3, 1, 1, 1};  // server hello: version 1, a key pair
        if (SSL_accept(ssl) == 1 && SSL_write(ssl, hello, sizeof hello) == sizeof hello) {
            // Yields 1 if the client sent anything at all, and 0 or less if it closed or the wait
            // ran out.
            unsigned char byte = 0;
            received = SSL_read(ssl, &byte, 1);
        }
        // SSL_set_fd does not hand over the descriptor, so freeing the connection leaves it open
        // and it is closed separately.
        SSL_free(ssl);
        ::close(fd);
    });
    cPeer client;
    ASSERT_TRUE(client.startup(1, 0, "127.0.0.1"));
    ASSERT_EQ(client.connect("127.0.0.1", ntohs(address.sin_port), bytes("secret"), pinned.publicKey, 12, 500ms),
              ConnectResult::Started);
    // The server claimed a key pair, so the client must report a wrong key rather than a missing
    // one.
    EXPECT_EQ(nextNotice(client), static_cast<std::uint8_t>(PeerMessage::PinnedKeyMismatch));
    server.join();
    ::close(listener);
    EXPECT_LE(received, 0);  // the end of the stream, not a byte
}

}  // namespace
}  // namespace host
