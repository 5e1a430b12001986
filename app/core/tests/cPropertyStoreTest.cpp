#include "app/core/cPropertyStore.h"

#include "app/core/testing/cScopedPropertyStore.h"

#include "core/Number.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Lumivor {
namespace {

// Each call a listener saw: the property and the int it carried, -1 for the
// empty value.
struct sCall {
    KVRProperty property;
    int value;
    bool operator==(const sCall&) const = default;
};

class cRecorder {
public:
    cPropertyStore::Listener listener() {
        return [this](KVRProperty property, std::any value) {
            calls.push_back({property, value.has_value() ? std::any_cast<int>(value) : -1});
        };
    }
    std::vector<sCall> calls;
};

class cPropertyStoreTest : public testing::Test {
protected:
    LumivorTest::cScopedPropertyStore mScope;
    cPropertyStore& store = mScope.store();
    cRecorder recorder;
};

TEST_F(cPropertyStoreTest, ImmediateCallComesOnlyWithAValueAndBeforeTheIdReturns) {
    store.setValue(KVRProperty::MainAreaIndex, 2);
    std::vector<std::string> order;
    const auto listener = [&](KVRProperty, std::any) { order.push_back("call"); };
    const std::uint64_t setId = store.addListener(KVRProperty::MainAreaIndex, listener);
    order.push_back("returned");
    store.addListener(KVRProperty::SliceWidth, listener);
    EXPECT_EQ(order, (std::vector<std::string>{"call", "returned"}));

    // The event's own counter: a second listener on the same event gets the next id.
    const std::uint64_t nextId = store.addListener(KVRProperty::MainAreaIndex, recorder.listener());
    EXPECT_EQ(nextId, setId + 1);
    EXPECT_EQ(recorder.calls, (std::vector<sCall>{{KVRProperty::MainAreaIndex, 2}}));
}

// Removing one anonymous listener by its id leaves every other, however
// many joined the event in the run, and the handlers of the event itself.
TEST_F(cPropertyStoreTest, AnonymousListenerIdsDoNotWrap) {
    int handlerCalls = 0;
    store.getEvent(KVRProperty::MainAreaIndex).addHandler([&handlerCalls](KVRProperty, std::any) { ++handlerCalls; });
    std::vector<std::uint64_t> ids;
    int calls = 0;
    for (int i = 0; i < 600; ++i)
        ids.push_back(store.addListener(KVRProperty::MainAreaIndex, [&calls](KVRProperty, std::any) { ++calls; }));
    store.getEvent(KVRProperty::MainAreaIndex).removeListener(ids.front());
    store.getEvent(KVRProperty::MainAreaIndex).removeListener(ids[300]);
    store.setValue(KVRProperty::MainAreaIndex, 1);
    EXPECT_EQ(calls, 598);
    EXPECT_EQ(handlerCalls, 1);
}

TEST_F(cPropertyStoreTest, TypedReadBeforeAnySetMakesAnEmptyEntryThatIsNoValue) {
    EXPECT_EQ(store.getPlaneManager(KVRProperty::PlaneManager), nullptr);
    EXPECT_FALSE(store.getBool(KVRProperty::Stereo));
    EXPECT_FALSE(store.valueSlot(KVRProperty::PlaneManager).has_value());
    store.addListener(KVRProperty::PlaneManager, recorder.listener());
    store.addListener(KVRProperty::Stereo, recorder.listener());
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(cPropertyStoreTest, EverySetFiresAlsoWithAnEqualValueAndWithoutListeners) {
    store.setValue(KVRProperty::MainAreaIndex, 1);
    store.addListener(KVRProperty::MainAreaIndex, recorder.listener());
    store.setValue(KVRProperty::MainAreaIndex, 1);
    store.setValue(KVRProperty::MainAreaIndex, 1);
    EXPECT_EQ(recorder.calls, (std::vector<sCall>(3, {KVRProperty::MainAreaIndex, 1})));
}

TEST_F(cPropertyStoreTest, RemoveDropsTheListenersOnlyOfASetProperty) {
    const std::uint64_t first = store.addListener(KVRProperty::LessonPane, recorder.listener());
    store.remove(KVRProperty::LessonPane);
    EXPECT_TRUE(recorder.calls.empty());
    store.setValue(KVRProperty::LessonPane, 7);
    EXPECT_EQ(recorder.calls, (std::vector<sCall>{{KVRProperty::LessonPane, 7}}));

    store.remove(KVRProperty::LessonPane);
    EXPECT_EQ(recorder.calls.back(), (sCall{KVRProperty::LessonPane, -1}));
    EXPECT_FALSE(store.valueSlot(KVRProperty::LessonPane).has_value());

    // The old listener went with its event; a new one joins a new event,
    // whose counter starts again.
    cRecorder later;
    EXPECT_EQ(store.addListener(KVRProperty::LessonPane, later.listener()), first);
    store.setValue(KVRProperty::LessonPane, 8);
    EXPECT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(later.calls, (std::vector<sCall>{{KVRProperty::LessonPane, 8}}));
}

TEST_F(cPropertyStoreTest, RemoveListenersTakesTheOwnersAndLeavesAnonymousOnes) {
    int owner = 0;
    cRecorder anonymous;
    store.connectMany({KVRProperty::MainAreaIndex, KVRProperty::SliceWidth}, &owner, recorder.listener());
    store.addListener(KVRProperty::MainAreaIndex, anonymous.listener());
    store.removeListeners(&owner);
    store.setValue(KVRProperty::MainAreaIndex, 3);
    store.setValue(KVRProperty::SliceWidth, 4);
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(anonymous.calls, (std::vector<sCall>{{KVRProperty::MainAreaIndex, 3}}));
}

TEST_F(cPropertyStoreTest, ConnectManyStopsAtTheFirstDuplicateWithTheEarlierOnesConnected) {
    int owner = 0;
    store.setValue(KVRProperty::MainAreaIndex, 5);
    store.connect(KVRProperty::SliceWidth, &owner, [](KVRProperty, std::any) {});
    const std::vector<KVRProperty> properties{KVRProperty::MainAreaIndex, KVRProperty::SliceWidth,
                                              KVRProperty::Stereo};
    try {
        store.connectMany(properties, &owner, recorder.listener());
        FAIL() << "a second listener of one owner was taken";
    } catch (const char* message) {
        EXPECT_STREQ(message, "Duplicate identifier not allowed");
    }
    // The first was connected (with its immediate call), the third never.
    EXPECT_EQ(recorder.calls, (std::vector<sCall>{{KVRProperty::MainAreaIndex, 5}}));
    store.setValue(KVRProperty::MainAreaIndex, 6);
    store.setValue(KVRProperty::Stereo, 7);
    EXPECT_EQ(recorder.calls.back(), (sCall{KVRProperty::MainAreaIndex, 6}));
    EXPECT_EQ(recorder.calls.size(), 2u);
}

TEST_F(cPropertyStoreTest, ListenerSettingItsOwnPropertyFiresNestedAndItsValueStays) {
    std::vector<int> seen;
    store.addListener(KVRProperty::MainAreaIndex, [&](KVRProperty property, std::any value) {
        const int number = std::any_cast<int>(value);
        seen.push_back(number);
        if (number == 1) store.setValue(property, 2);
    });
    // Joined later, so called after the first on each firing: it sees the
    // inner firing first.
    store.addListener(KVRProperty::MainAreaIndex, recorder.listener());
    store.setValue(KVRProperty::MainAreaIndex, 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(recorder.calls, (std::vector<sCall>{{KVRProperty::MainAreaIndex, 2}, {KVRProperty::MainAreaIndex, 1}}));
    EXPECT_EQ(std::any_cast<int>(store.valueSlot(KVRProperty::MainAreaIndex)), 2);
}

TEST_F(cPropertyStoreTest, OldValueIsReleasedOnlyAfterTheListeners) {
    auto old = std::make_shared<zemCore::Number<int>>(1);
    std::weak_ptr<zemCore::Number<int>> watch = old;
    store.setValue(KVRProperty::HoveredStructure, std::move(old));
    bool oldAliveInListener = false;
    store.addListener(KVRProperty::HoveredStructure,
                      [&](KVRProperty, std::any) { oldAliveInListener = !watch.expired(); });
    store.setValue(KVRProperty::HoveredStructure, std::make_shared<zemCore::Number<int>>(2));
    EXPECT_TRUE(oldAliveInListener);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(store.getIntNumber(KVRProperty::HoveredStructure)->getValue(), 2);
}

TEST_F(cPropertyStoreTest, TypedReadOfAnotherTypeThrowsBadAnyCast) {
    store.setValue(KVRProperty::Stereo, 1);
    store.setValue(KVRProperty::PinManager, std::make_shared<zemCore::Number<int>>(0));
    EXPECT_THROW(store.getBool(KVRProperty::Stereo), std::bad_any_cast);
    EXPECT_THROW(store.getPinManager(KVRProperty::PinManager), std::bad_any_cast);
}

TEST_F(cPropertyStoreTest, ListenerRemovingItsPropertyWhileItFires) {
    store.setValue(KVRProperty::LessonPane, 1);
    store.addListener(KVRProperty::LessonPane, [&](KVRProperty property, std::any value) {
        if (value.has_value() && std::any_cast<int>(value) == 2) store.remove(property);
    });
    store.addListener(KVRProperty::LessonPane, recorder.listener());
    store.setValue(KVRProperty::LessonPane, 2);
    // The second listener is still called by the firing under way, then hears the removal.
    EXPECT_EQ(recorder.calls, (std::vector<sCall>{{KVRProperty::LessonPane, 1}, {KVRProperty::LessonPane, -1},
                                                 {KVRProperty::LessonPane, 2}}));
    EXPECT_FALSE(store.valueSlot(KVRProperty::LessonPane).has_value());
}

// A manager the store keeps alive, which leaves the store as it ends, the way
// the managers do when the process's own store goes at exit.
class cLeavingManager {
public:
    cLeavingManager(cPropertyStore& store, bool setsAnother) : mStore(store), mSetsAnother(setsAnother) {
        mStore.connect(KVRProperty::LessonPane, this, [](KVRProperty, std::any) {});
    }
    ~cLeavingManager() {
        mStore.removeListeners(this);
        if (mSetsAnother) mStore.setValue(KVRProperty::LessonIndex, std::make_shared<cLeavingManager>(mStore, false));
    }

private:
    cPropertyStore& mStore;
    const bool mSetsAnother;
};

// Catches its fault only under AddressSanitizer (tools/test.sh's build): a
// value released after the store's events have gone touches freed memory,
// which an unsanitized build passes without a sign.
TEST(cPropertyStoreEndTest, ValuesThatLeaveTheStoreAsTheyEndAreReleasedFirst) {
    auto store = std::make_unique<cPropertyStore>();
    store->setValue(KVRProperty::LessonPane, 1);
    store->setValue(KVRProperty::UIManager, std::make_shared<cLeavingManager>(*store, true));
    // Under the address sanitizer a release after the events would fail here.
    store.reset();
}

TEST(cPropertyStoreEndTest, ReleasingTheValuesTakesThoseSetMeanwhileAndKeepsTheListeners) {
    cPropertyStore store;
    std::weak_ptr<cLeavingManager> manager;
    {
        auto made = std::make_shared<cLeavingManager>(store, true);
        manager = made;
        store.setValue(KVRProperty::UIManager, std::move(made));
    }
    int heard = 0;
    store.addListener(KVRProperty::LessonPane, [&heard](KVRProperty, const std::any&) { ++heard; });

    store.releaseValues();

    EXPECT_TRUE(manager.expired());
    EXPECT_FALSE(store.valueSlot(KVRProperty::UIManager).has_value());
    // What the manager set as it ended is gone too.
    EXPECT_FALSE(store.valueSlot(KVRProperty::LessonIndex).has_value());
    store.setValue(KVRProperty::LessonPane, 3);
    EXPECT_EQ(heard, 1);
}

TEST(cPropertyStoreInstanceTest, ScopedStoreIsInstalledForItsLifetimeOnly) {
    cPropertyStore& process = cPropertyStore::instance();
    {
        LumivorTest::cScopedPropertyStore scope;
        EXPECT_EQ(&cPropertyStore::instance(), &scope.store());
    }
    EXPECT_EQ(&cPropertyStore::instance(), &process);
}

}  // namespace
}  // namespace Lumivor
