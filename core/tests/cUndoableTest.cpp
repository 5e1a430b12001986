#include "core/cUndoable.h"
#include "core/cUndoableProducer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class cCountingUndoable : public zemUtilities::cUndoable {
public:
    using cUndoable::cUndoable;
    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return true; }
    zemCore::cString getRedoLabel() const override { return zemCore::cString(u"Redo Count"); }
    zemCore::cString getUndoLabel() const override { return zemCore::cString(u"Undo Count"); }
};

class cCountingProducer : public zemUtilities::cUndoableProducer {
public:
    void changed() { publish(std::make_shared<cCountingUndoable>(shared_from_this())); }
};

TEST(cUndoableTest, UndoAndRedoFlipDoneAndTheCostIsFixed) {
    cCountingUndoable undoable(nullptr);
    EXPECT_TRUE(undoable.isDone());
    EXPECT_EQ(undoable.getProducer(), nullptr);
    EXPECT_EQ(undoable.getMemoryCost(), 12);
    undoable.undo();
    EXPECT_FALSE(undoable.isDone());
    undoable.undo();
    EXPECT_TRUE(undoable.isDone());
    undoable.redo();
    EXPECT_FALSE(undoable.isDone());
}

TEST(cUndoableProducerTest, PublishesUndoablesThatKeepTheirProducer) {
    auto producer = std::make_shared<cCountingProducer>();
    std::vector<std::shared_ptr<zemUtilities::cUndoable>> recorded;
    producer->undoableCreated.addListener(1, [&](std::shared_ptr<zemUtilities::cUndoable> undoable) {
        recorded.push_back(std::move(undoable));
    });
    EXPECT_FALSE(producer->isIgnoringChanges());
    producer->changed();
    producer->changed();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_NE(recorded[0], recorded[1]);
    EXPECT_EQ(recorded[0]->getProducer(), producer);
    // The base leaves the flag to its subclasses: it publishes regardless.
    producer->setIgnoringChanges(true);
    producer->changed();
    EXPECT_EQ(recorded.size(), 3u);
    EXPECT_TRUE(producer->isIgnoringChanges());
}

}  // namespace
