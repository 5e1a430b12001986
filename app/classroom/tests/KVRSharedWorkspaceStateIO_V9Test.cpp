/*
 * Runs the protocol object over the loopback address with server and clients in one process: a
 * test changes something through one object and polls another with eventually until the effect
 * shows. What an object reported or heard is read from its cListener, which the connecting
 * callback attaches. The fixture's tests share one way of starting a server, while the connection
 * tests start their own, and two of those put a bare peer in the server's place to send
 * hand-written bytes. cRawClient does the same from the client's side. Where a test expects
 * something to be dropped, it sends a harmless message afterwards and waits for that one before it
 * checks.
 */
#include "app/classroom/KVRSharedWorkspaceStateIO_V9.h"
#include "app/classroom/tests/ClassroomTestSupport.h"

#include "core/cError.h"
#include "core/cExceptionBase.h"
#include "host/p2p/cPeer.h"
#include "host/system/console.h"


#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace zemVolumeApp {
namespace {

using namespace classroom_testing;

// Each test gets a new fixture and so a new server on its own port. Clients are local to the test
// body and are therefore gone before the fixture's server is destroyed.
class KVRSharedWorkspaceStateIO_V9Test : public testing::Test {
protected:
    void startClassroom(const cString& password = cString()) {
        mPort = freePort();
        // The callback receives the object before startServer returns it, so the listener also
        // catches what the server reports early on.
        mServer = IO::startServer("127.0.0.1", mPort, {}, {}, password,
                                  [this](IO& io) { mServerHeard = std::make_unique<cListener>(io); });
        ASSERT_NE(mServer, nullptr);
    }

    std::uint16_t mPort = 0;
    // Declared before mServer and therefore destroyed after it: the server can still fire events
    // into this listener while it shuts down.
    std::unique_ptr<cListener> mServerHeard;
    std::unique_ptr<IO> mServer;
};

// Follows state through its whole life: a client sets it, the server keeps it, a later client is
// given it on joining, and the departure of the last client clears it.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, JoinsRelaysAndHandsTheClassroomToALaterClient) {
    startClassroom("pw");
    sClient first = joinClient(mPort, "pw");
    // Heard once, though the acknowledgement may arrive while connecting.
    ASSERT_TRUE(eventually([&] { return !first.heard->connected().empty(); }));
    // The number counts the server as well: 2 for the first client and 3 for the second, whereas
    // getParticipants lists the clients alone.
    EXPECT_EQ(first.heard->connected(), std::vector<unsigned>{2});
    EXPECT_TRUE(first.io->isConnected());
    EXPECT_EQ(first.io->getParticipants(), std::vector<cString>{first.io->getIdentity()});

    first.io->setStructureState(5, 3);
    first.io->sendLocalChanges();
    // The server must hold structure 5 before the second client joins. Otherwise the change could
    // reach that client as an ordinary relay and show nothing about the hand-over. Peeking here
    // does not use the change up, since the second client still receives it.
    ASSERT_TRUE(eventually([&] {
        KVRSharedWorkspaceState peek;
        std::uint32_t newest = 0;
        return mServer->takeRemoteChanges(peek, 1, newest) && peek.structureStates.contains(5);
    }));

    sClient second = joinClient(mPort, "pw");
    ASSERT_TRUE(eventually([&] { return !second.heard->connected().empty(); }));
    EXPECT_EQ(second.heard->connected(), std::vector<unsigned>{3});
    // One entry, not two: a client hears of others joining but not of itself.
    ASSERT_TRUE(eventually([&] { return first.heard->participantChanges().size() == 1; }));
    EXPECT_EQ(first.heard->participantChanges()[0], std::string(second.io->getIdentity().utf8()) + " joined");
    // The later client receives the classroom's state; the first received none.
    KVRSharedWorkspaceState received;
    std::uint32_t newest = 0;
    ASSERT_TRUE(eventually([&] { return second.io->takeRemoteChanges(received, 0, newest); }));
    // An entry pairs the value with its version, so first is the flags.
    EXPECT_EQ(received.structureStates.at(5).first, 3);
    KVRSharedWorkspaceState none;
    // Structure 5 was this client's own change, so this also shows that the server does not echo a
    // change to its sender.
    EXPECT_FALSE(first.io->takeRemoteChanges(none, 0, newest));

    // A change of the second reaches the first through the server's relay,
    // and a client's take empties its list.
    second.io->setCustomColor(9, {1, 2, 3, 4});
    second.io->sendLocalChanges();
    KVRSharedWorkspaceState relayed;
    ASSERT_TRUE(eventually([&] { return first.io->takeRemoteChanges(relayed, 0, newest); }));
    EXPECT_EQ(relayed.customColors.at(9).first, (zemMath::Color4<std::uint8_t>{1, 2, 3, 4}));
    KVRSharedWorkspaceState again;
    EXPECT_FALSE(first.io->takeRemoteChanges(again, newest + 1, newest));

    // The last leaver resets the classroom's state.
    second.io.reset();
    // The second change is the departure of the second client. Waiting for it fixes the order, so
    // that the first client really is the last to leave.
    ASSERT_TRUE(eventually([&] { return first.heard->participantChanges().size() == 2; }));
    first.io.reset();
    // The server fires disconnected once for each client that goes.
    ASSERT_TRUE(eventually([&] { return mServerHeard->mDisconnected == 2; }));
    KVRSharedWorkspaceState reset;
    // A since of 0 asks for everything there is, so false means that the server's record is empty
    // and not merely unchanged.
    EXPECT_FALSE(mServer->takeRemoteChanges(reset, 0, newest));
    EXPECT_TRUE(reset.structureStates.empty() && reset.customColors.empty());
}

// Ordered by the port field, then the address field, each read as a
// number from its network-order storage on a little-endian machine: port
// 0x0102 (stored 01 02) reads as 0x0201.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, OrdersParticipantsAsTheirStoredFieldsRead) {
    startClassroom();
    std::vector<sClient> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(joinClient(mPort));
    ASSERT_TRUE(eventually([&] { return mServer->getParticipants().size() == 4; }));
    std::vector<cString> expected;
    for (const auto& client : clients)
        expected.push_back(client.io->getIdentity());
    // Swaps the two bytes of the port to get the number the comparison uses. Port 49407 (0xC0FF)
    // becomes 65472 (0xFFC0) and port 49408 (0xC100) becomes 193 (0x00C1), so the higher port
    // sorts first.
    const auto storedPort = [](const cString& name) {
        const std::uint16_t port = parseParticipantName(name)->getPortHostOrder();
        return static_cast<std::uint16_t>((port >> 8) | (port << 8));
    };
    std::sort(expected.begin(), expected.end(),
              [&](const cString& a, const cString& b) { return storedPort(a) < storedPort(b); });
    EXPECT_EQ(mServer->getParticipants(), expected);
}

// Each case starts a server with the password "pw" and makes one attempt against it. The caller
// gets either an object or a text, not both.
TEST(KVRSharedWorkspaceStateIO_V9ConnectTest, ReturnsTheRefusalsTexts) {
    struct sCase {
        const char* name;
        // Decides whether the server is started with the key pair; pin is the key that the client
        // expects the server to have.
        bool keyedServer;
        enum class Pin { None, Right, Wrong } pin;
        const char* password;
        // An empty text stands for a connection that succeeds.
        const char* text;
    };
    // A case gets one thing wrong at a time. The wrong password is tried without keys, and the key
    // cases use the right password, so the text can be traced to a single cause.
    const sCase cases[] = {
        {"wrong password", false, sCase::Pin::None, "nope", "Invalid password used to connect."},
        {"keyed server, no pin", true, sCase::Pin::None, "pw", "Remote system requires secure connections."},
        {"keyed server, another key", true, sCase::Pin::Wrong, "pw", "Invalid public key used to connect."},
        {"pinned key, server without keys", false, sCase::Pin::Right, "pw",
         "Remote systems does not accept secure connections."},
        {"keyed server, the right key", true, sCase::Pin::Right, "pw", ""},
    };
    // Published values, no secret: the P-256 key pair of RFC 6979's test
    // vectors (A.2.5), and the curve's generator point as another valid key.
    const auto hex = [](const char* text) {
        // Reads two digits per byte, so "c9" gives 201. The loop needs both digits of a pair and
        // would leave out an odd one at the end.
        std::vector<unsigned char> bytes;
        for (const char* p = text; p[0] && p[1]; p += 2)
            bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(p, 2), nullptr, 16)));
        return bytes;
    };
    const auto privateKey = hex("c9a293c34be6be57c3a75dc1d94913f4a5d50efee38e74ddc832cdeb8799b990");
    // The two literals join into one string: 64 bytes, the x coordinate followed by the y
    // coordinate, with no format byte in front.
    const auto publicKey = hex("60fed4ba255a9d31c961eb74c6356d68c049b8923b61fa6ce669622e60f29fb6"
                               "7903fe1008b8bc99a41ae9e95628bc64f2f1b20c2d7e9f5177a3c294d4462299");
    // Being a point on the curve, this key is well formed, so the refusal comes from the mismatch
    // with the server's key.
    const auto otherPublicKey = hex("6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
                                    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new port for each case keeps an attempt from meeting the server of the case before.
        const std::uint16_t port = freePort();
        auto server = c.keyedServer ? IO::startServer("127.0.0.1", port, publicKey, privateKey, "pw")
                                    : IO::startServer("127.0.0.1", port, {}, {}, "pw");
        ASSERT_NE(server, nullptr);
        const std::vector<unsigned char> pin =
            c.pin == sCase::Pin::Right ? publicKey : c.pin == sCase::Pin::Wrong ? otherPublicKey : std::vector<unsigned char>();
        IO::ConnectResult result = IO::connectToServer("127.0.0.1", port, pin, c.password);
        EXPECT_STREQ(result.errorText.utf8(), c.text);
        // Ties the two results together: the object exists exactly when the expected text is
        // empty.
        EXPECT_EQ(result.object != nullptr, *c.text == 0);
    }
}

TEST(KVRSharedWorkspaceStateIO_V9ConnectTest, EndsOnAClosedPortWithinItsPasses) {
    // The passes add up to 50 x 100 ms = 5 s, so the limit of 8 s leaves 3 s for everything else.
    const auto start = std::chrono::steady_clock::now();
    // freePort has closed its socket again, so no server has been started on this number.
    IO::ConnectResult result = IO::connectToServer("127.0.0.1", freePort(), {}, "");
    EXPECT_EQ(result.object, nullptr);
    // Either ending is accepted, because the test is about the attempt ending in time with a text
    // and without an object.
    EXPECT_TRUE(result.errorText == "Connection attempt failed." || result.errorText == "Connection timeout.")
        << result.errorText.utf8();
    // 50 passes of at most 100 ms, and the work around them.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 8s);
}

// The address "SELF" makes connectToServer return a server object instead of a client, and a
// second call with a real address can then join it.
TEST(KVRSharedWorkspaceStateIO_V9ConnectTest, ASelfServerTakesKeylessClientsWithoutPassword) {
    const std::uint16_t port = freePort();
    IO::ConnectResult self = IO::connectToServer("SELF", port, {}, "");
    ASSERT_NE(self.object, nullptr);
    EXPECT_EQ(self.object->getRole(), IO::Role::Server);
    IO::ConnectResult client = IO::connectToServer("127.0.0.1", port, {}, "");
    ASSERT_NE(client.object, nullptr);
    EXPECT_TRUE(client.object->isConnected());
    // Here the failure is an exception, unlike the refusals above, which come back as a text in
    // the result.
    EXPECT_THROW((void)IO::startServer("", 0, {}, {}, ""), zemCore::cExceptionBase);
}

// Uses versions to see whether a setter marked a change: after each case the server is asked for
// what is newer than the last version seen, and the answer must match marks.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, MarksOnlyChangesAndOnlyWhileRecording) {
    startClassroom();
    std::uint32_t newest = 0;
    KVRSharedWorkspaceState first;
    mServer->setDataset("brain");
    mServer->setStructureState(5, 1);
    // A server's own changes are in its shared record too.
    ASSERT_TRUE(mServer->takeRemoteChanges(first, 1, newest));
    EXPECT_EQ(first.datasetIdentifier, "brain");
    // The baseline: both values set above are at or below this version, so the cases start with
    // nothing new.
    const std::uint32_t seen = newest;

    struct sCase {
        const char* name;
        std::function<void(IO&)> change;
        bool marks;
    };
    // The cases run in this order on one server and build on the dataset and structure set above.
    // The camera case makes two calls before the single take, so its true covers the pair.
    const sCase cases[] = {
        {"the same dataset", [](IO& io) { io.setDataset("brain"); }, false},
        {"the same structure flags", [](IO& io) { io.setStructureState(5, 1); }, false},
        {"a camera within its tolerances",
         [](IO& io) {
             io.setCamera({}, 100, 1, 1000);
             io.setCamera({}, 100.05f, 1, 1000);
         },
         true},
        {"with recording off", [](IO& io) {
             // Recording is switched back on within the case, so the take that follows runs in the
             // normal state. The value 7 is looked up again after the loop.
             io.setRecordingChanges(false);
             io.setSceneValue(7);
             io.setRecordingChanges(true);
         },
         false},
    };
    std::uint32_t since = seen;
    // The wait in this loop compares times by their signed difference, which still works when the
    // 32-bit millisecond count wraps: with since at 0xFFFFFFFF and the clock at 1, the difference
    // is 2 and the wait ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Versions are milliseconds: a change must come after the last one seen.
        ASSERT_TRUE(eventually([&] { return static_cast<std::int32_t>(
                                                 static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     std::chrono::steady_clock::now().time_since_epoch()).count()) - since) > 1; }));
        c.change(*mServer);
        KVRSharedWorkspaceState taken;
        std::uint32_t newer = 0;
        EXPECT_EQ(mServer->takeRemoteChanges(taken, since, newer), c.marks);
        // newer starts at 0 and may stay there when nothing was taken. Taking the maximum keeps
        // since from falling back to 0, which would ask for everything and make the next case see
        // old changes.
        since = std::max(since, newer);
    }
    // Recording off still stores the value.
    KVRSharedWorkspaceState values;
    (void)mServer->takeRemoteChanges(values, since, newest);
    // A take hands over the current values even when it has nothing newer to announce, which is
    // why its result is ignored here.
    EXPECT_EQ(values.sceneValue, 7);
}

// Sends the same two values twice and compares versions at the server: the structure must get a
// newer version the second time, the dataset must not.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, SendsAMapEntryAgainAfterASendButNotASingleValue) {
    startClassroom();
    sClient client = joinClient(mPort);
    // Returns the version the server holds for one kind of state if it is newer than since,
    // otherwise 0. The callers rely on 0 meaning "nothing newer".
    const auto serverVersionOf = [&](StateIdentifier id, std::uint32_t since) {
        KVRSharedWorkspaceState taken;
        std::uint32_t newest = 0;
        (void)mServer->takeRemoteChanges(taken, since, newest);
        for (const auto& [state, version] : taken.changeVersions)
            if (state == static_cast<std::uint8_t>(id))
                return version;
        return std::uint32_t{0};
    };
    client.io->setStructureState(5, 1);
    client.io->setDataset("heart");
    client.io->sendLocalChanges();
    std::uint32_t structures = 0, dataset = 0;
    // Both versions are needed as starting points for the second round, so the wait goes on until
    // neither is 0.
    ASSERT_TRUE(eventually([&] {
        structures = serverVersionOf(StateIdentifier::StructureStates, 1);
        dataset = serverVersionOf(StateIdentifier::Dataset, 1);
        return structures && dataset;
    }));
    client.io->setStructureState(5, 1);
    client.io->setDataset("heart");
    client.io->sendLocalChanges();
    // This wait must come before the dataset check. Once the structures have arrived again, the
    // second send has reached the server, and a missing dataset version means that it was not sent
    // rather than that it is still on its way.
    ASSERT_TRUE(eventually([&] { return serverVersionOf(StateIdentifier::StructureStates, structures) != 0; }));
    EXPECT_EQ(serverVersionOf(StateIdentifier::Dataset, dataset), 0u);
}

// A peer-layer client that speaks the protocol by hand.
class cRawClient {
public:
    // Returns only when the connection has been accepted, so a test can send at once; otherwise it
    // throws.
    explicit cRawClient(std::uint16_t port) {
        if (!mPeer.startup(1, 0, "127.0.0.1") ||
            mPeer.connect("127.0.0.1", port, {}, {}, 12, 500ms) != host::ConnectResult::Started)
            throw zemCore::cExceptionBase(cString("no raw client"));
        // Packets of other kinds are skipped. kPatience bounds each single wait, and a wait that
        // yields no packet ends the loop and leads to the throw below.
        for (auto packet = mPeer.waitForPacket(kPatience); packet; packet = mPeer.waitForPacket(kPatience))
            if (packet->data[0] == static_cast<unsigned char>(host::PeerMessage::ConnectionAccepted)) {
                mServer = packet->systemAddress;
                return;
            }
        throw zemCore::cExceptionBase(cString("raw client not accepted"));
    }
    // The bytes go out as given, beginning with the message identifier, so a test can send
    // messages that are cut short or that a client object would not produce.
    void send(const std::vector<unsigned char>& bytes) {
        mPeer.send(bytes, mServer, host::Recipients::Target);
    }
    void send(const host::cBitStream& message) { send({message.getData().begin(), message.getData().end()}); }
    // The name under which the server knows this client, needed to match its reports and the join
    // that others hear of.
    cString name() const { return participantName(mPeer.getExternalAddress()); }
    std::uint32_t time() const { return mPeer.getTime(); }

private:
    host::cPeer mPeer;
    host::sSystemAddress mServer;
};

// The raw client sends its bad messages first and a valid change last. When the honest client has
// that change, the server has been through the others, and the checks can run without further
// waiting.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, DropsWhatItCannotReadAndWhatAClientSaysForAnother) {
    startClassroom();
    sClient honest = joinClient(mPort);
    // With its presence sent, the honest client has an entry among the server's remote users,
    // which the forged messages below try to overwrite and to remove.
    honest.io->setUserStateMode(zemVolumeApp::KVRSharedWorkspaceStateIO_V9::kUserStateSendsPresence);
    cRawClient raw(mPort);
    ASSERT_TRUE(eventually([&] { return mServer->getParticipants().size() == 2; }));
    ASSERT_TRUE(eventually([&] { return mServer->getRemoteUsers().contains(honest.io->getIdentity()); }));

    // A 139 cut short: not relayed, reported once.
    raw.send({27, 0, 0, 0, 1, 139, 1, 0x3f});
    // Speaking for the honest client: its presence, its removal, a claim.
    KVRUserState forged;
    // A value that differs from the honest client's own 0, so that an accepted forgery would show
    // in the final check.
    forged.structureId = 99;
    const std::vector<NamedUserState> users{{honest.io->getIdentity(), forged}};
    raw.send(writeUserStates(1, users));
    raw.send(writeRemoveUserState(honest.io->getIdentity()));
    const std::vector<sEditControlEntry> claim{{honest.io->getIdentity(), 1, 7}};
    raw.send(writeEditControl(claim));
    // A file of 4 GiB.
    raw.send(writeSharedFileInfo({1, 0xffffffff, 1024}));
    // Then a change of its own, which flows.
    KVRSharedWorkspaceState change;
    change.datasetIdentifier = "after";
    // State identifier 0 is the dataset; giving it a version is what marks it as changed in the
    // message.
    change.setChangeVersion(0, 1);
    raw.send(*writeRemoteChanges(change, 1, {}));

    KVRSharedWorkspaceState received;
    std::uint32_t newest = 0;
    ASSERT_TRUE(eventually([&] { return honest.io->takeRemoteChanges(received, 0, newest); }));
    EXPECT_EQ(received.datasetIdentifier, "after");
    // Nothing but the dataset came through, so no part of the cut message was relayed along with
    // it.
    EXPECT_TRUE(received.getChangedStateIds() == std::vector<std::uint8_t>{0});
    EXPECT_EQ(mServerHeard->countReported("Invalid data stream in receiveRemoteChanges near state identifier 1."), 1u);
    EXPECT_TRUE(mServerHeard->reported("Invalid data stream for receiveSharedFileMessage."));
    // The announcement was refused as a whole and left no entry behind.
    EXPECT_EQ(mServer->findSharedFile(1), std::nullopt);
    // Covers two forgeries at once: at would throw if the entry had been removed, and 99 would
    // show if it had been overwritten.
    EXPECT_EQ(mServer->getRemoteUsers().at(honest.io->getIdentity()).structureId, 0);
    EXPECT_TRUE(mServer->getEditControlHolders().empty());
}

// Whatever one client sends, the server serves on: what the protocol gives
// only to clients (an acknowledgement of another version, which a client
// obeys by leaving; another's departure) and every other identifier, bare
// or behind a timestamp header, is dropped and reported once a kind.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, ServesOnWhateverIdentifiersAClientSends) {
    // Unknown identifiers are reported as suppressed information.
    struct sShowSuppressed {
        // The setting is process-wide, so the destructor puts it back even when a failed assertion
        // leaves the test early. The object stands before startClassroom so that the server's
        // reports are covered from the start.
        sShowSuppressed() { zemCore::cErrorProducer::setShowSuppressedErrors(true); }
        ~sShowSuppressed() { zemCore::cErrorProducer::setShowSuppressedErrors(false); }
    } const shown;
    startClassroom();
    sClient honest = joinClient(mPort);
    cRawClient raw(mPort);
    ASSERT_TRUE(eventually([&] { return mServer->getParticipants().size() == 2; }));
    const cString identity = mServer->getIdentity();
    // The second round repeats every message, which is what gives the counts of 1 below their
    // meaning.
    for (int round = 0; round < 2; ++round) {
        // An acknowledgement that carries version 8. A client shuts down on it, as
        // ShutsDownOnAnotherMessagingVersion shows; the server must not.
        raw.send({135, 0, 8, 0, 2});
        // false announces a departure, here that of a client which is still connected.
        raw.send(writeClientPresence({honest.io->getIdentity(), false}));
        raw.send(writeSharedFileAck({1, 1}));
        for (unsigned id = 0; id < 256; ++id) {
            raw.send({static_cast<unsigned char>(id), 0, 0, 0, 0});
            // The same message behind a timestamp header: 27, four bytes of time, then the
            // identifier as the sixth byte.
            raw.send({27, 0, 0, 0, 1, static_cast<unsigned char>(id), 0, 0, 0, 0});
        }
    }
    KVRSharedWorkspaceState change;
    change.datasetIdentifier = "still served";
    change.setChangeVersion(0, 1);
    raw.send(*writeRemoteChanges(change, raw.time(), {}));

    KVRSharedWorkspaceState received;
    std::uint32_t newest = 0;
    // Takes repeatedly into the same object and goes on until this dataset turns up, so a take
    // that brought something else does not end the wait.
    ASSERT_TRUE(eventually([&] {
        return honest.io->takeRemoteChanges(received, 0, newest) && received.datasetIdentifier == "still served";
    }));
    EXPECT_EQ(mServer->getParticipants().size(), 2u);
    // Together with the empty error text and the count of 0, this shows that the server neither
    // stopped nor took on another identity.
    EXPECT_EQ(mServer->getIdentity(), identity);
    EXPECT_EQ(mServer->getErrorText(), "");
    EXPECT_EQ(mServerHeard->mDisconnected, 0);
    // The one entry is the raw client's arrival; the forged departure was not passed on.
    EXPECT_EQ(honest.heard->participantChanges(), std::vector<std::string>{std::string(raw.name().utf8()) + " joined"});
    EXPECT_TRUE(honest.io->isConnected());
    const std::string from = std::string(raw.name().utf8());
    // Each of these came at least four times, bare and behind the header in both rounds, yet is
    // reported once.
    for (const int id : {135, 136, 146})
        EXPECT_EQ(mServerHeard->countReported("Message " + std::to_string(id) + " from " + from +
                                              " dropped: it is not meant for a server."),
                  1u)
            << id;
    for (const char* text : {"Unknown identifier 0.", "Unknown identifier 16.", "Unknown identifier 137.",
                             "Unknown identifier 255.",
                             "Invalid data stream in receiveRemoteChanges near state identifier 0."})
        EXPECT_EQ(mServerHeard->countReported(text), 1u) << text;
    // Once for each of 143, 144 and 145.
    EXPECT_EQ(mServerHeard->countReported("Invalid data stream for receiveSharedFileMessage."), 3u);
}

// A server's word is the protocol's too: a block request, which only
// clients send, is dropped and reported once, and the client stays.
TEST(KVRSharedWorkspaceStateIO_V9ConnectTest, AClientDropsWhatOnlyAClientSends) {
    // A bare peer plays the server, because it can send a client whatever bytes the test needs.
    host::cPeer server;
    ASSERT_TRUE(server.startup(2, 0, "127.0.0.1"));
    ASSERT_TRUE(server.setMaximumIncomingConnections(1));
    std::atomic<bool> stop{false};
    std::atomic<bool> sent{false};
    // The answers need a thread of their own: joinClient blocks the test thread until the
    // connection stands.
    std::thread answer([&] {
        while (!stop)
            if (auto packet = server.waitForPacket(20ms);
                packet && packet->data[0] == static_cast<unsigned char>(host::PeerMessage::NewIncomingConnection)) {
                const std::vector<unsigned char> acknowledgement{135, 0, 9, 0, 2};
                // Version 9 is the client's own, so this acknowledgement lets it stay.
                server.send(acknowledgement, packet->systemAddress, host::Recipients::Target);
                for (int round = 0; round < 2; ++round)
                    server.send(writeSharedFileBlockRequest({1, 0}).getData(), packet->systemAddress,
                                host::Recipients::Target);
                // Sent last on purpose: when the client reports this made-up participant, it has
                // already been through both block requests.
                server.send(writeClientPresence({"10.0.0.1|5", true}).getData(), packet->systemAddress,
                            host::Recipients::Target);
                sent = true;
            }
    });
    // The port is read from the peer once it is bound, so freePort is not needed.
    sClient client = joinClient(server.getBoundAddress().getPortHostOrder());
    EXPECT_TRUE(eventually([&] { return client.heard->participantChanges().size() == 1; }));
    const std::string from = std::string(participantName(server.getBoundAddress()).utf8());
    EXPECT_EQ(client.heard->countReported("Message 145 from " + from + " dropped: it is not meant for a client."), 1u);
    EXPECT_TRUE(client.io->isConnected());
    EXPECT_EQ(client.heard->mDisconnected, 0);
    // The thread looks at stop between waits of 20 ms, so it must be set before join, which would
    // otherwise wait for ever.
    stop = true;
    answer.join();
}

TEST_F(KVRSharedWorkspaceStateIO_V9Test, GrantsAnItemToTheFirstClaimAndReleasesOnlyForItsHolder) {
    startClassroom();
    sClient first = joinClient(mPort);
    sClient second = joinClient(mPort);
    for (auto* client : {&first, &second})
        client->io->setUserStateMode(zemVolumeApp::KVRSharedWorkspaceStateIO_V9::kUserStateSendsPresence);
    first.io->requestEditControl(1, 42);
    // The second client may claim only after it has seen the item taken; without this wait the two
    // claims could arrive in either order.
    ASSERT_TRUE(eventually([&] { return !second.io->getEditControlHolders().empty(); }));
    second.io->requestEditControl(1, 42);
    second.io->releaseEditControl(1, 42);
    // The second's claim and release come to nothing; the first releases.
    ASSERT_TRUE(eventually([&] { return !first.io->getEditControlHolders().empty(); }));
    // The key is the pair passed to requestEditControl, the value the holder's name.
    const IO::EditControlMap held{{{1, 42}, first.io->getIdentity()}};
    EXPECT_EQ(second.io->getEditControlHolders(), held);
    EXPECT_EQ(mServer->getEditControlHolders(), held);
    first.io->releaseEditControl(1, 42);
    ASSERT_TRUE(eventually([&] { return second.io->getEditControlHolders().empty(); }));
    // No wait is needed here: the second client learned of the release through the server.
    EXPECT_TRUE(mServer->getEditControlHolders().empty());
}

TEST_F(KVRSharedWorkspaceStateIO_V9Test, MovesAFileFromOneClientToTwoOthers) {
    startClassroom();
    sClient uploader = joinClient(mPort);
    sClient readers[2] = {joinClient(mPort), joinClient(mPort)};
    // 1 MiB is 1,048,576 bytes, which in blocks of 60,000 makes 17 full ones and a last one of
    // 28,576.
    std::vector<unsigned char> bytes(1u << 20);
    // i * 7 alone would repeat every 256 bytes; i / 251 shifts the pattern, so byte 0 is 0 and
    // byte 256 is 1. This helps the final comparison to notice data put in the wrong place.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    // Blocks of 60 000 bytes: the last carries only the rest.
    ASSERT_TRUE(uploader.io->startUpload(1, bytes, 60000));
    ASSERT_TRUE(eventually([&] { return uploader.heard->sawFileStatus(IO::SharedFileStatus::Uploaded); }));
    for (auto& reader : readers) {
        // A download is asked for once the reader has heard that the file is available.
        ASSERT_TRUE(eventually([&] { return reader.heard->sawFileStatus(IO::SharedFileStatus::Available); }));
        ASSERT_TRUE(reader.io->startDownload(1));
    }
    for (auto& reader : readers) {
        ASSERT_TRUE(eventually([&] { return reader.heard->sawFileStatus(IO::SharedFileStatus::Downloaded); }));
        // Goes in as the buffer's capacity and comes back as the file's size.
        std::uint32_t size = 100;
        std::vector<unsigned char> small(100);
        // Too small a buffer: the status and size, nothing copied.
        EXPECT_EQ(reader.io->getSharedFile(1, small.data(), size), IO::SharedFileStatus::Downloaded);
        EXPECT_EQ(size, bytes.size());
        std::vector<unsigned char> copy(bytes.size());
        // size still holds the full length from the call before, which is now the capacity of
        // copy.
        EXPECT_EQ(reader.io->getSharedFile(1, copy.data(), size), IO::SharedFileStatus::Downloaded);
        EXPECT_EQ(copy, bytes);
    }
}

// The server's console lines, kept for the test.
class cConsoleCapture {
public:
    // setConsole returns the console it replaces, which the destructor installs again.
    cConsoleCapture() : mPrevious(host::setConsole(mConsole)) {}
    ~cConsoleCapture() { host::setConsole(mPrevious); }
    std::string output() const { return mConsole->output(); }

private:
    // Must stay before mPrevious: members are initialised in this order, and the initialiser of
    // mPrevious already hands mConsole over.
    std::shared_ptr<host::cCapturingConsole> mConsole = std::make_shared<host::cCapturingConsole>();
    std::shared_ptr<host::cConsole> mPrevious;
};

TEST_F(KVRSharedWorkspaceStateIO_V9Test, ReplacesAnAnnouncedFileAndForgetsFileOneWhenTheLastLeaves) {
    // Installed before the server starts, so that no line of its output is missed.
    const cConsoleCapture console;
    startClassroom();
    sClient uploader = joinClient(mPort);
    // 10 bytes in blocks of 4 make 3 blocks (4, 4 and 2); the replacement's 3 bytes in blocks of 2
    // make 2 (2 and 1).
    ASSERT_TRUE(uploader.io->startUpload(1, std::vector<unsigned char>(10, 1), 4));
    // The first upload must be finished before the second begins, or the console lines compared
    // below could mix.
    ASSERT_TRUE(eventually([&] { return uploader.heard->sawFileStatus(IO::SharedFileStatus::Uploaded); }));
    ASSERT_TRUE(uploader.io->startUpload(1, std::vector<unsigned char>(3, 2), 2));
    // The server marks the file available before it says so on its console.
    ASSERT_TRUE(eventually([&] {
        const auto file = mServer->findSharedFile(1);
        // The size tells the replacement from the first file, which has the same id and was
        // available too.
        return file && file->size == 3 && file->status == IO::SharedFileStatus::Available &&
               console.output().find("New file available: id 1, size 3") != std::string::npos;
    }));
    const auto file = mServer->findSharedFile(1);
    EXPECT_EQ(file->blockCount, 2u);
    EXPECT_EQ(file->blocksDone, 2u);
    EXPECT_EQ(file->data, (std::vector<unsigned char>{2, 2, 2}));
    EXPECT_EQ(console.output(), "New file received: id 1, size 10 (3 blocks)\n"
                                "New file available: id 1, size 10 (3 blocks)\n"
                                "New file received: id 1, size 3 (2 blocks)\n"
                                "New file available: id 1, size 3 (2 blocks)\n");
    uploader.io.reset();
    ASSERT_TRUE(eventually([&] { return mServerHeard->mDisconnected == 1; }));
    // With the last client gone the server has dropped the file, just as it resets the classroom's
    // state.
    EXPECT_EQ(mServer->findSharedFile(1), std::nullopt);
}

// An empty file has no blocks to ask for, so the uploader is done as soon as the server
// acknowledges the announcement.
TEST_F(KVRSharedWorkspaceStateIO_V9Test, UploadsAnEmptyFileAtTheFirstAcknowledgement) {
    startClassroom();
    sClient uploader = joinClient(mPort);
    ASSERT_TRUE(uploader.io->startUpload(1, {}, 1024));
    ASSERT_TRUE(eventually([&] { return uploader.heard->sawFileStatus(IO::SharedFileStatus::Uploaded); }));
    const auto atServer = mServer->findSharedFile(1);
    ASSERT_TRUE(atServer);
    // The two sides differ here: the client has Uploaded, while the server's entry stays at
    // Uploading.
    EXPECT_EQ(atServer->status, IO::SharedFileStatus::Uploading);
    // A block size of 0 is refused through the return value, not by an exception.
    EXPECT_FALSE(uploader.io->startUpload(2, {}, 0));
}

TEST(KVRSharedWorkspaceStateIO_V9ConnectTest, ShutsDownOnAnotherMessagingVersion) {
    host::cPeer server;
    ASSERT_TRUE(server.startup(2, 0, "127.0.0.1"));
    server.setMaximumIncomingConnections(1);
    std::atomic<bool> stop{false};
    std::thread answer([&] {
        while (!stop)
            if (auto packet = server.waitForPacket(20ms);
                packet && packet->data[0] == static_cast<unsigned char>(host::PeerMessage::NewIncomingConnection)) {
                // The same bytes as in the test of a matching version, but with 8 where that one
                // has 9.
                const std::vector<unsigned char> acknowledgement{135, 0, 8, 0, 2};
                server.send(acknowledgement, packet->systemAddress, host::Recipients::Target);
            }
    });
    // joinClient still yields an object, because the connection itself is accepted; the mismatch
    // ends it through the acknowledgement.
    sClient client = joinClient(server.getBoundAddress().getPortHostOrder());
    EXPECT_TRUE(eventually([&] { return client.heard->mDisconnected == 1; }));
    // The reason remains readable on the object after it has disconnected.
    EXPECT_EQ(client.io->getErrorText(), "Client messaging version 9 does not match server version 8.");
    stop = true;
    answer.join();
}

}  // namespace
}  // namespace zemVolumeApp
