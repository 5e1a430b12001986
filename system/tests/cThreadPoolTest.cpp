/*
 * Runs small jobs through cThreadPool and checks their order, thread names, completion events and
 * the ways a pool can end. Jobs note what they did in a cJournal from the worker threads, and the
 * tests read it after joining the control thread or waiting for an entry. A draining pool ends by
 * itself once its queue is empty, so its jobs are queued before start; a waiting pool goes on
 * until it is cancelled. Listeners on the pool are added before start, while no worker can fire
 * them yet.
 */
#include "system/cThreadPool.h"

#include "system/cTask.h"

#include "core/threads/MainThread.h"
#include "core/cExceptionBase.h"
#include "core/threads/cThread.h"

#include "host/process/threads.h"

#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using lumivorTesting::kMainLoopGuard;
using lumivorTesting::pumpUntil;
using zemCore::cConcreteRunnable;
using zemCore::cExceptionBase;
using zemCore::cRunnable;
using zemCore::cString;
using zemUtilities::cTask;
using zemUtilities::cThreadPool;

namespace {

// What the jobs of one test saw, from whichever threads they ran on.
class cJournal {
public:
    void add(std::string entry) {
        {
            std::lock_guard held(mLock);
            mEntries.push_back(std::move(entry));
        }
        // Called after the lock is released, so a woken waiter can take it at once.
        mChanged.notify_all();
    }

    // Returns a copy made under the lock, so the caller can examine it while jobs go on adding
    // entries.
    std::vector<std::string> entries() const {
        std::lock_guard held(mLock);
        return mEntries;
    }

    // True once the journal holds the entry; false when the guard passed first.
    bool waitFor(const std::string& entry) const {
        // The condition is tested under the lock before the first sleep, so an entry added before
        // this call is found without another notification.
        std::unique_lock held(mLock);
        return mChanged.wait_for(held, kMainLoopGuard, [&] {
            return std::find(mEntries.begin(), mEntries.end(), entry) != mEntries.end();
        });
    }

    bool waitForCount(std::size_t count) const {
        std::unique_lock held(mLock);
        return mChanged.wait_for(held, kMainLoopGuard, [&] { return mEntries.size() >= count; });
    }

private:
    // Mutable because the const readers have to lock and wait too.
    mutable std::mutex mLock;
    mutable std::condition_variable mChanged;
    std::vector<std::string> mEntries;
};

// Gives the body its own runnable, through which it can set the exit status, see a cancellation or
// reach its thread. Bodies in these tests capture locals by reference, so those locals must
// outlive the run.
std::shared_ptr<cConcreteRunnable> jobOf(std::function<void(cRunnable&)> body) {
    return std::make_shared<cConcreteRunnable>(
        [body = std::move(body)](std::shared_ptr<cRunnable> self) { body(*self); });
}

// A job that notes its name when it runs and ends with the given status.
std::shared_ptr<cConcreteRunnable> namedJob(cJournal& journal, std::string name, zemCore::ExitStatus status = 1) {
    return jobOf([&journal, name = std::move(name), status](cRunnable& self) {
        journal.add(name);
        self.setExitStatus(status);
    });
}

// Has to be called on the thread in question, since it looks up the caller's own id.
std::string currentThreadName() {
    return host::threadName(host::currentThreadId());
}

// Names the jobs behind the completion events, in the order they were fired.
void journalCompletions(cThreadPool& pool, cJournal& journal,
                        const std::vector<std::pair<std::shared_ptr<cRunnable>, std::string>>& names) {
    // The listener copies the list, so the list must be complete before this call. The copy also
    // keeps the jobs alive, which makes comparing pointers reliable. A job missing from the list
    // leaves no entry.
    pool.jobCompletedEvent.addListener(1, [&journal, names](std::shared_ptr<cRunnable> job) {
        for (const auto& [known, name] : names)
            if (known == job)
                journal.add("completed " + name);
    });
}

// Joins the control thread, which has joined the workers; fails instead of
// hanging when it does not end.
void joinControl(cThreadPool& pool) {
    // A bounded wait comes first, because join has no time limit. When the wait fails, the
    // assertion leaves this function and join is not reached.
    ASSERT_TRUE(pool.controlThread()->waitUntilStopped(static_cast<std::int32_t>(kMainLoopGuard.count())));
    pool.controlThread()->join();
}

// The owner's early end: the control thread cancelled (which cancels a
// waiting pool through its listener), the pool cancelled when it drains,
// then the control thread joined.
void endEarly(cThreadPool& pool, bool waiting) {
    pool.controlThread()->cancel();
    // A draining pool does not follow its control thread's cancellation, so it has to be cancelled
    // directly.
    if (!waiting)
        pool.cancel();
    joinControl(pool);
}

struct sModeCase {
    const char* name;
    bool waiting;
};

const sModeCase modes[] = {{"Draining", false}, {"Waiting", true}};

TEST(cThreadPoolTest, RunsJobsFirstInFirstOutAndAnnouncesThemInThatOrder) {
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        cJournal journal;
        // A single worker makes the order of entries predictable. The arguments are the number of
        // workers, whether completions are posted to the main thread, whether the pool waits for
        // more jobs, and its name.
        cThreadPool pool(1, false, mode.waiting, cString());
        auto a = namedJob(journal, "A");
        auto b = namedJob(journal, "B");
        auto c = namedJob(journal, "C");
        journalCompletions(pool, journal, {{a, "A"}, {b, "B"}, {c, "C"}});
        pool.addJob(a);
        if (mode.waiting) {
            // A waiting pool's worker sleeps on the empty queue and wakes for
            // each job added later.
            pool.start();
            // Waits for the announcement and not just for "A", so that the first job is over
            // before more are added.
            ASSERT_TRUE(journal.waitFor("completed A"));
            pool.addJob(b);
            pool.addJob(c);
            // The pool may be cancelled only after the last announcement, since cancelling drops
            // jobs that are still queued.
            ASSERT_TRUE(journal.waitFor("completed C"));
            endEarly(pool, true);
        } else {
            pool.addJob(b);
            pool.addJob(c);
            pool.start();
            joinControl(pool);
        }
        // The alternation shows that the worker announces a job before it takes the next one.
        EXPECT_EQ(journal.entries(),
                  (std::vector<std::string>{"A", "completed A", "B", "completed B", "C", "completed C"}));
        EXPECT_TRUE(pool.isFinished());
    }
}

TEST(cThreadPoolTest, NamesItsControlThreadAndWorkers) {
    struct sNameCase {
        const char* poolName;
        std::vector<std::string> workerNames;
    };
    // Workers are numbered from 0, and the prefix with its colon appears only when the pool has a
    // name.
    const sNameCase cases[] = {
        {"", {"ThreadPool0", "ThreadPool1", "ThreadPool2"}},
        {"DownloadManager",
         {"DownloadManager: ThreadPool0", "DownloadManager: ThreadPool1", "DownloadManager: ThreadPool2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.poolName);
        const std::size_t workerCount = c.workerNames.size();
        // The state shared with the jobs is declared before the pool, so it is destroyed after it.
        std::mutex lock;
        std::condition_variable allRunning;
        std::size_t running = 0;
        std::vector<std::string> workerNames;
        cThreadPool pool(workerCount, false, false, cString(c.poolName));
        // Each job holds its worker until every worker holds one, so each
        // worker runs exactly one of them.
        for (std::size_t i = 0; i < workerCount; ++i) {
            pool.addJob(jobOf([&](cRunnable& self) {
                std::unique_lock held(lock);
                workerNames.push_back(currentThreadName());
                // The job's thread is its worker's.
                EXPECT_NE(self.thread(), nullptr);
                ++running;
                allRunning.notify_all();
                // Waiting releases the lock, which lets the next job in. The third one raises the
                // count to 3 and finds the condition true at once, while the others are woken by
                // its notification. With too few workers this fails after the guard time instead
                // of hanging.
                EXPECT_TRUE(allRunning.wait_for(held, kMainLoopGuard, [&] { return running == workerCount; }));
            }));
        }
        std::vector<std::string> finishedOn;
        pool.finishedEvent.addListener(1, [&](bool finished) {
            // The event also fires with false when the pool starts; only the end is of interest
            // here.
            if (finished)
                finishedOn.push_back(currentThreadName());
        });
        pool.start();
        joinControl(pool);
        // The workers reach the lock in no fixed order.
        std::sort(workerNames.begin(), workerNames.end());
        EXPECT_EQ(workerNames, c.workerNames);
        // The control thread's name stays the same whether or not the pool has one.
        EXPECT_EQ(finishedOn, std::vector<std::string>{"ThreadPoolControl"});
    }
}

TEST(cThreadPoolTest, EmptyDrainingPoolFinishesAtOnce) {
    cThreadPool pool(4, false, false, cString("Empty"));
    std::vector<bool> finished;
    pool.finishedEvent.addListener(1, [&](bool value) { finished.push_back(value); });
    EXPECT_FALSE(pool.isFinished());
    // The control thread is created by start and does not exist before.
    EXPECT_EQ(pool.controlThread(), nullptr);
    pool.start();
    ASSERT_NE(pool.controlThread(), nullptr);
    joinControl(pool);
    // One event with false for the start and one with true for the end, even though no worker had
    // anything to do.
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_TRUE(pool.isFinished());
}

TEST(cThreadPoolTest, AnnouncesOnlyJobsThatSucceeded) {
    cJournal journal;
    cThreadPool pool(1, false, false, cString());
    // 0: no status set; 2: failure; 7: a runnable's own value.
    const std::vector<std::pair<std::string, zemCore::ExitStatus>> jobs = {
        {"ok1", 1}, {"unset", 0}, {"failed", 2}, {"other", 7}, {"ok2", 1}};
    std::vector<std::pair<std::shared_ptr<cRunnable>, std::string>> names;
    for (const auto& [name, status] : jobs) {
        auto job = namedJob(journal, name, status);
        names.emplace_back(job, name);
        pool.addJob(job);
    }
    // Comes after the loop because the listener takes a copy of the names as they are now.
    journalCompletions(pool, journal, names);
    pool.start();
    joinControl(pool);
    // Each job ran, so an unsuccessful one does not stop the worker, but only status 1 leads to an
    // announcement.
    EXPECT_EQ(journal.entries(),
              (std::vector<std::string>{"ok1", "completed ok1", "unset", "failed", "other", "ok2", "completed ok2"}));
}

// Unlike the runnables from namedJob, a cTask has a completionEvent of its own. The journal is
// held by reference and must outlive the task.
class cJournalTask : public cTask {
public:
    cJournalTask(cJournal& journal, zemCore::ExitStatus status) : mJournal(journal), mStatus(status) {}
    void run() override {
        mJournal.add("run");
        setExitStatus(mStatus);
    }

private:
    cJournal& mJournal;
    zemCore::ExitStatus mStatus;
};

// Plain jobs and tasks alternate, so that the class remembered as no task
// changes between them: every task still hears of its own success.
TEST(cThreadPoolTest, TasksAmongPlainJobsEachHearOfTheirSuccess) {
    cJournal journal;
    cThreadPool pool(1, false, false, cString());
    int poolCompletions = 0;
    // A plain counter is enough: the single worker changes it and the test reads it after the
    // join.
    pool.jobCompletedEvent.addListener(1, [&](std::shared_ptr<cRunnable>) { ++poolCompletions; });
    for (int i = 0; i < 3; ++i) {
        pool.addJob(namedJob(journal, "plain"));
        auto task = std::make_shared<cJournalTask>(journal, 1);
        task->completionEvent.addListener(1, [&journal, i] { journal.add("task " + std::to_string(i)); });
        pool.addJob(task);
    }
    pool.start();
    joinControl(pool);
    EXPECT_EQ(journal.entries(), (std::vector<std::string>{"plain", "run", "task 0", "plain", "run", "task 1",
                                                           "plain", "run", "task 2"}));
    // Three plain jobs and three tasks: a task is announced by the pool as well as by its own
    // event.
    EXPECT_EQ(poolCompletions, 6);
}

TEST(cThreadPoolTest, TaskHearsOfItsSuccessBeforeThePoolOnTheChosenThread) {
    for (const bool postToMainThread : {false, true}) {
        SCOPED_TRACE(postToMainThread ? "posted to the main thread" : "on the worker");
        cJournal journal;
        cThreadPool pool(1, postToMainThread, false, cString());
        const std::string where = postToMainThread ? " on main" : " on worker";
        // Evaluated when an event arrives, so it records the thread that delivers the event and
        // not the one that ran the job.
        const auto place = [] { return zemCore::isMainThread() ? std::string(" on main") : std::string(" on worker"); };
        auto failed = std::make_shared<cJournalTask>(journal, 2);
        auto succeeded = std::make_shared<cJournalTask>(journal, 1);
        failed->completionEvent.addListener(1, [&] { journal.add("failed task completed"); });
        succeeded->completionEvent.addListener(1, [&] { journal.add("task completed" + place()); });
        pool.jobCompletedEvent.addListener(1, [&](std::shared_ptr<cRunnable> job) {
            journal.add(std::string(job == succeeded ? "pool completed" : "pool completed another") + place());
        });
        pool.addJob(failed);
        pool.addJob(succeeded);
        pool.start();
        joinControl(pool);
        if (postToMainThread) {
            // The join only shows that the threads are done. Posted completions are still queued
            // for the main thread and run when its loop is pumped. Four entries are two runs plus
            // the two completions of the successful task; the failed one adds none.
            ASSERT_TRUE(pumpUntil([&] { return journal.entries().size() == 4; }));
        }
        EXPECT_EQ(journal.entries(),
                  (std::vector<std::string>{"run", "run", "task completed" + where, "pool completed" + where}));
    }
}

TEST(cThreadPoolTest, OwnerEndsPoolEarly) {
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        cJournal journal;
        // Outlive the pool: the job's flag is set before its cancel event
        // fires, so the job can end while the listener is still to run.
        std::mutex lock;
        std::condition_variable cancelled;
        cThreadPool pool(1, false, mode.waiting, cString());
        std::vector<bool> finished;
        pool.finishedEvent.addListener(1, [&](bool value) { finished.push_back(value); });
        // Runs until it is cancelled, which reaches it through its worker.
        pool.addJob(jobOf([&](cRunnable& self) {
            self.cancelledEvent.addListener(1, [&](bool) {
                // Taking the lock before notifying closes the gap between the job's check of its
                // flag and its falling asleep. Without it the notification could come in between
                // and be lost, and the job would sleep until the guard time passed.
                std::lock_guard held(lock);
                cancelled.notify_all();
            });
            // Written after the listener is in place, because the test cancels as soon as it sees
            // this entry.
            journal.add("running");
            std::unique_lock held(lock);
            if (cancelled.wait_for(held, kMainLoopGuard, [&] { return self.isCancelled(); }))
                journal.add("cancelled");
            // A cancelled job may still report success; cancelling does not overwrite the status.
            self.setExitStatus(1);
        }));
        pool.addJob(namedJob(journal, "queued"));
        pool.start();
        ASSERT_TRUE(journal.waitFor("running"));
        endEarly(pool, mode.waiting);
        // The running job finishes (and is announced as it succeeded); the
        // queued one never runs.
        EXPECT_EQ(journal.entries(), (std::vector<std::string>{"running", "cancelled"}));
        EXPECT_EQ(finished, (std::vector<bool>{false, true}));
        EXPECT_TRUE(pool.isFinished());
    }
}

TEST(cThreadPoolTest, CancelWakesTheSleepingWorkersOfAWaitingPool) {
    cJournal journal;
    cThreadPool pool(2, false, true, cString());
    pool.start();
    // Both workers have an empty queue to sleep on, so the join inside succeeds only if cancelling
    // wakes them.
    endEarly(pool, true);
    // A job added after the end is neither run nor a reason for the pool to become unfinished
    // again.
    pool.addJob(namedJob(journal, "late"));
    EXPECT_TRUE(pool.isFinished());
    EXPECT_TRUE(journal.entries().empty());
}

TEST(cThreadPoolTest, CancellingTheWorkerCancelsItsJobAndEndsTheWorker) {
    cJournal journal;
    cThreadPool pool(1, false, false, cString());
    pool.addJob(jobOf([&](cRunnable& self) {
        // The worker's thread, as the job sees it.
        zemCore::cThread* const worker = self.thread();
        ASSERT_NE(worker, nullptr);
        // The cancellation reaches the running job before this call returns, which is why the flag
        // can be checked on the next line without waiting.
        worker->cancel();
        journal.add(self.isCancelled() ? "cancelled" : "not cancelled");
    }));
    pool.addJob(namedJob(journal, "next"));
    pool.start();
    joinControl(pool);
    // The worker ends after this job, so "next" stays in the queue, and the pool still counts as
    // finished.
    EXPECT_EQ(journal.entries(), std::vector<std::string>{"cancelled"});
    EXPECT_TRUE(pool.isFinished());
}

TEST(cThreadPoolTest, ThrowingJobEndsItsWorkerUnannounced) {
    cJournal journal;
    cThreadPool pool(1, false, false, cString());
    auto throwing = jobOf([](cRunnable& self) {
        // Success is set before the throw, so the missing announcement must be due to the
        // exception and not to the status.
        self.setExitStatus(1);
        throw cExceptionBase(cString("transfer broke"));
    });
    auto next = namedJob(journal, "next");
    journalCompletions(pool, journal, {{throwing, "throwing"}, {next, "next"}});
    pool.addJob(throwing);
    pool.addJob(next);
    pool.start();
    joinControl(pool);
    // Neither the announcement nor the second job took place: the only worker ended with the
    // exception.
    EXPECT_TRUE(journal.entries().empty());
    // The job's link to its worker is cleared even when the body leaves by an exception.
    EXPECT_EQ(throwing->thread(), nullptr);
    // The worker thread's own failure handling reports it on the main thread.
    try {
        // The condition is never true, so the pump ends either with the reported exception or when
        // the guard time is over, and the latter is the failure.
        pumpUntil([] { return false; });
        ADD_FAILURE() << "the worker's failure was not reported";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "transfer broke");
    }
}

}  // namespace
