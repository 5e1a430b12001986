#include "core/cNativeApplication.h"

#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/threads/cThread.h"
#include "core/threads/cThreadBoundary.h"
#include "core/threads/cThreadBoundaryCallEventProducer.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

using zemCore::cApplication;
using zemCore::cConcreteRunnable;
using zemCore::cExceptionBase;
using zemCore::cNativeApplication;
using zemCore::cNativeApplicationBase;
using zemCore::cRunnable;
using zemCore::cString;
using zemCore::cThread;
using zemCore::cThreadBoundary;
using zemCore::cThreadBoundaryCallEvent;
using namespace lumivorTesting;

namespace {

// Takes what a loop that ended early left in the main thread's queue.
void discardWaitingMessages() {
    host::MSG message;
    while (host::peekMessage(message, host::PM_REMOVE)) {
    }
}

TEST(cNativeApplicationTest, LoopEndsWithTheQuitCode) {
    host::postQuitMessage(5);
    EXPECT_EQ(runGuardedMessageLoop(), 5);
}

TEST(cNativeApplicationTest, StoredExceptionEndsTheLoopAndIsReported) {
    cReportRecorder recorder;
    cApplication::setLastException(cExceptionBase(cString("window procedure failed")));
    // The first stored exception of the process is the one announced.
    const auto stored = cApplication::getLastException();
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(testNativeApplication().postMainThreadMessage(zemCore::lastExceptionMessage));
    EXPECT_EQ(runGuardedMessageLoop(), 2);
    discardWaitingMessages();
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0]->severity(), 3);
    EXPECT_EQ(recorder.reports[0]->message(), stored->message);
}

TEST(cNativeApplicationTest, UnheardThreadFailureEndsTheLoopAndIsReported) {
    cReportRecorder recorder;
    auto runnable = std::make_shared<cConcreteRunnable>(
        [](std::shared_ptr<cRunnable>) { throw std::runtime_error("worker out of memory"); });
    cThread thread(runnable, true, "unheard");
    thread.start();
    EXPECT_EQ(runGuardedMessageLoop(), 2);
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0]->message(), "worker out of memory");
}

TEST(cNativeApplicationTest, ForeignExceptionOfABoundaryCallEndsTheLoopAndIsReported) {
    cReportRecorder recorder;
    cThreadBoundary boundary;
    cWorkerThread worker([&] { boundary.send([] { throw "Duplicate identifier not allowed"; }); });
    EXPECT_EQ(runGuardedMessageLoop(), 2);
    EXPECT_TRUE(pumpUntil([&] { return worker.done(); }));
    ASSERT_EQ(recorder.reports.size(), 1u);
    EXPECT_EQ(recorder.reports[0]->message(), "Duplicate identifier not allowed");
}

TEST(cNativeApplicationTest, EventWaitingForAGoneWindowIsReleased) {
    auto event = std::make_shared<cThreadBoundaryCallEvent>();
    const std::weak_ptr<cThreadBoundaryCallEvent> watched = event;
    {
        cNativeApplication second({});
        second.postEvent(std::move(event), false);
        EXPECT_FALSE(watched.expired());
    }
    EXPECT_TRUE(watched.expired());
}

TEST(cNativeApplicationTest, PostingWithoutAWindowThrows) {
    // A window lives as long as the thread that made it.
    std::unique_ptr<cNativeApplication> orphaned;
    {
        cWorkerThread maker([&] { orphaned = std::make_unique<cNativeApplication>(std::vector<cString>{}); });
    }
    ASSERT_NE(orphaned, nullptr);
    EXPECT_THROW(orphaned->postEvent(std::make_shared<cThreadBoundaryCallEvent>(), false), cExceptionBase);
    EXPECT_THROW(orphaned->postEvent(std::make_shared<cThreadBoundaryCallEvent>(), true), cExceptionBase);
}

TEST(cNativeApplicationTest, RunIsTheApplicationsRun) {
    EXPECT_EQ(testNativeApplication().run(), 1);
}

}  // namespace
