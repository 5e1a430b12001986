/*
 * Checks the classroom's small messages byte by byte: what the write functions produce, what the
 * read functions make of it, and how the readers fail. A message is written into a bit stream and
 * either compared with bytes laid out by hand or read back once readMessageStart has consumed its
 * start. The golden bytes are needed because a round trip alone would miss a mistake made alike in
 * writer and reader. Cut or exaggerated input must end in a cExceptionBase with a fixed text. The
 * last test covers the text form of participant addresses.
 */
#include "app/classroom/SharedWorkspaceMessages.h"

#include "app/classroom/tests/ByteRuns.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zemVolumeApp {
namespace {

using namespace testing_bytes;
using host::cBitStream;

// The count's high byte is fixed at 0, so the text may be at most 255 bytes long. "x%d" gives 0,
// 3, 'x', '%', 'd'.
Bytes textBytes(std::string_view text) {
    Bytes bytes{0, static_cast<unsigned char>(text.size())};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

// A reader's stream, past the identifier byte (and header).
cBitStream readable(const cBitStream& written) {
    cBitStream stream(written.getData());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(readMessageStart(stream));
    return stream;
}

// Two fields are set, so the golden record has just three non-zero bytes to work out. 0x0102 has
// one bit in either of its bytes, which shows both the byte order and the field's offset.
KVRUserState pointingUser() {
    KVRUserState user;
    user.pointerShown = true;
    user.structureId = 0x0102;
    return user;
}

// Expected bytes follow each message's layout by hand: identifier, numbers
// most significant byte first, strings as a 16-bit count then their bytes.
TEST(SharedWorkspaceMessagesTest, WritesTheGoldenBytes) {
    struct sCase {
        const char* name;
        std::function<cBitStream()> write;
        Bytes expected;
    };
    // The writers below capture this list and the entries by reference, so both must be declared
    // outside the table and live as long as it does.
    const std::vector<NamedUserState> oneUser{{"u", pointingUser()}};
    // An identity pose is a magnitude of 0 (32 zero bits, no components)
    // and a NormQuat of no signs and three zeros (52 bits): 84 zero bits.
    // The user record is then 334 bits: spare flag at bit 84, pointer flag
    // at bit 201 (byte 25, 0x40), the structure 0x0102 in bits 318 to 333.
    Bytes user(42, 0);
    user[25] = 0x40;
    // Counted from its top bit, 0x0102 has bits 7 and 14 set: 318 + 7 = 325 is 0x04 in byte 40,
    // and 318 + 14 = 332 is 0x08 in byte 41.
    user[40] = 0x04;
    user[41] = 0x08;
    const std::vector<sEditControlEntry> entries{{"ab", 2, 0x01020304}, {"", 1, 7}};
    // A bool takes a single bit, so a joined presence ends in 0x80, the other seven bits being
    // padding. The user states start with 27 and the four stamp bytes before their own identifier
    // 140. A file block carries a 32-bit length between its index and its bytes.
    const sCase cases[] = {
        {"135", [] { return writeConnectionAcknowledged({9, 2}); }, {135, 0, 9, 0, 2}},
        {"136 with a name of 15 bytes, joined",
         [] { return writeClientPresence({"127.0.0.1|60000", true}); },
         concat({{136}, textBytes("127.0.0.1|60000"), {0x80}})},
        {"136 left", [] { return writeClientPresence({"a", false}); }, {136, 0, 1, 'a', 0x00}},
        {"140 with one user", [&] { return writeUserStates(0x01020304, oneUser); },
         concat({{27, 1, 2, 3, 4, 140, 1}, textBytes("u"), user})},
        {"141 with a %", [] { return writeRemoveUserState("x%d"); }, concat({{141}, textBytes("x%d")})},
        {"142", [&] { return writeEditControl(entries); },
         concat({{142, 0, 2}, textBytes("ab"), {2, 1, 2, 3, 4}, textBytes(""), {1, 0, 0, 0, 7}})},
        {"143", [] { return writeSharedFileInfo({1, 0x10000, 0x4000}); },
         {143, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0x40, 0}},
        {"144", [] { return writeSharedFileBlock(1, 2, Bytes{'a', 'b', 'c'}); },
         {144, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 'a', 'b', 'c'}},
        {"145", [] { return writeSharedFileBlockRequest({1, 5}); }, {145, 0, 0, 0, 1, 0, 0, 0, 5}},
        {"146", [] { return writeSharedFileAck({1, 9}); }, {146, 0, 0, 0, 1, 0, 0, 0, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bytesOf(c.write()), c.expected);
    }
}

TEST(SharedWorkspaceMessagesTest, ReadsBackWhatItWrote) {
    {
        cBitStream stream = readable(writeConnectionAcknowledged({8, 31}));
        const auto message = readConnectionAcknowledged(stream);
        EXPECT_EQ(message.messagingVersion, 8);
        EXPECT_EQ(message.participantCount, 31);
    }
    {
        cBitStream stream = readable(writeClientPresence({"10.0.0.%|1", true}));
        const auto message = readClientPresence(stream);
        EXPECT_EQ(message.name, "10.0.0.%|1");
        EXPECT_TRUE(message.joined);
        // A presence cut before its bool counts as a departure.
        cBitStream cut(Bytes{136, 0, 1, 'a'});
        ASSERT_TRUE(readMessageStart(cut));
        EXPECT_FALSE(readClientPresence(cut).joined);
    }
    {
        KVRUserState moved = pointingUser();
        moved.headPose.setTranslation(1, 2, 3);
        moved.pointerLength = 0.25f;
        moved.spareShown = true;
        const std::vector<NamedUserState> users{{"me", KVRUserState()}, {"you", moved}};
        // Not made with readable(), which discards the message start: here its identifier and
        // stamp are checked too.
        cBitStream stream(writeUserStates(7, users).getData());
        const auto start = readMessageStart(stream);
        ASSERT_TRUE(start);
        EXPECT_EQ(start->id, ID_USER_STATES);
        EXPECT_EQ(start->timestamp, 7u);
        // The receiver's own record is read and dropped.
        const auto read = readUserStates(stream, "me");
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].first, "you");
        // Translations travel as a length and 16-bit components, so they come back rounded. For
        // (1, 2, 3) the length is about 3.74 and a component step about 0.0001, well within the
        // tolerance. The pointer length is compared exactly.
        EXPECT_NEAR(read[0].second.headPose.getTranslation().z, 3, 0.001);
        EXPECT_TRUE(read[0].second.spareShown && read[0].second.pointerShown);
        EXPECT_EQ(read[0].second.pointerLength, 0.25f);
        EXPECT_EQ(read[0].second.structureId, 0x0102);
    }
    {
        // The second entry has an empty holder, which must come back as an entry of its own and
        // not be dropped.
        const std::vector<sEditControlEntry> entries{{"1.2.3.4|5", 2, 99}, {"", 0, 1}};
        cBitStream stream = readable(writeEditControl(entries));
        const auto read = readEditControl(stream);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].holder, "1.2.3.4|5");
        EXPECT_EQ(read[0].identifier, 99u);
        EXPECT_EQ(read[1].holder, "");
    }
    {
        cBitStream stream = readable(writeSharedFileBlock(3, 4, Bytes{9, 8, 7}));
        const auto block = readSharedFileBlock(stream);
        EXPECT_EQ(block.fileId, 3u);
        EXPECT_EQ(block.blockIndex, 4u);
        EXPECT_EQ(block.bytes, (Bytes{9, 8, 7}));
    }
}

TEST(SharedWorkspaceMessagesTest, FailsShortOrBoastfulMessagesWithTheirTexts) {
    struct sCase {
        const char* name;
        Bytes bytes;  // after the identifier
        std::function<void(cBitStream&)> read;
        const char* text;
    };
    // The cuts fall inside a field or just before one: 135 has its first number and half of the
    // second, 140 has two bytes of a 42-byte user record, 141 has one byte of a two-byte count.
    // The exaggerated counts are followed by far fewer bytes than they announce.
    const sCase cases[] = {
        {"135 cut", {0, 9, 0}, [](auto& s) { (void)readConnectionAcknowledged(s); },
         "Invalid data stream for message ID_CONNECTION_ACKNOWLEDGED."},
        {"140 cut in its user", {1, 0, 1, 'u', 0, 0}, [](auto& s) { (void)readUserStates(s, "me"); },
         "Invalid data stream for receiveUserStates."},
        {"140 announcing 255 users in a few bytes", {255, 0, 0}, [](auto& s) { (void)readUserStates(s, "me"); },
         "Invalid data stream for receiveUserStates."},
        {"141 without its name", {0}, [](auto& s) { (void)readRemoveUserState(s); },
         "Invalid data stream for receiveRemoveUserState."},
        {"142 announcing 65535 entries", {0xff, 0xff, 0, 0, 1}, [](auto& s) { (void)readEditControl(s); },
         "Invalid data stream for receiveEditControl."},
        {"143 cut", {0, 0, 0, 1, 0, 0}, [](auto& s) { (void)readSharedFileInfo(s); },
         "Invalid data stream for receiveSharedFileMessage."},
        {"144 announcing 4294967295 bytes", {0, 0, 0, 1, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 2},
         [](auto& s) { (void)readSharedFileBlock(s); }, "Invalid data stream for receiveSharedFileMessage."},
        {"145 cut", {0, 0, 0, 1}, [](auto& s) { (void)readSharedFileBlockRequest(s); },
         "Invalid data stream for receiveSharedFileMessage."},
        {"146 cut", {0, 0, 0}, [](auto& s) { (void)readSharedFileAck(s); },
         "Invalid data stream for receiveSharedFileMessageAck."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes begin after the identifier, so the reader is called directly, without
        // readMessageStart.
        cBitStream stream(c.bytes);
        try {
            c.read(stream);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message, c.text);
        }
    }
}

TEST(SharedWorkspaceMessagesTest, NamesParticipantsByTheirAddresses) {
    const auto address = host::sSystemAddress::fromHostOrder(0x7f000001, 60000);
    EXPECT_EQ(participantName(address), "127.0.0.1|60000");
    EXPECT_EQ(parseParticipantName("127.0.0.1|60000"), address);
    EXPECT_EQ(participantName(host::kUnassignedSystemAddress), "UNASSIGNED_SYSTEM_ADDRESS");
    // In turn: nothing at all, no port, three numbers instead of four, a number above 255, a port
    // above 65535, an empty port, and letters for digits.
    for (const char* bad : {"", "127.0.0.1", "127.0.0|1", "256.0.0.1|1", "1.2.3.4|70000", "1.2.3.4|", "a.b.c.d|1"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseParticipantName(bad));
    }
}

}  // namespace
}  // namespace zemVolumeApp
