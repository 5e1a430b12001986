/*
 * Drives cThreadedProgressAction, which runs a work function on a thread of its own and passes the
 * resulting Status to a completion on the main thread. Just one action can run at a time, and it
 * finishes only while the main loop is pumped, so each test pumps until its actions are done;
 * otherwise the next start would be refused. Given a title and a window maker, the action also
 * shows a window whose progress follows that of the work.
 */
#include "system/cThreadedProgressAction.h"

#include "system/cThreadedProgress.h"

#include "core/threads/MainThread.h"
#include "core/cExceptionBase.h"

#include "host/process/threads.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using lumivorTesting::kMainLoopGuard;
using lumivorTesting::pumpUntil;
using zemCore::cExceptionBase;
using zemCore::cProgress;
using zemCore::cString;
using zemUtilities::cThreadedProgressAction;
using Status = cThreadedProgressAction::Status;

namespace {

// Runs an action without a window and pumps the main loop until its
// completion has run; the completion's Status, or none when it never came.
std::optional<Status> runToCompletion(cThreadedProgressAction::Work work) {
    std::optional<Status> received;
    bool onMainThread = false;
    cThreadedProgressAction::start(std::move(work), [&](Status status) {
        // Recorded here and checked after the pump, so the check also covers how the completion
        // was delivered.
        onMainThread = zemCore::isMainThread();
        received = std::move(status);
    });
    if (!pumpUntil([&] { return received.has_value(); }))
        return std::nullopt;
    EXPECT_TRUE(onMainThread);
    return received;
}

// Pumps the main loop until the current action has finished, shown by a
// start that is not refused, and then until that start's action has too.
void finishCurrentAction() {
    // Meant for an action whose completion gives no sign. While that action runs, start throws,
    // and the handler below swallows the exception so that the next turn of the pump tries again.
    bool started = false;
    bool finished = false;
    EXPECT_TRUE(pumpUntil([&] {
        try {
            cThreadedProgressAction::start([](auto) { return Status(); }, [&](Status) { finished = true; });
            started = true;
        } catch (const cExceptionBase&) {
        }
        return started;
    }));
    // The probe is an action too, and has to finish before another test can start its own.
    EXPECT_TRUE(pumpUntil([&] { return finished; }));
}

TEST(cThreadedProgressActionTest, CompletionReceivesTheOutcomeOfTheWork) {
    struct sOutcomeCase {
        const char* name;
        cThreadedProgressAction::Work work;
        std::int32_t exitStatus;
        std::optional<int> value;
        const char* message;  // null: any non-empty text
    };
    // Exit status 1 is success and 2 is failure. An exception leaving the work becomes status 2
    // with the exception's text as the message and no value, and an empty work function fails in
    // the same way with a text of the action's own.
    const sOutcomeCase cases[] = {
        {"Success", [](auto) { return Status{1, 42, cString("Loaded")}; }, 1, 42, "Loaded"},
        {"FailureReturned", [](auto) { return Status{2, {}, cString("Disk full")}; }, 2, std::nullopt, "Disk full"},
        {"CoreException", [](auto) -> Status { throw cExceptionBase(cString("Broken input")); }, 2, std::nullopt,
         "Broken input"},
        {"StandardException", [](auto) -> Status { throw std::runtime_error("Out of range"); }, 2, std::nullopt,
         "Out of range"},
        {"NoWork", nullptr, 2, std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Status> status = runToCompletion(c.work);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(status->exitStatus, c.exitStatus);
        // The cast throws when the value has another type, so the type is checked along with the
        // number.
        if (c.value)
            EXPECT_EQ(std::any_cast<int>(status->value), *c.value);
        else
            EXPECT_FALSE(status->value.has_value());
        if (c.message)
            EXPECT_EQ(status->message.toStdString(), c.message);
        else
            EXPECT_FALSE(status->message.isEmpty());
    }
}

TEST(cThreadedProgressActionTest, WorkRunsUnnamedOffTheMainThreadWithAFreshProgress) {
    // The initial values are ones the checks below reject, so work that never ran cannot pass. The
    // work's thread writes them, and the test reads them after the completion has arrived.
    std::string threadName = "unset";
    bool onMainThread = true;
    std::string text = "unset";
    std::int32_t weight = 0;
    float fraction = -1;
    const auto status = runToCompletion([&](std::shared_ptr<cProgress> progress) {
        threadName = host::threadName(host::currentThreadId());
        onMainThread = zemCore::isMainThread();
        text = progress->text().toStdString();
        weight = progress->weight();
        fraction = progress->progress();
        return Status();
    });
    ASSERT_TRUE(status.has_value());
    // A default Status counts as success.
    EXPECT_EQ(status->exitStatus, 1);
    // An action started without a title leaves its thread unnamed.
    EXPECT_EQ(threadName, "");
    EXPECT_FALSE(onMainThread);
    EXPECT_EQ(text, "");
    EXPECT_EQ(weight, 1);
    EXPECT_EQ(fraction, 0.0f);
}

TEST(cThreadedProgressActionTest, SecondStartIsRefusedUntilTheFirstHasFinished) {
    // Holds the first action's work until the test lets it go, so the refusal below does not
    // depend on timing. The shared future can be copied along with the lambda that captures it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::optional<Status> first;
    cThreadedProgressAction::start(
        [released](auto) {
            // Bounded, so the work ends even if the promise is never fulfilled.
            released.wait_for(kMainLoopGuard);
            return Status{1, std::string("first"), cString()};
        },
        [&](Status status) { first = std::move(status); });
    EXPECT_TRUE(cThreadedProgressAction::isRunning());

    bool secondRan = false;
    try {
        cThreadedProgressAction::start([&](auto) {
            // Set by the work and the completion alike, and checked only after the first action
            // has finished, so a refused action that ran late would show too.
            secondRan = true;
            return Status();
        }, [&](Status) { secondRan = true; });
        ADD_FAILURE() << "a second action started";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "Threaded Progress Action already running");
    }

    // Released only after the refusal has been checked; until then the first action must still be
    // running.
    release.set_value();
    ASSERT_TRUE(pumpUntil([&] { return first.has_value(); }));
    EXPECT_EQ(std::any_cast<std::string>(first->value), "first");
    EXPECT_FALSE(secondRan);
    EXPECT_FALSE(cThreadedProgressAction::isRunning());

    // The refused start left nothing behind that would block a later one.
    const auto third = runToCompletion([](auto) { return Status{1, std::string("third"), cString()}; });
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(std::any_cast<std::string>(third->value), "third");
}

TEST(cThreadedProgressActionTest, CompletionMayStartTheNextAction) {
    std::vector<std::string> journal;
    bool nextFinished = false;
    cThreadedProgressAction::start(
        [](auto) { return Status(); },
        // Its captures must outlive the start inside it, which releases the
        // finished action.
        [&journal, &nextFinished, note = std::string("first completed, the next one started")](Status) {
            // Accepted only because the finished action no longer counts as running when its
            // completion is called.
            cThreadedProgressAction::start([](auto) { return Status(); }, [&](Status) { nextFinished = true; });
            // Reads the captured string after the inner start, which is the moment at which a
            // completion destroyed together with its action would no longer have it.
            journal.push_back(note);
        });
    ASSERT_TRUE(pumpUntil([&] { return nextFinished; }));
    EXPECT_EQ(journal, std::vector<std::string>{"first completed, the next one started"});
}

TEST(cThreadedProgressActionTest, EmptyCompletionJustFinishes) {
    bool worked = false;
    cThreadedProgressAction::start(
        [&](auto) {
            worked = true;
            return Status();
        },
        nullptr);
    // There is no completion to wait for, so the end of the action is recognised by the next start
    // being accepted.
    finishCurrentAction();
    EXPECT_TRUE(worked);
}

// The window the user-interface layer would make: notes when it is shown
// and closed, and what its progress shows then.
class cRecordingWindow : public cThreadedProgressAction::cProgressWindow {
public:
    cRecordingWindow(std::vector<std::string>& journal, std::shared_ptr<zemUI::cThreadedProgress> progress)
        : mJournal(journal), mProgress(std::move(progress)) {}

    void setDisplayable(bool displayable) override {
        // The progress is read at the moment of the call, so the entry shows how far the window
        // had followed the work. std::to_string writes six decimals, hence "0.500000".
        mJournal.push_back((displayable ? "shown at " : "closed at ") + std::to_string(mProgress->progress()));
    }

private:
    std::vector<std::string>& mJournal;
    std::shared_ptr<zemUI::cThreadedProgress> mProgress;
};

TEST(cThreadedProgressActionTest, WindowShowsTheWorkFromBeforeItStartsUntilItsCompletion) {
    std::vector<std::string> journal;  // main thread only
    // Guards the thread name and the progress pointer, which the work's thread writes and the test
    // reads.
    std::mutex workLock;
    std::string workThreadName;
    std::shared_ptr<cProgress> workProgress;
    std::shared_ptr<cProgress> windowSource;
    bool completed = false;
    // A wake left by an earlier test's records would run this completion
    // ahead of the progress change posted before it: records run together.
    lumivorTesting::handlePendingMessages();
    cThreadedProgressAction::start(
        [&](std::shared_ptr<cProgress> progress) {
            std::lock_guard held(workLock);
            workThreadName = host::threadName(host::currentThreadId());
            workProgress = progress;
            // Changed on the work's thread; the window's progress takes over the value later, on
            // the main thread.
            progress->setProgress(0.5f);
            return Status();
        },
        cString("Loading atlas"),
        [&](const cString& title, std::shared_ptr<zemUI::cThreadedProgress> progress) {
            journal.push_back("made " + title.toStdString());
            // Kept so that the test can show that the window's progress follows the very object
            // given to the work.
            windowSource = progress->source();
            return std::make_shared<cRecordingWindow>(journal, progress);
        },
        [&](Status) {
            journal.push_back("completed");
            completed = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    // The window's progress follows the work on the main thread: the change
    // was posted before the thread's completion.
    EXPECT_EQ(journal, (std::vector<std::string>{"made Loading atlas", "shown at 0.000000", "closed at 0.500000",
                                                 "completed"}));
    std::lock_guard held(workLock);
    EXPECT_EQ(workThreadName, "Loading atlas");
    EXPECT_EQ(windowSource, workProgress);
}

TEST(cThreadedProgressActionTest, TitledActionWithoutAWindowMakerHasNoWindow) {
    std::string threadName;
    bool completed = false;
    // The title still names the thread when there is no window maker, and the work and its
    // completion run as usual.
    cThreadedProgressAction::start(
        [&](auto) {
            threadName = host::threadName(host::currentThreadId());
            return Status();
        },
        cString("Indexing"), nullptr, [&](Status) { completed = true; });
    ASSERT_TRUE(pumpUntil([&] { return completed; }));
    EXPECT_EQ(threadName, "Indexing");
}

}  // namespace
