/*
 * Tests a progress that repeats the changes of a source progress on the main thread. A worker's
 * changes wait until the main loop runs, while changes made on the main thread arrive within the
 * call that makes them. The tests write the copy's events as text into a journal and compare it
 * with what was done to the source. The two tests of the completion delay put a stepped clock in
 * place of the message clock, so the worker's pause ends only when the test moves the time on. The
 * last one replaces and removes the source.
 */
#include "system/cThreadedProgress.h"

#include "system/cConcreteProgress.h"

#include "core/threads/MainThread.h"
#include "core/threads/cThreadBoundary.h"

#include "TimerTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include "host/window/messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using lumivorTesting::pumpUntil;
using zemCore::cString;
using zemUI::cThreadedProgress;
using zemUtilities::cConcreteProgress;

namespace {

// Every event of a progress as text, with a mark when it did not come on the
// main thread.
void journalOf(zemCore::cProgress& progress, std::vector<std::string>& journal) {
    // Each listener gets its own copy of this lambda, but all of them write to the one journal by
    // reference, so the journal must still exist whenever an event arrives.
    const auto note = [&journal](std::string entry) {
        journal.push_back(zemCore::isMainThread() ? entry : entry + " (off the main thread)");
    };
    // std::to_string writes a float with six decimals, so 0.25 is journalled as "progress
    // 0.250000".
    progress.progressEvent.addListener(1, [note](float value) { note("progress " + std::to_string(value)); });
    progress.textEvent.addListener(1, [note](const cString& text) { note("text " + text.toStdString()); });
    progress.runningEvent.addListener(1, [note](bool value) { note(value ? "running" : "stopped"); });
    progress.cancellableEvent.addListener(1, [note](bool value) { note(value ? "cancellable" : "fixed"); });
    progress.cancelledEvent.addListener(1, [note](bool value) { note(value ? "cancelled" : "resumed"); });
}

// What a worker does to its progress, in order.
void work(cConcreteProgress& progress) {
    // Each of the seven calls changes a value, so each raises one event. The fractions 0.25 and
    // 0.5 are exact in binary, which lets the tests compare them with plain equality.
    progress.setRunning(true);
    progress.setCancellable(true);
    progress.setProgress(0.25f);
    progress.setText(cString("Loading"));
    progress.setProgress(0.5f);
    progress.cancel();
    progress.setRunning(false);
}

// One entry for each call in work(), in the same order; a step added or moved there has to be
// added or moved here. The entries carry no thread mark, so an event off the main thread fails the
// comparison too.
const std::vector<std::string> workEvents = {"running",          "cancellable",  "progress 0.250000",
                                             "text Loading",     "progress 0.500000", "cancelled",
                                             "stopped"};

TEST(cThreadedProgressTest, RepeatsAWorkersChangesOnTheMainThreadInOrder) {
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    cThreadedProgress progress(source);
    EXPECT_EQ(progress.source(), source);
    std::vector<std::string> journal;
    journalOf(progress, journal);
    // The worker is joined before the main loop is pumped, so all seven changes are made while
    // nothing can be delivered, and the journal is never touched by two threads at once.
    std::thread worker([&] { work(*source); });
    worker.join();
    EXPECT_TRUE(journal.empty()) << "nothing arrives before the main loop runs";
    ASSERT_TRUE(pumpUntil([&] { return journal.size() >= workEvents.size(); }));
    EXPECT_EQ(journal, workEvents);
    // The copy's own getters must agree with the events it raised. Cancelling leaves the
    // cancellable flag set, so both are true at the end.
    EXPECT_EQ(progress.progress(), 0.5f);
    EXPECT_EQ(progress.text(), "Loading");
    EXPECT_FALSE(progress.isRunning());
    EXPECT_TRUE(progress.isCancellable());
    EXPECT_TRUE(progress.isCancelled());
}

TEST(cThreadedProgressTest, ChangesOnTheMainThreadArriveAtOnce) {
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    cThreadedProgress progress(source);
    std::vector<std::string> journal;
    journalOf(progress, journal);
    // The same seven steps, but no loop is pumped before the comparison: the events must have been
    // raised inside the calls themselves.
    work(*source);
    EXPECT_EQ(journal, workEvents);
}

TEST(cThreadedProgressTest, MainThreadListenerMayChangeTheSourceAgain) {
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    cThreadedProgress progress(source);
    std::vector<std::string> journal;
    journalOf(progress, journal);
    // A view that labels the finished work through the work's own progress.
    progress.progressEvent.addListener(2, [&](float value) {
        // This runs while the change to 1.0 is still being delivered, so the text change is nested
        // in it. The journal's listener has to hear the 1.0 before this one sets the text, or the
        // two entries would swap. Setting a text raises no progress event, so the listener does
        // not call itself.
        if (value >= 1.0f)
            source->setText(cString("Done"));
    });
    source->setProgress(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"progress 1.000000", "text Done"}));
}

TEST(cThreadedProgressTest, ChangesAfterItIsGoneReachNobody) {
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    std::vector<std::string> journal;
    auto progress = std::make_unique<cThreadedProgress>(source);
    journalOf(*progress, journal);
    zemCore::cThreadBoundary marker;
    std::atomic<bool> marked = false;
    // Joined before the copy is destroyed, so this change is made while the copy still follows the
    // source.
    std::thread before([&] { source->setProgress(0.1f); });
    before.join();
    // One change waits in the queue for a progress that goes.
    progress.reset();
    // The marker is posted after both late changes. An empty journal alone could mean that nothing
    // has been handled yet; the flag shows that the loop did run.
    std::thread after([&] {
        source->setProgress(0.2f);
        source->setText(cString("late"));
        marker.post([&] { marked = true; });
    });
    after.join();
    ASSERT_TRUE(pumpUntil([&] { return marked.load(); }));
    EXPECT_TRUE(journal.empty());
}

}  // namespace

namespace {

TEST(cThreadedProgressTest, WorkerPausesAfterItsFinalReportOnly) {
    // An hour, so that a pause measured on anything but the message clock
    // fails the wait below instead of passing by chance.
    constexpr auto delay = std::chrono::hours(1);
    auto clock = std::make_shared<zemSystemTest::cSteppedClock>();
    host::setMessageClock(clock);
    // The count of watches before the worker starts. Any rise above it tells the test that the
    // worker has begun to wait on the clock.
    const std::uint64_t watchesBefore = clock->watches();
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    cThreadedProgress progress(source);
    progress.setCompletionDelay(static_cast<int>(std::chrono::milliseconds(delay).count()));
    EXPECT_EQ(progress.completionDelay(), 3'600'000);
    std::vector<std::string> journal;
    // The worker holds its own shares of the flag and the source. The listener reads the flag when
    // a copy is made, so the journal tells whether the worker had already gone on by then.
    auto workerGoesOn = std::make_shared<std::atomic<bool>>(false);
    progress.progressEvent.addListener(1, [&](float value) {
        journal.push_back("copy " + std::to_string(value) + (*workerGoesOn ? " after" : " while") +
                          " the worker pauses");
    });
    {
        lumivorTesting::cWorkerThread worker([source, workerGoesOn] {
            source->setProgress(0.5f);
            source->setProgress(1.0f);
            *workerGoesOn = true;
        });
        // The half-way report does not pause: the final copy arrives with the
        // clock standing still.
        const bool bothCopied = pumpUntil([&] { return journal.size() == 2; });
        EXPECT_TRUE(bothCopied);
        EXPECT_EQ(journal, (std::vector<std::string>{"copy 0.500000 while the worker pauses",
                                                     "copy 1.000000 while the worker pauses"}));
        // The pause has begun, and its deadline is set, once it watches the clock.
        const bool paused = bothCopied && lumivorTesting::waitUntil([&] { return clock->watches() > watchesBefore; });
        EXPECT_TRUE(paused);
        // The time is moved by 3,599,999 ms first, and the worker must still be waiting. The
        // single millisecond after it completes the 3,600,000 and lets the worker go on.
        if (paused) {
            clock->advanceSeen(delay - std::chrono::milliseconds(1));
            EXPECT_FALSE(*workerGoesOn) << "a millisecond short of the delay";
        }
        clock->advance(std::chrono::milliseconds(1));
        EXPECT_TRUE(lumivorTesting::waitUntil([&] { return workerGoesOn->load(); }));
    }
    // On the main thread the copy is made at once and nothing pauses.
    source->setProgress(0.25f);
    // The flag was set when the worker went on, so this entry ends in "after". No loop is pumped
    // between the change and the check.
    EXPECT_EQ(journal.back(), "copy 0.250000 after the worker pauses");
    // Takes the stepped clock out again, so that later tests do not run on a time that stands
    // still.
    host::setMessageClock(nullptr);
}

TEST(cThreadedProgressTest, WorkerPausesOnceThoughItReportsItsEndAgain) {
    // The start-up's dataset finishes the start's progress, and the start
    // reports 1 again and a new text after it: one pause, not one each.
    constexpr auto delay = std::chrono::hours(1);
    auto clock = std::make_shared<zemSystemTest::cSteppedClock>();
    host::setMessageClock(clock);
    const std::uint64_t watchesBefore = clock->watches();
    auto source = std::make_shared<cConcreteProgress>(cString(), 1);
    cThreadedProgress progress(source);
    progress.setCompletionDelay(static_cast<int>(std::chrono::milliseconds(delay).count()));
    auto workerGoesOn = std::make_shared<std::atomic<bool>>(false);
    {
        lumivorTesting::cWorkerThread worker([source, workerGoesOn] {
            source->setProgress(1.0f);
            source->setText(cString("Done"));
            source->setProgress(1.0f);
            *workerGoesOn = true;
        });
        // Time may move only after the pause has begun: a deadline set after the step would lie a
        // further hour ahead, and the worker would stay paused.
        EXPECT_TRUE(lumivorTesting::waitUntil([&] { return clock->watches() > watchesBefore; }));
        clock->advance(delay);
        const auto goesOn = [&] { return workerGoesOn->load(); };
        EXPECT_TRUE(lumivorTesting::waitUntil(goesOn)) << "paused again after its end";
        // A worker that paused again goes on before it is joined.
        for (int again = 0; again < 3 && !goesOn(); ++again) {
            clock->advance(delay);
            (void)lumivorTesting::waitUntil(goesOn, std::chrono::milliseconds(200));
        }
    }
    // A single new watch means a single pause. The count would also show a second pause that the
    // loop above had already helped the worker out of.
    EXPECT_EQ(clock->watches(), watchesBefore + 1);
    host::setMessageClock(nullptr);
}

TEST(cThreadedProgressTest, FollowsAReplacedSourceAndForwardsCancelAndWeight) {
    auto first = std::make_shared<cConcreteProgress>(cString("first"), 3);
    auto second = std::make_shared<cConcreteProgress>(cString("second"), 5);
    // The second source gets its values before it is set, so the copy can have them only from
    // setSource() itself, not from a later event.
    second->setProgress(0.75f);
    second->setCancellable(true);
    cThreadedProgress progress;
    // Without a source the weight is 0, and cancel() and sync() do nothing instead of failing.
    EXPECT_EQ(progress.weight(), 0);
    EXPECT_NO_THROW(progress.cancel());
    progress.sync();
    EXPECT_EQ(progress.text(), "");

    progress.setSource(first);
    EXPECT_EQ(progress.text(), "first");
    EXPECT_EQ(progress.weight(), 3);
    progress.setSource(second);
    EXPECT_EQ(progress.text(), "second") << "copied when set";
    EXPECT_EQ(progress.progress(), 0.75f);
    // This change is made on the main thread and would arrive at once if the first source were
    // still followed, so the check needs no pumping.
    first->setText(cString("left behind"));
    EXPECT_EQ(progress.text(), "second");
    EXPECT_EQ(progress.weight(), 5);
    // The request goes to the source, and the source's change comes back to the copy, so both
    // report it.
    progress.cancel();
    EXPECT_TRUE(second->isCancelled());
    EXPECT_TRUE(progress.isCancelled());

    // Removing the source leaves the last copied values in place: the text stays "second" instead
    // of becoming empty.
    progress.setSource(nullptr);
    EXPECT_EQ(progress.source(), nullptr);
    EXPECT_EQ(progress.text(), "second") << "an empty source copies nothing";
}

}  // namespace
