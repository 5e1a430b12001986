/*
 * Checks how a workspace record hands over its changes: copying out what is newer than a given
 * version, and merging another record's parts into itself. Two of the tests run tables in which
 * each row gets a fresh record from the same builder, so no row sees what an earlier one did.
 * Change versions are compared as ordered lists, so the order of identifiers is part of what is
 * tested. The list steers a merge too: the receiving record's own list, not the source's, says
 * which parts are taken.
 */
#include "app/classroom/KVRSharedWorkspaceState.h"

#include "core/cExceptionBase.h"
#include "scenes/pins/cPin.h"

#include <gtest/gtest.h>

#include <functional>

namespace zemVolumeApp {
namespace {

using Versions = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

// Makes a new pin on each call, so no two records built here share one. The identifier is what the
// tests later recognise a pin by.
std::shared_ptr<cPin> pinNamed(const char* id) {
    auto pin = std::make_shared<cPin>(PinSetType::User3D, 0, nullptr);
    pin->setPinId(id);
    return pin;
}

// A record with a value in every part and entries of versions 10 and 20,
// each after `offset` (wrapping as the 32-bit clock does).
KVRSharedWorkspaceState filledRecord(std::uint32_t offset = 0) {
    KVRSharedWorkspaceState record;
    record.datasetIdentifier = "brain";
    record.cameraPose.setTranslation(1, 2, 3);
    record.focalDistance = 4;
    record.sceneValue = 0.5f;
    // Takes no offset: the copy test expects this plane state to arrive in every row, even where
    // nothing is newer.
    record.planeStates[1] = {0, 3};
    record.viewWidthMM = 120;
    // The two versions are spread so that a copy since 10 tells the containers apart: one of two
    // structures, the only model, no colour and one of two pins pass.
    record.structureStates[5] = {1, offset + 10};
    record.structureStates[6] = {2, offset + 20};
    record.modelTransforms[7] = {{}, offset + 20};
    record.customColors[8] = {{1, 2, 3, 4}, offset + 10};
    record.pinChanges.emplace_back(pinNamed("a"), offset + 10, PinChangeAction::Add);
    record.pinChanges.emplace_back(pinNamed("b"), offset + 20, PinChangeAction::Add);
    record.viewFlags = 9;
    record.lessonURL = zemIO::cURI("https://lesson.example/1", false);
    // The identifiers are deliberately out of numeric order, so a list that got sorted on the way
    // would fail the comparisons.
    record.changeVersions = {{6, offset + 20}, {0, offset + 10}, {8, offset + 20}};
    return record;
}

TEST(KVRSharedWorkspaceStateTest, CopiesOnlyStrictlyNewerChangesButEverySingleValue) {
    struct sCase {
        const char* name;
        std::uint32_t since;
        bool answer;
        std::uint32_t newest;
        std::size_t structures, models, colors, pins;
        Versions versions;
        // Of the record's versions.
        std::uint32_t offset = 0;
    };
    // The clock wraps between the two versions: 10 is 0xFFFFFFFF, 20 is 9.
    constexpr std::uint32_t kWrap = 0xFFFFFFF5u;
    // The wrapped rows need versions compared by signed distance. From 0xFFFFFFFF to 9 is +10, so
    // 9 is newer; from 9 to 0xFFFFFFFF is -10, so that is not newer, though the plain number is
    // larger. A `since` of 0 stands apart: 0xFFFFFFFF lies at -1 from it, yet the row expects
    // everything to be copied.
    const sCase cases[] = {
        {"everything newer", 0, true, 20, 2, 1, 1, 2, {{6, 20}, {0, 10}, {8, 20}}},
        {"a change at `since` is not newer", 10, true, 20, 1, 1, 0, 1, {{6, 20}, {8, 20}}},
        {"nothing newer", 20, false, 20, 0, 0, 0, 0, {}},
        {"across the wrap, everything, the newest after it", 0, true, kWrap + 20, 2, 1, 1, 2,
         {{6, kWrap + 20}, {0, kWrap + 10}, {8, kWrap + 20}}, kWrap},
        {"across the wrap, what follows `since`", kWrap + 10, true, kWrap + 20, 1, 1, 0, 1,
         {{6, kWrap + 20}, {8, kWrap + 20}}, kWrap},
        {"across the wrap, nothing newer", kWrap + 20, false, kWrap + 20, 0, 0, 0, 0, {}, kWrap},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KVRSharedWorkspaceState record = filledRecord(c.offset);
        KVRSharedWorkspaceState destination;
        // Starts at a value no row expects, so a call that returns false without writing the
        // newest version fails too.
        std::uint32_t newest = 12345;
        EXPECT_EQ(record.copyChangesSince(destination, c.since, newest), c.answer);
        EXPECT_EQ(newest, c.newest);
        EXPECT_EQ(destination.structureStates.size(), c.structures);
        EXPECT_EQ(destination.modelTransforms.size(), c.models);
        EXPECT_EQ(destination.customColors.size(), c.colors);
        EXPECT_EQ(destination.pinChanges.size(), c.pins);
        EXPECT_EQ(destination.changeVersions, c.versions);
        // The single values and the plane states come along in any case.
        EXPECT_EQ(destination.datasetIdentifier, "brain");
        EXPECT_EQ(destination.cameraPose.getTranslation().z, 3);
        EXPECT_EQ(destination.focalDistance, 4);
        EXPECT_EQ(destination.sceneValue, 0.5f);
        EXPECT_EQ(destination.planeStates.size(), 1u);
        EXPECT_EQ(destination.viewWidthMM, 120);
        EXPECT_EQ(destination.viewFlags, 9u);
        EXPECT_EQ(destination.lessonURL.toString(), "https://lesson.example/1");
    }
}

TEST(KVRSharedWorkspaceStateTest, KeepsAnEntryTheDestinationHasAlready) {
    const KVRSharedWorkspaceState record = filledRecord();
    KVRSharedWorkspaceState destination;
    // Version 1 is older than the source's 20, yet the 99 must survive: copying only fills in
    // missing keys and does not compare versions with the destination. A merge differs, and
    // replaces the entry under the same key.
    destination.structureStates[6] = {99, 1};
    std::uint32_t newest = 0;
    ASSERT_TRUE(record.copyChangesSince(destination, 0, newest));
    EXPECT_EQ(destination.structureStates.at(6).first, 99);
    EXPECT_EQ(destination.structureStates.at(5).first, 1);
}

TEST(KVRSharedWorkspaceStateTest, KeepsItsPartsAndVersionsAsTheOperationsSay) {
    struct sCase {
        const char* name;
        std::function<void(KVRSharedWorkspaceState&)> act;
        std::function<void(const KVRSharedWorkspaceState&)> check;
    };
    const sCase cases[] = {
        {"setChangeVersion keeps an identifier's place",
         [](auto& r) {
             // Identifier 0 is already listed, so its 10 becomes 50 in second place; 3 is not, so
             // it goes to the end.
             r.setChangeVersion(0, 50);
             r.setChangeVersion(3, 60);
         },
         [](const auto& r) {
             EXPECT_EQ(r.changeVersions, (Versions{{6, 20}, {0, 50}, {8, 20}, {3, 60}}));
             EXPECT_EQ(r.getChangedStateIds(), (std::vector<std::uint8_t>{6, 0, 8, 3}));
         }},
        {"clear keeps the single values",
         [](auto& r) { r.clear(); },
         [](const auto& r) {
             EXPECT_TRUE(r.changeVersions.empty() && r.planeStates.empty() && r.structureStates.empty() &&
                         r.modelTransforms.empty() && r.customColors.empty() && r.pinChanges.empty());
             EXPECT_EQ(r.datasetIdentifier, "brain");
             EXPECT_EQ(r.cameraPose.getTranslation().x, 1);
             EXPECT_EQ(r.viewFlags, 9u);
             KVRSharedWorkspaceState copy;
             std::uint32_t newest = 0;
             // The answer speaks only of versioned changes: it is false here, although the single
             // values are still copied, as the link shows.
             EXPECT_FALSE(r.copyChangesSince(copy, 0, newest));
             EXPECT_EQ(copy.lessonURL.toString(), "https://lesson.example/1");
         }},
        {"self-assignment changes nothing",
         [](auto& r) {
             // With source and target the same object, an assignment that emptied its lists before
             // copying would leave no pins instead of two.
             auto& self = r;
             r = self;
         },
         [](const auto& r) {
             EXPECT_EQ(r.pinChanges.size(), 2u);
             EXPECT_EQ(r.changeVersions.size(), 3u);
         }},
        {"a copy owns pins of its own",
         [](auto& r) {
             KVRSharedWorkspaceState copy = r;
             copy.pinChanges[0].pin->setLabel("changed");
             // The check sees only the record, so the identifier carries out the label of the
             // copy's pin, which is gone once this step returns.
             r.datasetIdentifier = copy.pinChanges[0].pin->getLabel();
         },
         [](const auto& r) {
             EXPECT_EQ(r.datasetIdentifier, "changed");
             EXPECT_NE(r.pinChanges[0].pin->getLabel(), "changed");
         }},
        {"mergeChanges with no listed part changes nothing",
         [](auto& r) {
             r.changeVersions.clear();
             KVRSharedWorkspaceState other;
             r.mergeChanges(other, 77);
         },
         [](const auto& r) {
             EXPECT_TRUE(r.changeVersions.empty());
             EXPECT_EQ(r.datasetIdentifier, "brain");
             EXPECT_EQ(r.structureStates.size(), 2u);
         }},
        {"mergeChanges takes the listed parts and stamps them",
         [](auto& r) {
             KVRSharedWorkspaceState other;
             other.datasetIdentifier = "heart";
             other.viewFlags = 1;
             // Lists the parts on the receiver. Both get the stamp 77, even 6, for which the
             // source has nothing to give.
             r.changeVersions = {{0, 1}, {6, 1}};
             r.mergeChanges(other, 77);
         },
         [](const auto& r) {
             EXPECT_EQ(r.datasetIdentifier, "heart");
             EXPECT_EQ(r.structureStates.size(), 2u);  // a source without entries takes none away
             EXPECT_EQ(r.viewFlags, 9u);  // not listed
             EXPECT_EQ(r.changeVersions, (Versions{{0, 77}, {6, 77}}));
         }},
        // What a tick takes holds only the newer entries and pin changes:
        // they join the older ones.
        {"mergeChanges adds newer entries and pin changes to the older ones",
         [](auto& r) {
             KVRSharedWorkspaceState other;
             other.structureStates[6] = {7, 30};
             other.structureStates[9] = {1, 30};
             other.customColors[3] = {{5, 6, 7, 8}, 30};
             other.pinChanges.emplace_back(pinNamed("c"), 30, PinChangeAction::Remove);
             r.changeVersions = {{6, 20}, {8, 20}, {10, 10}};
             r.mergeChanges(other, 30);
         },
         [](const auto& r) {
             using Entry = std::pair<std::uint8_t, std::uint32_t>;
             // Key 5 is missing from the source and stays, 6 is replaced, and 9 is added.
             EXPECT_EQ(r.structureStates.at(5), (Entry{1, 10}));
             EXPECT_EQ(r.structureStates.at(6), (Entry{7, 30}));
             EXPECT_EQ(r.structureStates.at(9), (Entry{1, 30}));
             EXPECT_EQ(r.customColors.size(), 2u);
             // Stops this check if the size is wrong, before index 2 is read; the loop still goes
             // on to the next row.
             ASSERT_EQ(r.pinChanges.size(), 3u);
             EXPECT_EQ(r.pinChanges[0].pin->getPinId(), "a");
             EXPECT_EQ(r.pinChanges[2].pin->getPinId(), "c");
             EXPECT_EQ(r.pinChanges[2].action, PinChangeAction::Remove);
         }},
        {"mergeChanges from itself leaves the pin list",
         [](auto& r) { r.mergeChanges(r, 5); },
         [](const auto& r) {
             EXPECT_EQ(r.pinChanges.size(), 2u);
             // The stamp is set as given, not as a maximum: 5 replaces the higher 10 and 20.
             EXPECT_EQ(r.changeVersions, (Versions{{6, 5}, {0, 5}, {8, 5}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KVRSharedWorkspaceState record = filledRecord();
        c.act(record);
        c.check(record);
    }
}

TEST(KVRSharedWorkspaceStateTest, RefusesAnUnknownPartInAMergeAfterTheOnesBefore) {
    KVRSharedWorkspaceState record;
    // The merge has no case for 12. It stands second so that 0 has been handled when the exception
    // comes.
    record.changeVersions = {{0, 1}, {12, 1}};
    KVRSharedWorkspaceState other;
    other.datasetIdentifier = "kidney";
    try {
        record.mergeChanges(other, 9);
        FAIL() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Unhandled case 12");
    }
    // Nothing is rolled back: part 0 keeps its new value and its stamp of 9, so whoever catches
    // the exception holds a partly merged record.
    EXPECT_EQ(record.datasetIdentifier, "kidney");
    EXPECT_EQ(record.changeVersions.front().second, 9u);
}

}  // namespace
}  // namespace zemVolumeApp
