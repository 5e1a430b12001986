/*
 * Checks the message that carries changes of the shared workspace: a stamped header followed by
 * entries, each a part's identifier and its data. Records are filled and their parts marked with a
 * version; writeRemoteChanges turns the marked parts into bytes, and readRemoteChanges stores them
 * in a second record under the message's stamp. Entries have no length of their own, so a reader
 * must understand one to find the next, which shapes the tests on excluded, unknown and damaged
 * parts. Pin changes are also tested directly, as their storage depends on the receiver's role.
 */
#include "app/classroom/SharedWorkspaceMessages.h"

#include "app/classroom/tests/ByteRuns.h"
#include "core/cExceptionBase.h"
#include "scenes/pins/cPin.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemVolumeApp {
namespace {

using namespace testing_bytes;
using host::cBitStream;

// Four different bytes, so that a wrong byte order in the header would show.
constexpr std::uint32_t kTime = 0x01020304;
const Bytes kHeader{27, 1, 2, 3, 4, 139};

// Gives an empty run when writeRemoteChanges makes no message, so a missing message fails a byte
// comparison instead of dereferencing nothing.
Bytes written(const KVRSharedWorkspaceState& record, std::span<const std::uint8_t> excluded = {}) {
    const auto stream = writeRemoteChanges(record, kTime, excluded);
    return stream ? Bytes(stream->getData().begin(), stream->getData().end()) : Bytes{};
}

// Stores the message's entries, as a receiver past the header does.
void receive(const Bytes& message, KVRSharedWorkspaceState& shared, std::span<const std::uint8_t> excluded = {},
             ProtocolRole role = ProtocolRole::Client) {
    cBitStream stream(message);
    const auto start = readMessageStart(stream);
    // The stamp is tested for being present, not for its value, so a message stamped 0 passes. A
    // failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(start && start->id == ID_REMOTE_CHANGES && start->timestamp);
    readRemoteChanges(stream, *start->timestamp, shared, excluded, role);
}

// The 12 is the structure identifier, which the round trip below expects back from getStructureId.
std::shared_ptr<cPin> pin(const char* id, const char* label = "") {
    auto made = std::make_shared<cPin>(PinSetType::User3D, 12, nullptr);
    made->setPinId(id);
    made->setLabel(label);
    return made;
}

// Each part alone, its bytes worked out by hand from the layout. An
// identity pose is 84 zero bits; what follows it starts four bits into a
// byte, so its bytes show shifted by a nibble.
TEST(SharedWorkspaceRemoteChangesTest, WritesEachPartsGoldenBytes) {
    struct sCase {
        const char* name;
        std::function<void(KVRSharedWorkspaceState&)> fill;
        std::uint8_t id;
        Bytes data;
    };
    // The camera shows the nibble shift: after 84 pose bits the float 2, 0x40000000, appears as 04
    // 00 00 00 0, then 0.5, 0x3f000000, as 3 f0 00 00 0. The translation (0, 0, 2) is its length
    // followed by components in which 0 is 0x7fff and 1 is 0xffff. Plane states are written with
    // their second value before their first. The versions kept beside structure states, transforms
    // and colours are not sent. Of the view settings, those whose mask bit is unset are left out,
    // as the label size 9 under mask 0x01 shows.
    const sCase cases[] = {
        {"dataset", [](auto& r) { r.datasetIdentifier = "ab"; }, 0, {0, 2, 'a', 'b'}},
        {"scene value 1.5", [](auto& r) { r.sceneValue = 1.5f; }, 1, {0x3f, 0xc0, 0, 0}},
        {"camera: identity, then 2, 0.5 and -1",
         [](auto& r) {
             r.focalDistance = 2;
             r.nearDistance = 0.5f;
             r.farDistance = -1;
         },
         2, concat({Bytes(10, 0), {0x04, 0, 0, 0, 0x03, 0xf0, 0, 0, 0x0b, 0xf8, 0, 0, 0}})},
        {"auxiliary pose (0, 0, 2)", [](auto& r) { r.auxiliaryPose.setTranslation(0, 0, 2); }, 3,
         concat({{0x40, 0, 0, 0, 0x7f, 0xff, 0x7f, 0xff, 0xff, 0xff}, Bytes(7, 0)})},
        {"plane states: kind, draw, clip",
         [](auto& r) {
             r.planeStates[1] = {0, 3};
             r.planeStates[2] = {1, 3};
         },
         4, {2, 1, 3, 0, 2, 3, 1}},
        {"plane transform: identity, width 100, no axis values", [](auto& r) { r.viewWidthMM = 100; }, 5,
         concat({Bytes(10, 0), {0x04, 0x2c, 0x80, 0, 0, 0, 0, 0, 0}})},
        {"structure states",
         [](auto& r) {
             r.structureStates[5] = {0x81, 1};
             r.structureStates[0x0102] = {0, 1};
         },
         6, {0, 0, 0, 2, 0, 5, 0x81, 1, 2, 0}},
        {"model transforms", [](auto& r) { r.modelTransforms[3] = {{}, 1}; }, 7,
         concat({{0, 0, 0, 1, 0, 3}, Bytes(11, 0)})},
        {"a removal carries its action and identifier only",
         [](auto& r) { r.pinChanges.emplace_back(pin("p1"), 1, PinChangeAction::Remove); }, 8,
         {0, 0, 0, 1, 1, 0, 2, 'p', '1'}},
        {"view flags (mask 0x01)",
         [](auto& r) {
             r.viewSettingsMask = 0x01;
             r.viewFlags = 0x0a0b0c0d;
             r.labelFontSize = 9;
         },
         9, {0, 0, 0, 1, 0x0a, 0x0b, 0x0c, 0x0d}},
        {"background (mask 0x10)",
         [](auto& r) {
             r.viewSettingsMask = 0x10;
             r.backgroundColor = {1, 2, 3};
         },
         9, {0, 0, 0, 0x10, 1, 2, 3}},
        {"label size's low byte (mask 0x20)",
         [](auto& r) {
             r.viewSettingsMask = 0x20;
             r.labelFontSize = 0x0112;
         },
         9, {0, 0, 0, 0x20, 0x12}},
        {"no settings (mask 0x80)", [](auto& r) { r.viewSettingsMask = 0x80; }, 9, {0, 0, 0, 0x80}},
        {"all settings (mask 0x7f)",
         [](auto& r) {
             r.viewSettingsMask = 0x7f;
             r.viewFlags = 5;
             r.backgroundColor = {7, 8, 9};
             r.labelFontSize = 14;
         },
         9, {0, 0, 0, 0x7f, 0, 0, 0, 5, 7, 8, 9, 14}},
        {"custom colours", [](auto& r) { r.customColors[4] = {{10, 20, 30, 40}, 1}; }, 10,
         {0, 0, 0, 1, 0, 4, 10, 20, 30, 40}},
        {"lesson address", [](auto& r) { r.lessonURL = zemIO::cURI("https://a.example/x", false); }, 11,
         {0, 19, 'h', 't', 't', 'p', 's', ':', '/', '/', 'a', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', '/', 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVRSharedWorkspaceState record;
        c.fill(record);
        // The version marks the part as changed. Without one the record would give no message, and
        // written() would return no bytes.
        record.setChangeVersion(c.id, 1);
        EXPECT_EQ(written(record), concat({kHeader, {c.id}, c.data}));
    }
}

TEST(SharedWorkspaceRemoteChangesTest, StoresWhatItReadsAndStampsIt) {
    KVRSharedWorkspaceState record;
    record.datasetIdentifier = "Gehirn 100%";
    record.sceneValue = 3;
    // The length of 0.00001 is below what is sent with components. The rotation's squares add up
    // to 1.11, so it is not a unit quaternion; the reader makes w from x, y and z as the root of 1
    // - 0.75, which is 0.5 and not 0.6.
    record.cameraPose = {{0.00001f, 0, 0}, zemMath::Quaternion(0.5f, 0.5f, 0.5f, 0.6f)};
    record.focalDistance = 7;
    record.planeTransform.setTranslation(10, -20, 30);
    record.planeAxisValues = {1, 2, 3};
    record.structureStates[5] = {3, 100};
    // With x, y and z all 0, the size of w follows as 1, so the -1 can arrive only if its sign is
    // sent as well.
    record.modelTransforms[6] = {{{1, 0, 0}, zemMath::Quaternion(0, 0, 0, -1)}, 100};
    record.customColors[7] = {{1, 2, 3, 4}, 100};
    auto full = pin("p2", "Hippocampus");
    full->setPosition({1, 2, 3});
    full->setDirection({0, 0, 1});
    full->setColor({0.25f, 0.5f, 1});
    full->setVisible(false);
    record.pinChanges.emplace_back(full, 100, PinChangeAction::Add);
    // 0x30 joins 0x10 for the background and 0x20 for the label size; the view flags stay out of
    // the message.
    record.viewSettingsMask = 0x30;
    record.backgroundColor = {9, 8, 7};
    record.labelFontSize = 20;
    record.lessonURL = zemIO::cURI("https://lesson.example/a", false);
    // Parts 3 and 4 are left unmarked, and the list of changed parts at the end must therefore
    // lack them.
    for (std::uint8_t id : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11})
        record.setChangeVersion(id, 100);

    KVRSharedWorkspaceState shared;
    receive(written(record), shared);
    EXPECT_EQ(shared.datasetIdentifier, "Gehirn 100%");
    EXPECT_EQ(shared.sceneValue, 3);
    // Too short a translation travels as its length alone and arrives as 0.
    EXPECT_EQ(shared.cameraPose.getTranslation().x, 0);
    // Not of unit length: x, y and z arrive, w is made from them.
    const auto& rotation = shared.cameraPose.getRotation();
    EXPECT_NEAR(rotation.x, 0.5, 0.0001);
    EXPECT_NEAR(rotation.w, 0.5, 0.0001);
    EXPECT_EQ(shared.focalDistance, 7);
    // The tolerance is wider than for the other vectors because the component step grows with the
    // length: for (10, -20, 30) that is about 37.4, and a step about 0.0011.
    EXPECT_NEAR(shared.planeTransform.getTranslation().y, -20, 0.002);
    EXPECT_NEAR(shared.planeAxisValues.z, 3, 0.001);
    // The sender's version 100 is gone: the receiver's entry carries the message's stamp.
    EXPECT_EQ(shared.structureStates.at(5), (std::pair<std::uint8_t, std::uint32_t>{3, kTime}));
    EXPECT_NEAR(shared.modelTransforms.at(6).first.getRotation().w, -1, 0.0001);
    EXPECT_EQ(shared.modelTransforms.at(6).second, kTime);
    EXPECT_EQ(shared.customColors.at(7).first, (zemMath::Color4<std::uint8_t>{1, 2, 3, 4}));
    ASSERT_EQ(shared.pinChanges.size(), 1u);
    const cPin& arrived = *shared.pinChanges[0].pin;
    EXPECT_EQ(arrived.getPinId(), "p2");
    EXPECT_EQ(arrived.getLabel(), "Hippocampus");
    EXPECT_EQ(arrived.getStructureId(), 12);
    EXPECT_NEAR(arrived.getPosition().y, 2, 0.001);
    EXPECT_NEAR(arrived.getDirection().z, 1, 0.0001);
    EXPECT_NEAR(arrived.getColor().red, 0.25, 0.0001);
    EXPECT_FALSE(arrived.isVisible());
    EXPECT_EQ(shared.pinChanges[0].version, kTime);
    EXPECT_EQ(shared.viewSettingsMask, 0x30u);
    EXPECT_EQ(shared.backgroundColor, (zemMath::Color3<std::uint8_t>{9, 8, 7}));
    EXPECT_EQ(shared.labelFontSize, 20u);
    EXPECT_EQ(shared.lessonURL.toString(), "https://lesson.example/a");
    EXPECT_EQ(shared.getChangedStateIds(), (std::vector<std::uint8_t>{0, 1, 2, 5, 6, 7, 8, 9, 10, 11}));
    // The identifier is cast for the failure text because a std::uint8_t would be printed as a
    // character.
    for (const auto& [id, version] : shared.changeVersions)
        EXPECT_EQ(version, kTime) << int(id);
}

TEST(SharedWorkspaceRemoteChangesTest, KeepsExcludedPartsOutButStampsThem) {
    KVRSharedWorkspaceState record;
    record.datasetIdentifier = "x";
    record.structureStates[1] = {1, 1};
    // Part 6 is marked before part 0, so the excluded entry comes first in the message and the
    // receiver has to get past it to reach the dataset.
    record.setChangeVersion(6, 1);
    record.setChangeVersion(0, 1);
    const std::uint8_t excluded[] = {6};
    // Not written by a sender that excludes it...
    EXPECT_EQ(written(record, excluded), concat({kHeader, {0, 0, 1, 'x'}}));
    // ...and read but not stored by a receiver that does.
    KVRSharedWorkspaceState shared;
    receive(written(record), shared, excluded);
    EXPECT_TRUE(shared.structureStates.empty());
    EXPECT_EQ(shared.datasetIdentifier, "x");
    EXPECT_EQ(shared.changeVersions,
              (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{6, kTime}, {0, kTime}}));
}

// A stamp translated into the receiver's clock may land on 0, which as a
// version means unchanged: the part is stamped 1 and still taken.
TEST(SharedWorkspaceRemoteChangesTest, TakesAPartStampedZero) {
    KVRSharedWorkspaceState shared;
    // The header's stamp is 0, followed by part 0 with "x" and part 6 with one structure, 5, in
    // state 2.
    receive({27, 0, 0, 0, 0, 139, 0, 0, 1, 'x', 6, 0, 0, 0, 1, 0, 5, 2}, shared);
    KVRSharedWorkspaceState taken;
    std::uint32_t newest = 0;
    // Asks for what is newer than 0. Parts stored under version 0 would not count as changes, and
    // nothing would be copied.
    ASSERT_TRUE(shared.copyChangesSince(taken, 0, newest));
    EXPECT_EQ(taken.datasetIdentifier, "x");
    EXPECT_EQ(taken.structureStates.at(5), (std::pair<std::uint8_t, std::uint32_t>{2, 1}));
    EXPECT_EQ(newest, 1u);
}

TEST(SharedWorkspaceRemoteChangesTest, RefusesWhatItCannotReadAfterStoringTheEntriesBefore) {
    struct sCase {
        const char* name;
        Bytes entries;
        int namedId;
    };
    // The structures' bytes hold one complete entry, structure 1 in state 2, before they run out.
    // The last pin has its action, its identifier "p" and structure 12, but one byte of a label
    // announced as nine.
    const sCase cases[] = {
        {"a float cut short", {1, 0x3f, 0xc0}, 1},
        {"an unknown part", {12, 0}, 12},
        {"4294967295 structures in a few bytes", {6, 0xff, 0xff, 0xff, 0xff, 0, 1, 2}, 6},
        {"4294967295 pins in a few bytes", {8, 0xff, 0xff, 0xff, 0xff, 0, 0, 0}, 8},
        {"a pin cut in its label", {8, 0, 0, 0, 1, 0, 0, 1, 'p', 0, 12, 0, 9, 'a'}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVRSharedWorkspaceState shared;
        // A pin that was there before, to show that a failed pin entry neither removes nor adds to
        // the list.
        shared.pinChanges.emplace_back(pin("kept"), 1, PinChangeAction::Add);
        try {
            receive(concat({kHeader, {0, 0, 2, 'o', 'k'}, c.entries}), shared);
            ADD_FAILURE() << "no exception";
        } catch (const zemCore::cExceptionBase& failure) {
            EXPECT_EQ(failure.message,
                      zemCore::cString::format(
                          "Invalid data stream in receiveRemoteChanges near state identifier %d.", c.namedId));
        }
        EXPECT_EQ(shared.datasetIdentifier, "ok");
        // Not even the one complete structure entry is stored: a part is taken as a whole or not
        // at all.
        EXPECT_TRUE(shared.structureStates.empty());
        EXPECT_EQ(shared.pinChanges.size(), 1u);
        // The part that failed is not stamped either, so it does not pass for a change later on.
        EXPECT_EQ(shared.getChangedStateIds(), (std::vector<std::uint8_t>{0}));
    }
}

TEST(SharedWorkspaceRemoteChangesTest, SendsAtMost255PlaneStates) {
    KVRSharedWorkspaceState record;
    // The counter is wider than the key on purpose: a std::uint8_t would wrap from 255 to 0 and
    // the loop would never end.
    for (unsigned kind = 0; kind < 256; ++kind)
        record.planeStates[static_cast<std::uint8_t>(kind)] = {0, 3};
    record.setChangeVersion(4, 1);
    KVRSharedWorkspaceState shared;
    receive(written(record), shared);
    // The count of plane states is a single byte. 256 of them would be announced as 0, so one is
    // left out.
    EXPECT_EQ(shared.planeStates.size(), 255u);
}

TEST(SharedWorkspaceRemoteChangesTest, GivesNoMessageWithoutChangesOrForAnUnknownPart) {
    KVRSharedWorkspaceState record;
    // No part has a version, so there is nothing to send and the result is empty; that is not an
    // error. A marked part that the writer does not know throws instead.
    EXPECT_FALSE(writeRemoteChanges(record, 1, {}));
    record.setChangeVersion(12, 1);
    try {
        (void)writeRemoteChanges(record, 1, {});
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Unhandled state identifier 12 encountered.");
    }
}

// A client keeps every change; a server keeps the pins as they now are.
TEST(SharedWorkspaceRemoteChangesTest, StoresPinChangesByRole) {
    struct sCase {
        const char* name;
        ProtocolRole role;
        std::vector<std::pair<const char*, PinChangeAction>> changes;
        std::vector<std::pair<const char*, const char*>> expected;  // id, label
    };
    // The pins sent are labelled "new". On the client the removal of "a" arrives with an empty
    // label, since a removal carries just its action and identifier, whereas a remove-all still
    // carries its pin's label.
    const sCase cases[] = {
        {"client appends all", ProtocolRole::Client,
         {{"a", PinChangeAction::Remove}, {"c", PinChangeAction::RemoveAll}},
         {{"a", "one"}, {"b", "two"}, {"a", "three"}, {"a", ""}, {"c", "new"}}},
        {"server adds", ProtocolRole::Server, {{"c", PinChangeAction::Add}},
         {{"a", "one"}, {"b", "two"}, {"a", "three"}, {"c", "new"}}},
        {"server removes every entry of the pin", ProtocolRole::Server, {{"a", PinChangeAction::Remove}},
         {{"b", "two"}}},
        {"server updates the first entry", ProtocolRole::Server, {{"a", PinChangeAction::Update}},
         {{"a", "new"}, {"b", "two"}, {"a", "three"}}},
        {"server ignores an update of no pin", ProtocolRole::Server, {{"z", PinChangeAction::Update}},
         {{"a", "one"}, {"b", "two"}, {"a", "three"}}},
        {"server empties on remove-all", ProtocolRole::Server, {{"a", PinChangeAction::RemoveAll}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The identifier "a" occurs twice, which tells a removal, which takes out both entries,
        // from an update, which changes the first and leaves "three" alone.
        std::vector<PinChange> list;
        list.emplace_back(pin("a", "one"), 1, PinChangeAction::Add);
        list.emplace_back(pin("b", "two"), 1, PinChangeAction::Add);
        list.emplace_back(pin("a", "three"), 1, PinChangeAction::Add);
        std::vector<PinChange> sent;
        for (const auto& [id, action] : c.changes)
            sent.emplace_back(pin(id, "new"), 1, action);
        cBitStream stream;
        writePinChanges(stream, sent);
        cBitStream in(stream.getData());
        // Without a message around it, a failed read is reported by the result and not by an
        // exception. 500 is the version given to the changes read.
        ASSERT_TRUE(readPinChanges(in, 500, list, c.role));
        // An ASSERT, because the loop below indexes both lists by the same position.
        ASSERT_EQ(list.size(), c.expected.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].pin->getPinId(), c.expected[i].first) << i;
            EXPECT_EQ(list[i].pin->getLabel(), c.expected[i].second) << i;
        }
    }
}

}  // namespace
}  // namespace zemVolumeApp
