/*
 * Drives the application object along two paths: the exit query, whose listeners decide whether
 * the application may end, and application events, which wait while a startup task is pending and
 * otherwise go straight to the handler. A recording subclass keeps the handled events so that
 * their order can be compared. Tests with a task pump the main loop, since completion is noticed
 * there.
 */
#include "ui/cUIApplication.h"

#include "core/threads/cRunnable.h"
#include "core/threads/cThread.h"
#include "testing/MainLoopTestSupport.h"
#include "testing/StringTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace zemUI;
using zemCore::cString;

// Records what reaches the product's handler.
class cRecordingUIApplication : public cUIApplication {
public:
    void handleApplicationEvent(const cApplicationEvent& event) override { handled.push_back(event); }

    // Reduces the record to its types, so one comparison catches missing, extra and swapped
    // events.
    std::vector<int> handledTypes() const {
        std::vector<int> types;
        for (const auto& event : handled)
            types.push_back(event.type);
        return types;
    }

    std::vector<cApplicationEvent> handled;
};

// Returns the task unstarted, so a test can post events before it runs. The runnable only sets an
// exit status, which leaves the completion as the one thing to observe.
std::shared_ptr<zemCore::cThread> makeTask(bool completeOnMainThread) {
    auto runnable = std::make_shared<zemCore::cConcreteRunnable>([](std::shared_ptr<zemCore::cRunnable> self) {
        self->setExitStatus(1);
    });
    return std::make_shared<zemCore::cThread>(runnable, completeOnMainThread, cString("startup"));
}

TEST(cUIApplicationTest, ExitQueryAnswersDecide) {
    struct sCase {
        std::optional<int> answer;  // none: no listener
        bool allowed;
    };
    // Of the answers tried only 1 and 2 refuse; 0, 3, a negative number and having no listener at
    // all permit the exit.
    const sCase cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, false}, {3, true}, {-5, true}};
    for (const auto& c : cases) {
        // Stands for the case without a listener in the trace; no tested answer has this value.
        SCOPED_TRACE(c.answer ? *c.answer : -1000);
        cRecordingUIApplication application;
        int queries = 0;
        if (c.answer)
            application.exitQuery.addListener(1, [&](int& answer) {
                ++queries;
                answer = *c.answer;
            });
        EXPECT_EQ(application.mayExit(), c.allowed);
        // A yes is remembered without asking again; a no asks every time.
        EXPECT_EQ(application.mayExit(), c.allowed);
        if (c.answer) {
            EXPECT_EQ(queries, c.allowed ? 1 : 2);
        }
    }
}

TEST(cUIApplicationTest, LastListenerToAnswerWins) {
    cRecordingUIApplication application;
    // Both listeners write to the same answer in the order they were added: 2 is overwritten by 3,
    // which permits. Below, 3 is overwritten by 1, which refuses.
    application.exitQuery.addListener(1, [](int& answer) { answer = 2; });
    application.exitQuery.addListener(2, [](int& answer) { answer = 3; });
    EXPECT_TRUE(application.mayExit());

    // Needs a new application, because the first one has already remembered its yes.
    cRecordingUIApplication refusing;
    refusing.exitQuery.addListener(1, [](int& answer) { answer = 3; });
    refusing.exitQuery.addListener(2, [](int& answer) { answer = 1; });
    EXPECT_FALSE(refusing.mayExit());
}

TEST(cUIApplicationTest, RequestExitFiresOnceAndOnlyWhenAllowed) {
    cRecordingUIApplication application;
    int answer = 2;
    int requested = 0;
    // Reads the variable at each query, so the test can change the reply without replacing the
    // listener.
    application.exitQuery.addListener(1, [&](int& proposed) { proposed = answer; });
    application.exitRequested.addListener(1, [&] { ++requested; });
    EXPECT_FALSE(application.requestExit());
    EXPECT_EQ(requested, 0);
    answer = 0;
    // The earlier refusal was not remembered, so this request asks again and gets 0.
    EXPECT_TRUE(application.requestExit());
    // False although exiting is allowed: true is returned only to the request that sets the exit
    // off.
    EXPECT_FALSE(application.requestExit());
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(application.exitStatus(), 1);
}

TEST(cUIApplicationTest, EventsWithoutATaskAreHandledAtOnce) {
    cRecordingUIApplication application;
    application.postApplicationEvent(cApplicationEvent(1, {cString("-url"), cString("x-kvr://a")}));
    application.postApplicationEvent(cApplicationEvent(0));
    // An ASSERT, so that the next line does not index into an empty record.
    ASSERT_EQ(application.handledTypes(), (std::vector<int>{1, 0}));
    EXPECT_EQ(application.handled[0].arguments, (std::vector<cString>{cString("-url"), cString("x-kvr://a")}));
}

// The task's completion reaches the main thread as a worker record or, for a
// task that completes on its own thread, through the thread boundary.
class cStartupTaskTest : public testing::TestWithParam<bool> {};

TEST_P(cStartupTaskTest, EventsWaitForTheTaskAndTheLaunchEventComesLast) {
    cRecordingUIApplication application;
    const auto task = makeTask(GetParam());
    application.setStartupTask(task);
    application.setStartupTask(task);  // the same task again changes nothing
    // The two events of type 1 carry different arguments, so a swap between them would be seen as
    // well.
    application.postApplicationEvent(cApplicationEvent(1, {cString("first")}));
    application.postApplicationEvent(cApplicationEvent(7));
    application.postApplicationEvent(cApplicationEvent(1, {cString("second")}));
    EXPECT_TRUE(application.handled.empty());

    task->start();
    // Three events were posted; the fourth, of type 0, comes from the application itself once the
    // task completes.
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return application.handled.size() >= 4; }));
    // The wait stops at four events. Handling what is still pending lets a surplus fifth one show
    // up before the exact comparison.
    lumivorTesting::handlePendingMessages();
    ASSERT_EQ(application.handledTypes(), (std::vector<int>{1, 7, 1, 0}));
    EXPECT_EQ(application.handled[0].arguments, std::vector<cString>{cString("first")});
    EXPECT_EQ(application.handled[2].arguments, std::vector<cString>{cString("second")});

    // With the task done, an event is handled within the post itself, without pumping and without
    // a second launch event.
    application.postApplicationEvent(cApplicationEvent(1));
    EXPECT_EQ(application.handledTypes(), (std::vector<int>{1, 7, 1, 0, 1}));
    task->join();
}

// Runs the test once for each completion thread; the generator turns the flag into a readable test
// name.
INSTANTIATE_TEST_SUITE_P(CompletionThread, cStartupTaskTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Main" : "Worker"; });

TEST(cUIApplicationTest, ReplacedTaskHandsItsEventsToTheNextAndIsNoLongerHeard) {
    cRecordingUIApplication application;
    const auto first = makeTask(true);
    const auto second = makeTask(true);
    application.setStartupTask(first);
    application.postApplicationEvent(cApplicationEvent(5));
    application.setStartupTask(second);  // the waiting event waits again for the new task
    EXPECT_TRUE(application.handled.empty());

    first->start();
    // Joined before pumping, so the replaced task's run is over when the messages are handled. Its
    // completion must neither release event 5 nor add a launch event.
    first->join();
    lumivorTesting::handlePendingMessages();
    EXPECT_TRUE(application.handled.empty());

    second->start();
    ASSERT_TRUE(lumivorTesting::pumpUntil([&] { return application.handled.size() >= 2; }));
    // Event 5 was posted under the first task and released by the second. Two tasks ran, but only
    // one launch event follows.
    EXPECT_EQ(application.handledTypes(), (std::vector<int>{5, 0}));

    // This task is never started, so only clearing it can release event 6, and no further launch
    // event comes with it.
    application.setStartupTask(makeTask(true));
    application.postApplicationEvent(cApplicationEvent(6));
    application.setStartupTask(nullptr);  // clearing the task hands the waiting events over at once
    EXPECT_EQ(application.handledTypes(), (std::vector<int>{5, 0, 6}));
    second->join();
}

// The launch event has the native application set the updater up before
// the product hears of it; a check goes there only while updates are enabled.
TEST(cUIApplicationTest, TheLaunchEventSetsTheUpdaterUpAndChecksNeedUpdatesEnabled) {
    // The native application is shared with other tests, so its counters are read first and only
    // the differences are checked.
    auto& native = lumivorTesting::testNativeApplication();
    const int setUps = native.updaterSetUps;
    const int checks = native.updateChecks;
    cRecordingUIApplication application;
    // An event of type 1 is handled at once but leaves the updater alone; only type 0 sets it up.
    application.postApplicationEvent(cApplicationEvent(1, {cString("lumivor"), cString("-url")}));
    EXPECT_EQ(native.updaterSetUps, setUps);
    application.postApplicationEvent(cApplicationEvent(0));
    EXPECT_EQ(native.updaterSetUps, setUps + 1);
    EXPECT_EQ(application.handledTypes(), (std::vector<int>{1, 0}));

    application.checkForUpdatesWithUI();
    EXPECT_EQ(native.updateChecks, checks + 1);
    // While updates are disabled the check ends before the native application, so its count stays
    // where the first check left it.
    application.setUpdaterEnabled(false);
    application.checkForUpdatesWithUI();
    EXPECT_EQ(native.updateChecks, checks + 1);
}

}  // namespace
