/*
 * Enters, switches and leaves classrooms through the manager, with servers on loopback at the
 * other end. An operation begun by selectServer or disconnect runs on a worker and its outcome is
 * delivered on the main thread, so a test pumps until the expected state change has been told and
 * only then looks at the servers. One operation runs at a time, which is why isOperationRunning
 * has to turn false before the next one starts. The last test follows a file shared by another
 * participant to the current server's transfer listeners.
 */
#include "app/classroom/tests/ClassroomManagerTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LumivorTest::classroom_manager {
namespace {

class cClassroomManagerTest : public cClassroomsOnLoopback {};

TEST_F(cClassroomManagerTest, EnteringGoesThroughConnectingToConnectedAndExitingDisconnects) {
    errors.clear();
    classrooms->selectServer(first);
    EXPECT_EQ(classrooms->getPendingServer(), first);
    // The connect holds the worker until its completion reaches the main
    // thread: a second operation meanwhile is refused and changes nothing.
    try {
        classrooms->selectServer(second);
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(std::string(failure.message.utf8()), "Previous operation still in progress.");
    }
    EXPECT_EQ(classrooms->getPendingServer(), first);
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 1", State::Connected); }));
    const auto seen = changes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].state, State::Connecting);
    EXPECT_TRUE(seen[0].onMainThread);
    EXPECT_EQ(seen[1].state, State::Connected);
    EXPECT_EQ(seen[1].text, "");
    EXPECT_EQ(classrooms->getCurrentServer(), first);
    EXPECT_EQ(classrooms->getPendingServer(), nullptr);
    // The classroom's server and this participant.
    EXPECT_EQ(first->getParticipantCount(), 2u);
    EXPECT_EQ(classroomReports(), std::vector<std::string>{"0 Connected to classroom: Anatomy 1 (127.0.0.1)"});
    // Connected can be told while the operation still counts as running. Without this wait the
    // disconnect further down could meet the same refusal as the second selectServer above.
    ASSERT_TRUE(pumpUntil([&] { return !classrooms->isOperationRunning(); }));

    // The current server follows the classroom's participants.
    std::vector<unsigned> counts;
    // Added after the connection stands, so the rise to 2 is not recorded and the list starts with
    // the next participant.
    first->participantCountChanged.addListener(1, [&](unsigned count) { counts.push_back(count); });
    joinRaw();
    ASSERT_TRUE(pumpUntil([&] { return first->getParticipantCount() == 3; }));
    mRaw.reset();
    ASSERT_TRUE(pumpUntil([&] { return first->getParticipantCount() == 2 && firstDepartures == 1; }));
    // Selecting the current server again does nothing.
    classrooms->selectServer(first);
    classrooms->selectServer(nullptr);
    EXPECT_FALSE(classrooms->isOperationRunning());

    errors.clear();
    classrooms->disconnect();
    // Two departures by now: the raw participant's, awaited above, and this client's own.
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 1", State::Disconnected) && firstDepartures == 2; }));
    EXPECT_EQ(classrooms->getCurrentServer(), nullptr);
    EXPECT_EQ(first->getParticipantCount(), 0u);
    // 3 when the raw participant joins, 2 when it leaves, then straight to 0 on disconnecting,
    // although the classroom's server itself still runs: the count is what this client sees, not
    // what is there.
    EXPECT_EQ(counts, (std::vector<unsigned>{3, 2, 0}));
    EXPECT_EQ(classroomReports(), std::vector<std::string>{"0 Disconnected from classroom: Anatomy 1 (127.0.0.1)"});
    ASSERT_TRUE(pumpUntil([&] { return !classrooms->isOperationRunning(); }));
    // Nothing to disconnect from now.
    classrooms->disconnect();
    EXPECT_FALSE(classrooms->isOperationRunning());
}

// The client's connect ends the current connection first: the server being
// entered stays pending through that and becomes the current one.
TEST_F(cClassroomManagerTest, EnteringASecondClassroomLeavesTheFirstAndKeepsTheSecond) {
    enter(first);
    classrooms->selectServer(second);
    ASSERT_TRUE(pumpUntil([&] { return told("Anatomy 2", State::Connected); }));
    std::vector<std::string> sequence;
    for (const auto& change : changes()) sequence.push_back(change.server + " " + std::to_string(static_cast<int>(change.state)));
    // The changes made by enter are still in the list, so it opens with the first classroom's
    // Connecting (0) and Connected (1). The second is already Connecting when the first becomes
    // Disconnected (2), and its Connected comes last.
    EXPECT_EQ(sequence, (std::vector<std::string>{"Anatomy 1 0", "Anatomy 1 1", "Anatomy 2 0", "Anatomy 1 2",
                                                  "Anatomy 2 1"}));
    EXPECT_EQ(classrooms->getCurrentServer(), second);
    EXPECT_EQ(first->getParticipantCount(), 0u);
    EXPECT_EQ(second->getParticipantCount(), 2u);
}

TEST_F(cClassroomManagerTest, AWrongPasswordFailsWithTheClientsTextAndNamesTheServer) {
    errors.clear();
    classrooms->selectServer(wrong);
    ASSERT_TRUE(pumpUntil([&] { return told("Wrong", State::Failed); }));
    const auto failed = changes().back();
    EXPECT_EQ(failed.text, std::string(client->getLastErrorText().utf8()));
    // Two empty texts would also pass the comparison above, so the text must have content as well.
    EXPECT_FALSE(failed.text.empty());
    EXPECT_EQ(classrooms->getPendingServer(), nullptr);
    EXPECT_EQ(classrooms->getCurrentServer(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !classrooms->isOperationRunning(); }));
    EXPECT_EQ(classroomReports(), std::vector<std::string>{"2 suppressed Error connecting to classroom: Wrong (127.0.0.1)"});
}

// "self" with port 0 makes the client start a local server, which throws.
TEST_F(cClassroomManagerTest, TheWorkersExceptionIsRaisedOnTheMainThreadAfterItsRelease) {
    classrooms->selectServer(classrooms->createServer(cString(u"self"), 0, cString(), cString()));
    try {
        // The exception leaves through the pumping, not through selectServer, which has already
        // returned. A pump that ends normally therefore means that the worker's exception was
        // lost.
        pumpUntil([&] { return !classrooms->isOperationRunning(); });
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_EQ(std::string(failure.message.utf8()), "Port must not be 0");
    }
    EXPECT_FALSE(classrooms->isOperationRunning());
    // A worker still held by the failed operation would refuse this one, so entering a classroom
    // shows that the manager is usable again.
    enter(first);
}

TEST_F(cClassroomManagerTest, ASharedFileReachesTheCurrentServerOnTheMainThread) {
    enter(first);
    joinRaw();
    std::vector<std::pair<unsigned, bool>> transfers;
    first->transferChanged.addListener(1, [&](unsigned value) { transfers.emplace_back(value, zemCore::isMainThread()); });
    const std::vector<unsigned char> file(3000, 7);
    ASSERT_TRUE(mRaw->startUpload(1, file, 1024));
    ASSERT_TRUE(pumpUntil([&] { return !transfers.empty(); }));
    // The upload comes from the raw participant, yet the listener of this client's server is
    // called on the main thread, first with the value 0.
    EXPECT_EQ(transfers[0], std::make_pair(0u, true));
    EXPECT_EQ(first->getSharedFileSize(), 3000u);

    // While a transfer runs, an available file changes nothing.
    const auto desktop = std::dynamic_pointer_cast<Lumivor::cClassroomServerDesktop>(first);
    ASSERT_NE(desktop, nullptr);
    desktop->beginTransfer(nullptr);
    EXPECT_EQ(first->getTransferState(), 2);
    EXPECT_EQ(transfers.back().first, 6u);
    // Taken after beginTransfer has told its 6, so that one more call shows up even if it repeats
    // a value.
    const std::size_t before = transfers.size();
    first->sharedFileStatusChanged(cClassroomServer::SharedFileStatus::Available, 1.0f);
    EXPECT_EQ(transfers.size(), before);
}

}  // namespace
}  // namespace LumivorTest::classroom_manager
