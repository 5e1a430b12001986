/*
 * Pins down the order and lifetime rules of EventBase: connected member functions run before
 * function listeners, each group in its own order. The tests register callables that write into a
 * shared list or counter, fire the event and compare what was recorded. Many of them change the
 * event from inside a running listener, where a firing must neither skip nor repeat the remaining
 * entries and must leave newcomers for the next firing. Others cover identifiers, exceptions,
 * argument passing and copying.
 */
#include "core/EventBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zemCore::EventBase;

namespace {

// Target for connect(). Recorders share one list, so the call order across objects shows, and two
// methods of the same signature let a test disconnect one and keep the other.
struct cRecorder {
    std::vector<std::string>* calls;
    std::string name;
    void onFire(int value) { calls->push_back(name + std::to_string(value)); }
    void onOther(int value) { calls->push_back(name + "other" + std::to_string(value)); }
};

}  // namespace

TEST(EventBaseTest, EventWithoutListenersFiresWithoutEffect) {
    EventBase<int> event;
    EXPECT_FALSE(event.hasListeners());
    event.fire(1);
}

TEST(EventBaseTest, ConnectionsBeforeFunctionListenersEachOldestFirst) {
    std::vector<std::string> calls;
    EventBase<int> event;
    cRecorder a{&calls, "A"}, b{&calls, "B"};
    // Registration alternates between the two kinds, so A7 and B7 coming before f1:7 proves that
    // the kind decides first and age only within a kind.
    event.addListener(1, [&](int v) { calls.push_back("f1:" + std::to_string(v)); });
    event.connect(&a, &cRecorder::onFire);
    event.addListener(2, [&](int v) { calls.push_back("f2:" + std::to_string(v)); });
    event.connect(&b, &cRecorder::onFire);
    event.fire(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"A7", "B7", "f1:7", "f2:7"}));
}

TEST(EventBaseTest, DuplicateIdentifierThrowsNarrowStringAndKeepsFirst) {
    EventBase<> event;
    int first = 0, second = 0;
    event.addListener(42, [&] { ++first; });
    try {
        event.addListener(42, [&] { ++second; });
        FAIL() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "Duplicate identifier not allowed");
    }
    // With true as third argument the duplicate is turned down silently: `second` stays 0, so the
    // new callable neither joins nor replaces the first.
    event.addListener(42, [&] { ++second; }, true);
    event.fire();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(EventBaseTest, HandlerIdentifiersCountFromOneAndWrap) {
    EventBase<> event;
    int calls = 0;
    // Identifiers behave like an eight-bit counter: 1 to 255, then 0, then 1 again. Unlike
    // addListener, addHandler accepts the repeated value. Of the 257 handlers two carry 1, so 255
    // calls remain after the removal.
    for (int i = 1; i <= 255; ++i) ASSERT_EQ(event.addHandler([&] { ++calls; }), i);
    EXPECT_EQ(event.addHandler([&] { ++calls; }), 0);
    EXPECT_EQ(event.addHandler([&] { ++calls; }), 1);
    // Removing identifier 1 removes both handlers that carry it.
    event.removeListener(1);
    event.fire();
    EXPECT_EQ(calls, 255);
}

TEST(EventBaseTest, DisconnectRemovesOneConnectionPerCall) {
    std::vector<std::string> calls;
    cRecorder a{&calls, "A"};
    EventBase<int> event;
    event.connect(&a, &cRecorder::onFire);
    event.connect(&a, &cRecorder::onFire);
    event.connect(&a, &cRecorder::onOther);
    event.fire(1);
    EXPECT_EQ(calls.size(), 3u);
    // A match needs both object and method. The first call takes one of the two equal connections,
    // the second takes the other, and the third finds none and returns false, while onOther stays
    // connected throughout.
    EXPECT_TRUE(event.disconnect(&a, &cRecorder::onFire));
    calls.clear();
    event.fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A2", "Aother2"}));
    EXPECT_TRUE(event.disconnect(&a, &cRecorder::onFire));
    EXPECT_FALSE(event.disconnect(&a, &cRecorder::onFire));
    EXPECT_TRUE(event.disconnect(&a, &cRecorder::onOther));
    EXPECT_FALSE(event.hasListeners());
}

TEST(EventBaseTest, ConnectFirstRunsBeforeEarlierConnections) {
    std::vector<std::string> calls;
    cRecorder a{&calls, "A"}, b{&calls, "B"}, c{&calls, "C"};
    EventBase<int> event;
    event.connect(&a, &cRecorder::onFire);
    event.connectFirst(&b, &cRecorder::onFire);
    event.connect(&c, &cRecorder::onFire);
    event.fire(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"B1", "A1", "C1"}));
    EXPECT_TRUE(event.disconnect(&b, &cRecorder::onFire));
    calls.clear();
    event.fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A2", "C2"}));
}

// A connection joining at the front while the event fires waits for the next
// firing, and shifts nobody of the running walk into a second call.
TEST(EventBaseTest, ConnectFirstDuringFiringSkipsAndRepeatsNobody) {
    std::vector<std::string> calls;
    cRecorder b{&calls, "B"}, c{&calls, "C"}, d{&calls, "D"};
    struct sJoiner {
        EventBase<int>* event;
        cRecorder* late;
        std::vector<std::string>* calls;
        void onFire(int value) {
            calls->push_back("J" + std::to_string(value));
            if (value == 1) {
                event->connectFirst(late, &cRecorder::onFire);
                event->fire(0);  // a nested walk sees the new front entry at once
            }
        }
    };
    EventBase<int> event;
    sJoiner joiner{&event, &d, &calls};
    event.connect(&b, &cRecorder::onFire);
    event.connect(&joiner, &sJoiner::onFire);
    event.connect(&c, &cRecorder::onFire);
    event.fire(1);
    // The outer walk calls B1 and J1; J puts D in front and fires 0, which gives D0, B0, J0 and
    // C0. Back outside only C1 is left: D gets no call for 1, and J is not called again although
    // every position moved by one.
    EXPECT_EQ(calls, (std::vector<std::string>{"B1", "J1", "D0", "B0", "J0", "C0", "C1"}));
    calls.clear();
    event.fire(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"D2", "B2", "J2", "C2"}));
}

TEST(EventBaseTest, RemoveListenerRemovesEveryEntryOfTheOwner) {
    EventBase<> event;
    int calls = 0;
    event.addListener(1, [&] { calls += 100; });  // same numeric id as the first handler
    event.addHandler([&] { calls += 10; });
    event.addListener(7, [&] { calls += 1; });
    // The listener's own 1 and the first handler's automatic 1 are the same identifier, so both
    // go. Of the possible 111 only the 1 from listener 7 is counted.
    event.removeListener(1);
    event.fire();
    EXPECT_EQ(calls, 1);
}

TEST(EventBaseTest, ListenersLeavingDuringFiringSkipNobody) {
    // Each case removes a listener from inside the firing: itself, one
    // already called, or one not yet called (which then must not run).
    struct sCase {
        const char* name;
        std::uint64_t remover;
        std::uint64_t removed;
        std::vector<int> expected;
    };
    const sCase cases[] = {
        {"self", 2, 2, {1, 2, 3, 4}},
        {"earlier", 3, 1, {1, 2, 3, 4}},
        {"later", 2, 3, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EventBase<> event;
        std::vector<int> calls;
        for (std::uint64_t id = 1; id <= 4; ++id) {
            event.addListener(id, [&, id] {
                calls.push_back(static_cast<int>(id));
                if (id == c.remover) event.removeListener(c.removed);
            });
        }
        // `expected` describes this first firing, during which the removal happens. A listener
        // that already ran, or is running, still appears in the list; only "later" loses a call.
        event.fire();
        EXPECT_EQ(calls, c.expected);
        calls.clear();
        event.fire();
        // One of four listeners is gone in each case. In "earlier" and "later" the remover runs
        // again and asks for an identifier that no longer exists, which must change nothing.
        EXPECT_EQ(calls.size(), 3u);
    }
}

// Dropping everything from inside a firing: the running listener finishes,
// nobody after it runs, and the next firing reaches no one.
TEST(EventBaseTest, RemoveAllDuringFiringStopsTheRestAndEmptiesTheEvent) {
    std::vector<std::string> calls;
    EventBase<int> event;
    cRecorder a{&calls, "A"}, b{&calls, "B"};
    event.connect(&a, &cRecorder::onFire);
    event.addListener(1, [&](int v) {
        calls.push_back("f1:" + std::to_string(v));
        event.removeAll();
    });
    // B joins after the listener that drops everything, yet still runs, because connections come
    // first. Only f2 is left to be cut off.
    event.connect(&b, &cRecorder::onFire);
    event.addListener(2, [&](int v) { calls.push_back("f2:" + std::to_string(v)); });
    event.fire(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A3", "B3", "f1:3"}));
    EXPECT_FALSE(event.hasListeners());
    event.fire(4);
    EXPECT_EQ(calls.size(), 3u);
    // The emptied event stays usable: a handler added afterwards is reached by the next firing.
    event.addHandler([&](int v) { calls.push_back("new:" + std::to_string(v)); });
    event.fire(5);
    EXPECT_EQ(calls.back(), "new:5");
}

TEST(EventBaseTest, ListenerJoiningDuringFiringRunsFromTheNextFiring) {
    EventBase<> event;
    int late = 0, early = 0;
    event.addListener(1, [&] {
        ++early;
        // The list grows while one of its own entries is executing, so the running callable must
        // survive the move. The second firing adds 64 more, but `late` ends at 64 and not 128,
        // because those wait as well.
        for (int i = 0; i < 64; ++i) event.addHandler([&] { ++late; });  // forces the list to move
    });
    event.fire();
    EXPECT_EQ(late, 0);
    event.fire();
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 64);
}

TEST(EventBaseTest, NestedFiringIsComplete) {
    EventBase<int> event;
    std::vector<int> calls;
    event.addListener(1, [&](int depth) {
        calls.push_back(depth);
        if (depth == 0) event.fire(1);
    });
    event.addListener(2, [&](int depth) { calls.push_back(10 + depth); });
    event.fire(0);
    // The inner firing runs to its end, giving 1 and 11, before the outer one goes on to its
    // second listener with 10.
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

TEST(EventBaseTest, FireWhileStopsWhenPredicateIsFalse) {
    EventBase<> event;
    int calls = 0;
    event.addHandler([&] { ++calls; });
    event.addHandler([&] { ++calls; });
    // The predicate is consulted after a listener has run, so even a constant false lets the first
    // handler through.
    event.fireWhile([] { return false; });
    EXPECT_EQ(calls, 1);
}

TEST(EventBaseTest, ReferenceArgumentIsSharedByValueArgumentIsCopied) {
    EventBase<int&, std::vector<int>> event;
    // The result depends on the order: (1 + 1) * 10 is 20, while the reverse would give 11. The
    // vector is passed by value, so the first handler's push_back must not reach the second.
    event.addHandler([](int& out, std::vector<int> v) { out += 1; v.push_back(1); });
    event.addHandler([](int& out, std::vector<int> v) { out *= 10; EXPECT_TRUE(v.empty()); });
    int value = 1;
    event.fire(value, {});
    EXPECT_EQ(value, 20);
}

TEST(EventBaseTest, EmptyFunctionAndThrowingListenerStopTheFiring) {
    EventBase<> event;
    int after = 0;
    // An empty function is accepted on registration and throws only when called. The exception
    // leaves fire() at once, so listener 2 is not reached.
    event.addListener(1, {});
    event.addListener(2, [&] { ++after; });
    EXPECT_THROW(event.fire(), std::bad_function_call);
    EXPECT_EQ(after, 0);
}

TEST(EventBaseTest, CopiesStartEmptyAndCopyListenersKeepsOrder) {
    std::vector<std::string> calls;
    cRecorder a{&calls, "A"};
    EventBase<int> source;
    source.addListener(5, [&](int v) { calls.push_back("f" + std::to_string(v)); });
    source.connect(&a, &cRecorder::onFire);

    // Copy construction does not take the listeners along; copyListeners() is the explicit way to
    // do that.
    EventBase<int> copy(source);
    EXPECT_FALSE(copy.hasListeners());

    EventBase<int> target;
    target.copyListeners(source);
    target.fire(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A3", "f3"}));
    // The identifiers were copied too, so 5 is already taken in the target.
    EXPECT_THROW(target.addListener(5, [](int) {}), const char*);
}
