/*
 * Checks that a connection set ends exactly the connections made through it, both on request and
 * when it is destroyed, and that it copes with a source that died first. A source owns two events
 * and a listener records what it hears. Values from one event are stored negated, so a single
 * vector shows which event fired as well as the order.
 */
#include "core/cConnectionSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zemCore::cConnectionSet;
using zemCore::EventBase;

struct sConnectionSetSource {
    EventBase<int> changed;
    EventBase<int> moved;
};

struct sConnectionSetListener {
    std::vector<int> heard;
    void onChanged(int value) { heard.push_back(value); }
    void onMoved(int value) { heard.push_back(-value); }
};

TEST(cConnectionSetTest, LeavesEveryEventItJoinedAndOnlyThose) {
    auto source = std::make_shared<sConnectionSetSource>();
    sConnectionSetListener listener;
    sConnectionSetListener bystander;
    // Connected directly and not through the set, so this listener still hears 3 after the set has
    // been emptied.
    source->changed.connect(&bystander, &sConnectionSetListener::onChanged);
    {
        cConnectionSet set;
        const auto join = set.joining(source, &listener);
        join(source->changed, &sConnectionSetListener::onChanged);
        join(source->moved, &sConnectionSetListener::onMoved);
        // Joined twice: both connections leave.
        set.connect(source->changed, &listener, &sConnectionSetListener::onChanged);
        source->changed.fire(1);
        source->moved.fire(2);
        EXPECT_EQ(listener.heard, (std::vector<int>{1, 1, -2}));

        set.disconnectAll();
        EXPECT_TRUE(set.empty());
        source->changed.fire(3);
        source->moved.fire(4);
        EXPECT_EQ(listener.heard, (std::vector<int>{1, 1, -2}));

        // The join function made before disconnectAll() still adds to the same set. This
        // connection is left for the set's destructor to end.
        join(source->moved, &sConnectionSetListener::onMoved);
    }
    // The set has gone: so has what it joined after it was emptied.
    source->moved.fire(5);
    EXPECT_EQ(listener.heard, (std::vector<int>{1, 1, -2}));
    EXPECT_EQ(bystander.heard, (std::vector<int>{1, 3}));
}

TEST(cConnectionSetTest, ASourceThatWentFirstIsLeftAlone) {
    sConnectionSetListener listener;
    cConnectionSet set;
    {
        auto source = std::make_shared<sConnectionSetSource>();
        // The set is declared outside this block, so it outlives the only shared_ptr the test
        // holds to the source.
        set.joining(source, &listener)(source->changed, &sConnectionSetListener::onChanged);
        source->changed.fire(1);
    }
    // Reaching the gone source's event would be a use after free (ASan).
    set.disconnectAll();
    EXPECT_EQ(listener.heard, (std::vector<int>{1}));
}

}  // namespace
