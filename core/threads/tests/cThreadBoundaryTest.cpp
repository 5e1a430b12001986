#include "core/threads/cThreadBoundary.h"

#include "core/threads/MainThread.h"
#include "core/cApplication.h"
#include "core/cExceptionBase.h"
#include "core/cNativeApplicationBase.h"
#include "core/threads/cThreadBoundaryCallEventProducer.h"

#include "testing/StringTestSupport.h"
#include "testing/MainLoopTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using zemCore::cExceptionBase;
using zemCore::cString;
using zemCore::cThreadBoundary;
using zemCore::cThreadBoundaryCallEvent;
using zemCore::cThreadBoundaryCallEventProducer;
using zemCore::cThreadBoundaryCallListener;
using namespace lumivorTesting;

namespace {

enum class Delivery { Post, Send };

void deliver(cThreadBoundary& boundary, Delivery delivery, cThreadBoundary::Function call) {
    if (delivery == Delivery::Post)
        boundary.post(std::move(call));
    else
        boundary.send(std::move(call));
}

class cBoundaryOnMainThreadTest : public testing::TestWithParam<Delivery> {};

TEST_P(cBoundaryOnMainThreadTest, RunsTheCallBeforeReturning) {
    cThreadBoundary boundary;
    bool ran = false;
    deliver(boundary, GetParam(), [&] { ran = true; });
    EXPECT_TRUE(ran);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, cBoundaryOnMainThreadTest, testing::Values(Delivery::Post, Delivery::Send));

// Without an application the main thread still runs its own calls; another
// thread learns that its call will not run. In a child process: the
// application cannot be made again once destroyed.
TEST(cThreadBoundaryDeathTest, WithoutApplicationMainThreadRunsAndOthersAreTold) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            zemCore::cApplication::destroyInstance();
            cThreadBoundary boundary;
            int ranHere = 0;
            const bool postedHere = boundary.post([&] { ++ranHere; });
            const bool sentHere = boundary.send([&] { ++ranHere; });
            std::atomic<int> ranThere = 0;
            bool postedThere = true;
            bool sentThere = true;
            std::thread([&] {
                postedThere = boundary.post([&] { ++ranThere; });
                sentThere = boundary.send([&] { ++ranThere; });
            }).join();
            std::_Exit(ranHere == 2 && postedHere && sentHere && !postedThere && !sentThere && ranThere == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A native application whose message window is gone by the time a sent call
// would run: the sender must learn that its call did not run.
class cWindowGoneNativeApplication : public cTestNativeApplication {
public:
    using cTestNativeApplication::cTestNativeApplication;
    bool postEvent(std::shared_ptr<cThreadBoundaryCallEvent>, bool wait) override { return !wait; }
};

TEST(cThreadBoundaryTest, SendTellsWhenItsCallDidNotRun) {
    zemCore::cNativeApplicationBase::setInstance(std::make_unique<cWindowGoneNativeApplication>(testArguments()));
    cThreadBoundary boundary;
    std::atomic<bool> sent = true;
    std::atomic<bool> posted = false;
    std::thread([&] {
        sent = boundary.send([] {});
        posted = boundary.post([] {});
    }).join();
    zemCore::cNativeApplicationBase::setInstance(nullptr);
    ASSERT_NE(zemCore::cNativeApplicationBase::getInstance(), nullptr);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(posted);
}

TEST(cThreadBoundaryTest, PostedCallsRunOnTheMainThreadInPostingOrder) {
    cThreadBoundary boundary;
    constexpr int count = 50;
    std::vector<int> order;
    std::atomic<bool> allOnMainThread = true;
    cWorkerThread worker([&] {
        for (int i = 0; i < count; ++i)
            boundary.post([&, i] {
                allOnMainThread = allOnMainThread && zemCore::isMainThread();
                order.push_back(i);
            });
    });
    ASSERT_TRUE(pumpUntil([&] { return order.size() == count; }));
    EXPECT_TRUE(allOnMainThread);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(order[i], i);
}

TEST(cThreadBoundaryTest, SendReturnsOnlyAfterTheCallRanOnTheMainThread) {
    cThreadBoundary boundary;
    std::atomic<bool> ranOnMainThread = false;
    std::atomic<bool> sawItRun = false;
    cWorkerThread worker([&] {
        boundary.send([&] { ranOnMainThread = zemCore::isMainThread(); });
        sawItRun = ranOnMainThread.load();
    });
    ASSERT_TRUE(pumpUntil([&] { return worker.done(); }));
    EXPECT_TRUE(sawItRun);
}

TEST(cThreadBoundaryTest, SendWhoseCallThrowsReleasesTheSender) {
    cThreadBoundary boundary;
    cWorkerThread worker([&] { boundary.send([] { throw cExceptionBase(cString("call failed")); }); });
    // The failure stays on the main thread, in the loop that ran the call.
    try {
        pumpUntil([&] { return worker.done(); });
        ADD_FAILURE() << "the call's failure did not reach the main loop";
    } catch (const cExceptionBase& failure) {
        EXPECT_EQ(failure.message, "call failed");
    }
    EXPECT_TRUE(pumpUntil([&] { return worker.done(); }));
}

TEST(cThreadBoundaryTest, NestedLoopRunsSendsMeanwhile) {
    cThreadBoundary boundary;
    std::atomic<bool> secondSent = false;
    bool nestedSawSecond = false;
    std::optional<cWorkerThread> second;
    cWorkerThread first([&] {
        // Its call runs a loop of its own on the main thread, which must serve
        // the second worker's send.
        boundary.post([&] {
            second.emplace([&] {
                boundary.send([] {});
                secondSent = true;
            });
            nestedSawSecond = pumpUntil([&] { return secondSent.load(); });
        });
    });
    ASSERT_TRUE(pumpUntil([&] { return second.has_value() && second->done(); }));
    EXPECT_TRUE(nestedSawSecond);
}

TEST(cThreadBoundaryTest, TwoBoundariesOnOneWorkerRunEachCallOnce) {
    cThreadBoundary left;
    cThreadBoundary right;
    int leftRuns = 0;
    int rightRuns = 0;
    cWorkerThread worker([&] {
        left.post([&] { ++leftRuns; });
        right.post([&] { ++rightRuns; });
        left.post([&] { ++leftRuns; });
    });
    ASSERT_TRUE(pumpUntil([&] { return worker.done() && leftRuns + rightRuns >= 3; }));
    // Anything else still queued runs too before counting.
    pumpUntil([] { return false; }, 0ms);
    EXPECT_EQ(leftRuns, 2);
    EXPECT_EQ(rightRuns, 1);
}

TEST(cThreadBoundaryTest, CallsOfADestroyedBoundaryNeverRun) {
    // A boundary made in the same storage, at the same address, must not run
    // what the destroyed one left behind.
    std::optional<cThreadBoundary> boundary;
    boundary.emplace();
    const void* firstAddress = &*boundary;
    bool orphanRan = false;
    bool laterRan = false;
    std::promise<void> posted;
    cWorkerThread first([&] {
        boundary->post([&] { orphanRan = true; });
        posted.set_value();
    });
    // Not pumping meanwhile: the call must still wait in the queue.
    ASSERT_EQ(posted.get_future().wait_for(kMainLoopGuard), std::future_status::ready);
    boundary.reset();
    boundary.emplace();
    ASSERT_EQ(&*boundary, firstAddress);
    cWorkerThread second([&] { boundary->post([&] { laterRan = true; }); });
    ASSERT_TRUE(pumpUntil([&] { return laterRan; }));
    EXPECT_FALSE(orphanRan);
}

// Calls go straight to their own boundary's listener: among many boundaries,
// some destroyed with calls still queued, each call runs once and only
// through the boundary that made it.
TEST(cThreadBoundaryTest, AmongManyBoundariesEachCallRunsOnceThroughItsOwn) {
    constexpr int count = 12;
    std::vector<std::optional<cThreadBoundary>> boundaries(count);
    for (auto& boundary : boundaries)
        boundary.emplace();
    std::vector<int> runs(count, 0);
    const auto postToAll = [&] {
        cWorkerThread worker([&] {
            for (int i = 0; i < count; ++i)
                if (boundaries[i])
                    boundaries[i]->post([&runs, i] { ++runs[i]; });
        });
        // Not pumping meanwhile: the calls wait in the queue.
        ASSERT_TRUE(waitUntil([&] { return worker.done(); }));
    };

    // Every other boundary is destroyed while its call waits.
    postToAll();
    for (int i = 1; i < count; i += 2)
        boundaries[i].reset();
    pumpUntil([] { return false; }, 0ms);
    postToAll();
    pumpUntil([] { return false; }, 0ms);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i], i % 2 == 0 ? 2 : 0);
    }
}

// Records the events it hears.
class cRecordingListener : public cThreadBoundaryCallListener {
public:
    explicit cRecordingListener(std::vector<std::string>& heard, std::string name)
        : mHeard(heard), mName(std::move(name)) {}
    void handleEvent(std::shared_ptr<cThreadBoundaryCallEvent>) override { mHeard.push_back(mName); }

private:
    std::vector<std::string>& mHeard;
    std::string mName;
};

TEST(cThreadBoundaryCallEventProducerTest, DispatchReachesLiveListenersInRegistrationOrder) {
    cThreadBoundaryCallEventProducer producer;
    std::vector<std::string> heard;
    auto first = std::make_shared<cRecordingListener>(heard, "first");
    auto gone = std::make_shared<cRecordingListener>(heard, "gone");
    auto last = std::make_shared<cRecordingListener>(heard, "last");
    producer.addListener(first);
    producer.addListener(gone);
    producer.addListener(nullptr);
    producer.addListener(last);
    gone.reset();
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last"}));

    heard.clear();
    producer.removeListener(first);
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_EQ(heard, (std::vector<std::string>{"last"}));
}

TEST(cThreadBoundaryCallEventProducerTest, AddressedEventReachesOnlyItsListenerWhileRegistered) {
    cThreadBoundaryCallEventProducer producer;
    std::vector<std::string> heard;
    auto first = std::make_shared<cRecordingListener>(heard, "first");
    auto addressee = std::make_shared<cRecordingListener>(heard, "addressee");
    auto last = std::make_shared<cRecordingListener>(heard, "last");
    auto unregistered = std::make_shared<cRecordingListener>(heard, "unregistered");
    producer.addListener(first);
    producer.addListener(addressee);
    producer.addListener(addressee);
    producer.addListener(last);

    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>(addressee));
    EXPECT_EQ(heard, (std::vector<std::string>{"addressee"})) << "once, though registered twice";

    heard.clear();
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>(unregistered));
    EXPECT_TRUE(heard.empty());

    // Removing the others, and the entries of a listener gone meanwhile,
    // leaves the addressee registered.
    auto gone = std::make_shared<cRecordingListener>(heard, "gone");
    producer.addListener(gone);
    const auto toGone = std::make_shared<cThreadBoundaryCallEvent>(gone);
    gone.reset();
    producer.removeListener(first);
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>(addressee));
    producer.dispatchEvent(toGone);
    EXPECT_EQ(heard, (std::vector<std::string>{"addressee"}));

    heard.clear();
    producer.removeListener(addressee);
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>(addressee));
    EXPECT_TRUE(heard.empty());
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_EQ(heard, (std::vector<std::string>{"last"}));
}

TEST(cThreadBoundaryCallEventProducerTest, ListenerAddedDuringDispatchHearsFromTheNextEvent) {
    cThreadBoundaryCallEventProducer producer;
    std::vector<std::string> heard;
    auto late = std::make_shared<cRecordingListener>(heard, "late");
    class cAddingListener : public cThreadBoundaryCallListener {
    public:
        cAddingListener(cThreadBoundaryCallEventProducer& producer, std::shared_ptr<cThreadBoundaryCallListener> late)
            : mProducer(producer), mLate(std::move(late)) {}
        void handleEvent(std::shared_ptr<cThreadBoundaryCallEvent>) override { mProducer.addListener(mLate); }

    private:
        cThreadBoundaryCallEventProducer& mProducer;
        std::shared_ptr<cThreadBoundaryCallListener> mLate;
    };
    auto adding = std::make_shared<cAddingListener>(producer, late);
    producer.addListener(adding);
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_TRUE(heard.empty());
    producer.removeListener(adding);
    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_EQ(heard, (std::vector<std::string>{"late"}));
}

// Counts the blocks it holds. A listener made with it keeps its block while
// any entry still names it, so the count shows which entries a producer keeps.
template <typename T>
struct cBoundaryTestCountingAllocator {
    using value_type = T;
    explicit cBoundaryTestCountingAllocator(int& live) : mLive(&live) {}
    template <typename U>
    cBoundaryTestCountingAllocator(const cBoundaryTestCountingAllocator<U>& other) : mLive(other.mLive) {}
    T* allocate(std::size_t n) {
        ++*mLive;
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* block, std::size_t n) {
        --*mLive;
        std::allocator<T>().deallocate(block, n);
    }
    template <typename U>
    bool operator==(const cBoundaryTestCountingAllocator<U>& other) const { return mLive == other.mLive; }

    int* mLive;
};

// Removing one listener must not pass over the others' entries: destroying
// many boundaries would otherwise take quadratic time and hold up dispatch.
// Such a pass would drop the entries of listeners already gone; only a
// dispatch, which meets every entry anyway, may drop them.
TEST(cThreadBoundaryCallEventProducerTest, RemovalLeavesOtherListenersEntriesAlone) {
    cThreadBoundaryCallEventProducer producer;
    std::vector<std::string> heard;
    int live = 0;
    auto removed = std::make_shared<cRecordingListener>(heard, "removed");
    auto gone = std::allocate_shared<cRecordingListener>(cBoundaryTestCountingAllocator<cRecordingListener>(live),
                                                         heard, "gone");
    auto kept = std::make_shared<cRecordingListener>(heard, "kept");
    producer.addListener(gone);
    producer.addListener(removed);
    producer.addListener(kept);
    gone.reset();
    ASSERT_EQ(live, 1) << "the entry keeps the gone listener's block";

    producer.removeListener(removed);
    EXPECT_EQ(live, 1);

    producer.dispatchEvent(std::make_shared<cThreadBoundaryCallEvent>());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept"}));
}

}  // namespace
