/*
 * Changes to an object state model become undoable edits through a producer, and these tests fix
 * when an edit appears, what it is called and what it restores. The fixture links one producer to
 * one model with three added objects; a recording history collects the published edits, and a
 * counter on the model counts change records. A test changes the model, then undoes or redoes the
 * collected entries and reads the state bytes back. In those bytes 1 means added, 2 visible, 4
 * highlighted and 8 pinned, so 3 is a shown object and 7 a highlighted one.
 */
#include "termdb/cIdentifiableObjectStateModelUndoable.h"
#include "termdb/cIdentifiableObjectStateModelUndoableProducer.h"

#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zemMorphidex::cIdentifiableObjectStateModelUndoable;
using zemMorphidex::cIdentifiableObjectStateModelUndoableProducer;
using zemVolumeApp::cVolumeAppIdentifiableObjectStateModel;

// Stands in for the undo manager: keeps every published undoable.
class cRecordingUndoHistory {
public:
    // The listener captures this and stays registered, so the history has to live until the last
    // change the producer reports.
    explicit cRecordingUndoHistory(zemUtilities::cUndoableProducer& producer) {
        producer.undoableCreated.addListener(1, [this](std::shared_ptr<zemUtilities::cUndoable> undoable) {
            entries.push_back(std::move(undoable));
        });
    }
    std::vector<std::shared_ptr<zemUtilities::cUndoable>> entries;
};

class cStateUndoTest : public zemTest::cLocaleFixture {
protected:
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
        objects = std::make_shared<cVolumeAppIdentifiableObjectStateModel>();
        for (const std::uint16_t id : {5, 6, 7}) objects->setAdded(id, true);
        producer = std::make_shared<cIdentifiableObjectStateModelUndoableProducer>();
        producer->setStateModel(objects);
        // Attached after the adds, so a test starts with records at 0 and objects 5, 6 and 7 at
        // byte 1.
        objects->stateChanged.addListener(9, [this](const zemMorphidex::cIdentifiableObjectStateModelEvent&) {
            ++records;
        });
    }

    std::shared_ptr<cVolumeAppIdentifiableObjectStateModel> objects;
    std::shared_ptr<cIdentifiableObjectStateModelUndoableProducer> producer;
    int records = 0;
};

TEST_F(cStateUndoTest, OneChangeUndoesAndRedoes) {
    cRecordingUndoHistory history(*producer);
    objects->setVisible(5, true);
    ASSERT_EQ(history.entries.size(), 1u);
    const auto& shown = history.entries[0];
    EXPECT_EQ(shown->getProducer(), producer);
    EXPECT_EQ(shown->getUndoLabel(), zemCore::cString(u"Undo Add Structure"));
    EXPECT_EQ(shown->getRedoLabel(), zemCore::cString(u"Redo Add Structure"));
    EXPECT_TRUE(shown->isSignificant());
    EXPECT_FALSE(shown->isStandalone());
    EXPECT_EQ(shown->getMemoryCost(), 12);

    // Showing object 5 has already raised a record. Counted from zero, the 2 below means one
    // record for the undo and one for the redo.
    records = 0;
    shown->undo();
    EXPECT_EQ(objects->getState(5), 1);
    shown->redo();
    EXPECT_EQ(objects->getState(5), 3);
    EXPECT_EQ(records, 2);
    // Undo and redo made no edits of their own, and the producer listens
    // again afterwards.
    EXPECT_EQ(history.entries.size(), 1u);
    EXPECT_FALSE(producer->isIgnoringChanges());
}

TEST_F(cStateUndoTest, ABatchIsOneEdit) {
    cRecordingUndoHistory history(*producer);
    objects->beginBatch();
    // Highlighting also shows: object 5 goes from 1 to 7, while object 6 goes from 1 to 3. The two
    // differing changes share one entry, which therefore carries the general label.
    objects->setHighlighted(5, true);
    objects->setVisible(6, true);
    objects->endBatch();
    // Changes that cancel out make no record and so no edit.
    objects->beginBatch();
    objects->setVisible(7, true);
    objects->setVisible(7, false);
    objects->endBatch();
    ASSERT_EQ(history.entries.size(), 1u);
    EXPECT_EQ(history.entries[0]->getUndoLabel(), zemCore::cString(u"Undo Actions"));
    EXPECT_EQ(history.entries[0]->getRedoLabel(), zemCore::cString(u"Redo Actions"));

    records = 0;
    history.entries[0]->undo();
    // Both objects are restored inside a single record, just as they were changed.
    EXPECT_EQ(records, 1);
    EXPECT_EQ(objects->getState(5), 1);
    EXPECT_EQ(objects->getState(6), 1);
    history.entries[0]->redo();
    EXPECT_EQ(objects->getState(5), 7);
    EXPECT_EQ(objects->getState(6), 3);
    EXPECT_EQ(history.entries.size(), 1u);
}

TEST_F(cStateUndoTest, FollowsTheCurrentModelButUndoesOnItsOwn) {
    cRecordingUndoHistory history(*producer);
    objects->setVisible(5, true);
    auto next = std::make_shared<cVolumeAppIdentifiableObjectStateModel>();
    next->setAdded(5, true);
    producer->setStateModel(next);
    // The producer has moved on to the next model, so this change to the old one must not add an
    // entry.
    objects->setVisible(6, true);
    ASSERT_EQ(history.entries.size(), 1u);
    next->setVisible(5, true);
    ASSERT_EQ(history.entries.size(), 2u);

    // An entry keeps the model it was recorded on: object 5 of the old model returns to 1, while
    // object 5 of the new model stays at 3.
    history.entries[0]->undo();
    EXPECT_EQ(objects->getState(5), 1);
    EXPECT_EQ(next->getState(5), 3);

    producer->setStateModel(nullptr);
    next->setVisible(5, false);
    EXPECT_EQ(history.entries.size(), 2u);
}

TEST_F(cStateUndoTest, LeavesTheModelWithTheProducer) {
    cRecordingUndoHistory history(*producer);
    // The fixture gives up its pointer before the model changes; the model must then have no
    // listener left that publishes.
    producer.reset();
    objects->setVisible(5, true);
    EXPECT_TRUE(history.entries.empty());
}

TEST_F(cStateUndoTest, UnownedProducerFails) {
    // It lives on the stack without a shared_ptr, so asking it for a shared pointer to itself
    // throws std::bad_weak_ptr.
    cIdentifiableObjectStateModelUndoableProducer unowned;
    unowned.setStateModel(objects);
    // Detaching the fixture's own producer leaves the unowned one as the producer that reacts to
    // the change.
    producer->setStateModel(nullptr);
    EXPECT_THROW(objects->setVisible(5, true), std::bad_weak_ptr);
    unowned.setStateModel(nullptr);
}

TEST_F(cStateUndoTest, LabelsNameTheKindOfOneChange) {
    // Rows: previous byte; columns: new byte, both in the order below.
    // H highlight, D dehighlight, A add (show), R remove (hide), X actions.
    const std::uint8_t normalBytes[] = {0, 1, 3, 7, 11, 15};
    // Read as kinds[from][to]. From 1 to 3 is row 1, column 2, an A; from 3 to 7 is row 2, column
    // 3, an H; from 3 to 11 changes the pin alone and gives X.
    const char* const kinds[] = {"XXAHAH", "XXAHAH", "RRXHXH", "RRDXDX", "RRXHXH", "RRDXDX"};
    const std::map<char, std::pair<std::u16string, std::u16string>> labels = {
        {'H', {u"Undo Highlight Structure", u"Redo Highlight Structure"}},
        {'D', {u"Undo Dehighlight Structure", u"Redo Dehighlight Structure"}},
        {'A', {u"Undo Add Structure", u"Redo Add Structure"}},
        {'R', {u"Undo Remove Structure", u"Redo Remove Structure"}},
        {'X', {u"Undo Actions", u"Redo Actions"}},
    };
    for (std::size_t from = 0; from < 6; ++from) {
        for (std::size_t to = 0; to < 6; ++to) {
            SCOPED_TRACE(std::to_string(normalBytes[from]) + " to " + std::to_string(normalBytes[to]));
            // sFlagChange takes the new byte first and the previous one second.
            const cIdentifiableObjectStateModelUndoable undoable(
                producer, objects, {{5, zemMorphidex::sFlagChange{normalBytes[to], normalBytes[from]}}});
            const auto& [undoLabel, redoLabel] = labels.at(kinds[from][to]);
            EXPECT_EQ(undoable.getUndoLabel(), zemCore::cString(undoLabel.c_str()));
            EXPECT_EQ(undoable.getRedoLabel(), zemCore::cString(redoLabel.c_str()));
        }
    }
    const cIdentifiableObjectStateModelUndoable empty(producer, objects, {});
    EXPECT_EQ(empty.getUndoLabel(), zemCore::cString(u"Undo Actions"));
    // Without a producer or a model nothing changes.
    cIdentifiableObjectStateModelUndoable orphan(nullptr, objects, {{5, zemMorphidex::sFlagChange{3, 1}}});
    // A redo that took effect would write 3, so the byte 1 left by SetUp shows that nothing was
    // written.
    orphan.redo();
    EXPECT_EQ(objects->getState(5), 1);
}

}  // namespace
