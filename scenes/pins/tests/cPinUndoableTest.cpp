/*
 * Changes a pin set, steps the published records back and forth, and compares the set and its pins
 * with what they held before and after. cPinUndoableProducer listens to the set it is given and
 * publishes a cPinUndoable for a change it follows; cPinUndoTestHistory collects these, and a test
 * picks one by its index to undo or redo it. sPinUndoTestSet wires set, producer and history
 * together in the order they need. Checks of the list compare the pins' labels joined in set
 * order, so a pin in the wrong place fails as well as a missing one.
 */
#include "scenes/pins/cPinUndoable.h"
#include "scenes/pins/cPinUndoableProducer.h"

#include "scenes/pins/cMorphidexPinSet.h"
#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

#include "core/testing/LocaleTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using zemCore::ListChangeType;
using zemMath::Color3;
using zemMath::Vector3;
using zemVolumeApp::cMorphidexPinSet;
using zemVolumeApp::cPin;
using zemVolumeApp::cPinSet;
using zemVolumeApp::cPinUndoable;
using zemVolumeApp::cPinUndoableProducer;
using zemVolumeApp::PinSetType;

namespace {

// Stands in for the application's undo manager: keeps what the producers
// publish, and while it undoes or redoes keeps recording suspended, as the
// manager does, so that what an undo publishes lands apart.
class cPinUndoTestHistory {
public:
    // The listener holds the address of this history, so the history must stay where it is while
    // the producer can still publish. The cast is unchecked: follow only producers that publish
    // cPinUndoable records.
    void follow(zemUtilities::cUndoableProducer& producer) {
        producer.undoableCreated.addListener(1, [this](std::shared_ptr<zemUtilities::cUndoable> undoable) {
            (mApplying ? publishedWhileApplying : entries).push_back(
                std::static_pointer_cast<cPinUndoable>(std::move(undoable)));
        });
    }
    void undo(std::size_t index) { run(index, &zemUtilities::cUndoable::undo); }
    void redo(std::size_t index) { run(index, &zemUtilities::cUndoable::redo); }

    // Stepping a record leaves it in place, so the same index can be undone and redone again and
    // again.
    std::vector<std::shared_ptr<cPinUndoable>> entries;
    std::vector<std::shared_ptr<cPinUndoable>> publishedWhileApplying;

private:
    // A bad index is a fatal failure, which ends this function but not the test that called it.
    // The flag is up just for the step, so a record published from inside it goes to
    // publishedWhileApplying and the indices of entries stay as they were.
    void run(std::size_t index, void (zemUtilities::cUndoable::*step)()) {
        ASSERT_LT(index, entries.size());
        mApplying = true;
        (entries[index].get()->*step)();
        mApplying = false;
    }
    bool mApplying = false;
};

// The pin is bound to no structure and gets nothing but a label; later checks count on the colour
// it starts with, red.
std::shared_ptr<cPin> makeUndoTestPin(const char* label, PinSetType kind = PinSetType::User3D) {
    auto pin = std::make_shared<cPin>(kind, 0, nullptr);
    pin->setLabel(label);
    return pin;
}

// Joins the labels in the set's own order without a separator, so one-letter labels show content
// and order at once: B taken out of ABC and put back at the end reads "ACB".
std::string undoTestLabels(const cPinSet& set) {
    std::string labels;
    set.forEachPin([&labels](const std::shared_ptr<cPin>& pin) { labels += pin->getLabel().toStdString(); });
    return labels;
}

// A User3D set holding A, B and C, followed by its producer, whose records
// the history keeps.
struct sPinUndoTestSet {
    // The pins go in before the producer gets the set and the history starts to listen, so filling
    // the set leaves no record and the first change a test makes is entry 0. The listener points
    // at the history member: build the struct in place and do not copy it.
    sPinUndoTestSet() {
        set->addPins({a, b, c});
        producer->setPinSet(set);
        history.follow(*producer);
    }
    std::shared_ptr<cPinSet> set = std::make_shared<cPinSet>("User3DPins", PinSetType::User3D, nullptr, nullptr);
    std::shared_ptr<cPinUndoableProducer> producer = std::make_shared<cPinUndoableProducer>(PinSetType::User3D);
    cPinUndoTestHistory history;
    std::shared_ptr<cPin> a = makeUndoTestPin("A");
    std::shared_ptr<cPin> b = makeUndoTestPin("B");
    std::shared_ptr<cPin> c = makeUndoTestPin("C");
};

// The labels are looked up in English.
class cPinUndoTest : public zemTest::cLocaleFixture {
protected:
    // An override replaces the base SetUp, so that one has to be called by hand. The language is
    // chosen after it, so nothing the base does can replace the choice.
    void SetUp() override {
        cLocaleFixture::SetUp();
        setCurrentCode(u"en");
    }
};

}  // namespace

// An undone removal puts the pin at the end and not in its old place: ABC without B is AC, and the
// undo gives ACB. The redo must then go by the pin and not by its old index 1, which now holds C,
// to arrive at AC again. An undone clear does restore the order, ABC.
TEST_F(cPinUndoTest, ListChangesUndoAndRedo) {
    struct sCase {
        const char* name;
        std::function<void(sPinUndoTestSet&)> change;
        ListChangeType type;
        const char* undoLabel;
        const char* redoLabel;
        const char* labelsAfterChange;
        const char* labelsAfterUndo;
    };
    const auto d = makeUndoTestPin("D");
    const sCase cases[] = {
        {"add", [&d](sPinUndoTestSet& t) { t.set->addPin(d); }, ListChangeType::Added, "Undo New Pin Added",
         "Redo New Pin Added", "ABCD", "ABC"},
        {"remove", [](sPinUndoTestSet& t) { t.set->removePin(t.b); }, ListChangeType::Removed, "Undo Pin Deleted",
         "Redo Pin Deleted", "AC", "ACB"},
        {"clear", [](sPinUndoTestSet& t) { t.set->removeAllPins(); }, ListChangeType::Cleared, "Undo All Pins Deleted",
         "Redo All Pins Deleted", "", "ABC"},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        sPinUndoTestSet t;
        test.change(t);
        ASSERT_EQ(t.history.entries.size(), 1u);
        const cPinUndoable& record = *t.history.entries[0];
        EXPECT_EQ(record.getChangeType(), test.type);
        EXPECT_FALSE(record.isLabelRecord());
        EXPECT_EQ(record.getProducer(), t.producer);
        EXPECT_EQ(record.getUndoLabel(), zemCore::cString(test.undoLabel));
        EXPECT_EQ(record.getRedoLabel(), zemCore::cString(test.redoLabel));
        EXPECT_TRUE(record.isSignificant());
        EXPECT_TRUE(record.isStandalone());
        EXPECT_EQ(undoTestLabels(*t.set), test.labelsAfterChange);

        t.history.undo(0);
        EXPECT_EQ(undoTestLabels(*t.set), test.labelsAfterUndo);
        t.history.redo(0);
        EXPECT_EQ(undoTestLabels(*t.set), test.labelsAfterChange);
        // A second undo after the redo shows that a step does not use a record up; for the clear
        // this means that it still holds its pins.
        t.history.undo(0);
        EXPECT_EQ(undoTestLabels(*t.set), test.labelsAfterUndo);
        // The steps alter the very set the producer listens to. Nothing may be published for that,
        // and the ignoring flag has to be down again afterwards, or the next change would go
        // unrecorded.
        EXPECT_TRUE(t.history.publishedWhileApplying.empty());
        EXPECT_EQ(t.history.entries.size(), 1u);
        EXPECT_FALSE(t.producer->isIgnoringChanges());
    }
}

TEST_F(cPinUndoTest, ClearRecordsThePinsBeforeTheyGoAndUndoBringsBackTheSameObjects) {
    sPinUndoTestSet t;
    std::size_t heldWhenPublished = 0;
    // A second listener, beside the history's, counts the pins the set holds at the moment the
    // record is published. 3 means that the record comes before the set is emptied; 0 would mean
    // that it comes after.
    t.producer->undoableCreated.addListener(2, [&t, &heldWhenPublished](std::shared_ptr<zemUtilities::cUndoable>) {
        t.set->forEachPin([&heldWhenPublished](const std::shared_ptr<cPin>&) { ++heldWhenPublished; });
    });
    t.set->removeAllPins();
    ASSERT_EQ(t.history.entries.size(), 1u);
    EXPECT_EQ(heldWhenPublished, 3u);
    const cPinUndoable& record = *t.history.entries[0];
    // A clear concerns several pins, so getPin is null and the pins are in getClearedPins. The
    // vectors compare shared pointers, so equal means the very same objects in the same order, not
    // copies with equal values.
    EXPECT_EQ(record.getPin(), nullptr);
    EXPECT_EQ(record.getClearedPins(), (std::vector<std::shared_ptr<cPin>>{t.a, t.b, t.c}));

    t.history.undo(0);
    std::vector<std::shared_ptr<cPin>> restored;
    t.set->forEachPin([&restored](const std::shared_ptr<cPin>& pin) { restored.push_back(pin); });
    EXPECT_EQ(restored, (std::vector<std::shared_ptr<cPin>>{t.a, t.b, t.c}));
    EXPECT_TRUE(t.history.publishedWhileApplying.empty());

    // An empty set fires nothing, so there is nothing to record.
    t.set->removeAllPins();
    t.set->removeAllPins();
    // One record from the clear at the top and one from the clear after the undo; the clear of the
    // already empty set adds none.
    EXPECT_EQ(t.history.entries.size(), 2u);
}

TEST_F(cPinUndoTest, AChangeOfLabelColourAndPositionIsOneRecordWhoseStepsAlternate) {
    struct sCase {
        const char* name;
        std::function<void(sPinUndoTestSet&, const cPin& target)> change;
    };
    const sCase cases[] = {
        {"updatePin", [](sPinUndoTestSet& t, const cPin& target) { t.set->updatePin(t.b, target); }},
        {"a batch of setters",
         [](sPinUndoTestSet& t, const cPin& target) {
             // Between beginBatch and endBatch the three setters count as one change. Had each of
             // them published its own record, the size check below would find three.
             t.b->beginBatch();
             t.b->setLabel(target.getLabel());
             t.b->setColor(target.getColor());
             t.b->setPosition(target.getPosition());
             t.b->endBatch();
         }},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        sPinUndoTestSet t;
        t.b->setPosition({1.0f, 2.0f, 3.0f});
        // A copy of b that gets the three new values, while the copy named before keeps the old
        // ones. Both stay as they are when the steps change b itself.
        cPin target(*t.b);
        target.setLabel("Moved");
        target.setColor({0.0f, 1.0f, 0.0f});
        target.setPosition({4.0f, 5.0f, 6.0f});
        const cPin before(*t.b);
        // The setPosition above ran with the producer already following b. What it published is
        // dropped here, so that index 0 is the change under test.
        t.history.entries.clear();

        test.change(t, target);
        ASSERT_EQ(t.history.entries.size(), 1u);
        const cPinUndoable& record = *t.history.entries[0];
        EXPECT_EQ(record.getChangeType(), ListChangeType::Changed);
        EXPECT_EQ(record.getPin(), t.b);
        EXPECT_EQ(record.getUndoLabel(), zemCore::cString("Undo Pin Change"));
        EXPECT_EQ(record.getRedoLabel(), zemCore::cString("Redo Pin Change"));
        EXPECT_TRUE(t.b->sameAttributes(target));

        // Even steps undo and odd ones redo, so b goes before, target, before, target. Two rounds
        // show that neither side is lost on the way, and the loop ends with the change applied.
        for (int step = 0; step < 4; ++step) {
            const bool undoing = step % 2 == 0;
            if (undoing)
                t.history.undo(0);
            else
                t.history.redo(0);
            SCOPED_TRACE(step);
            EXPECT_TRUE(t.b->sameAttributes(undoing ? before : target));
            EXPECT_EQ(t.b->getLabel(), zemCore::cString(undoing ? "B" : "Moved"));
            EXPECT_EQ(t.b->getColor(), (undoing ? Color3<float>(1.0f, 0.0f, 0.0f) : Color3<float>(0.0f, 1.0f, 0.0f)));
            EXPECT_EQ(t.b->getPosition(),
                      (undoing ? Vector3<float>(1.0f, 2.0f, 3.0f) : Vector3<float>(4.0f, 5.0f, 6.0f)));
        }
        EXPECT_EQ(t.history.entries.size(), 1u);
        EXPECT_TRUE(t.history.publishedWhileApplying.empty());

        // The producer still records the next change on its own.
        t.a->setColor({0.0f, 0.0f, 1.0f});
        ASSERT_EQ(t.history.entries.size(), 2u);
        // Entry 1 is the colour change of a; the record of b stays at index 0 and is not touched.
        t.history.undo(1);
        EXPECT_EQ(t.a->getColor(), Color3<float>(1.0f, 0.0f, 0.0f));
    }
}

TEST_F(cPinUndoTest, DatasetPinsRecordTheirLabelVisibilityOnly) {
    // Loaded as the dataset loads them: hidden, the label shown.
    auto set = std::make_shared<cMorphidexPinSet>("DatasetPins", PinSetType::Dataset, nullptr, nullptr);
    std::string error;
    set->loadPins(json11::Json::parse(R"([{"pinId": "p-1", "structureId": 5}])", error));
    std::shared_ptr<cPin> pin;
    set->forEachPin([&pin](const std::shared_ptr<cPin>& held) { pin = held; });
    ASSERT_TRUE(pin);
    ASSERT_TRUE(pin->isTextVisible());
    auto producer = std::make_shared<cPinUndoableProducer>(PinSetType::Dataset);
    // The pins have to be loaded by now: this producer follows the pins the set holds at the
    // hand-over, as the end of the test shows with one that is added later.
    producer->setPinSet(set);
    cPinUndoTestHistory history;
    history.follow(*producer);

    pin->setTextVisible(false);
    pin->setTextVisible(true);
    ASSERT_EQ(history.entries.size(), 2u);
    // The state is the one after the change: 0 for a hidden label, 1 for a shown one. A redo sets
    // this state, an undo the opposite.
    EXPECT_EQ(history.entries[0]->getLabelVisibleState(), 0);
    EXPECT_EQ(history.entries[1]->getLabelVisibleState(), 1);
    for (const auto& record : history.entries) {
        EXPECT_TRUE(record->isLabelRecord());
        EXPECT_EQ(record->getPin(), pin);
        EXPECT_EQ(record->getUndoLabel(), zemCore::cString("Undo Pin Change"));
        EXPECT_EQ(record->getRedoLabel(), zemCore::cString("Redo Pin Change"));
    }

    // From a shown label, undoing entry 1 (state 1) hides it, undoing entry 0 (state 0) shows it,
    // and redoing entry 0 hides it again. Each of the three steps flips the flag and so publishes
    // a record of its own.
    history.undo(1);
    EXPECT_FALSE(pin->isTextVisible());
    history.undo(0);
    EXPECT_TRUE(pin->isTextVisible());
    history.redo(0);
    EXPECT_FALSE(pin->isTextVisible());
    // Label records do not look at the ignoring flag: the manager's own
    // suspension keeps those of an undo out of its history.
    EXPECT_EQ(history.publishedWhileApplying.size(), 3u);
    EXPECT_FALSE(producer->isIgnoringChanges());

    // Neither list changes nor pins added after the hand-over are followed.
    const auto later = makeUndoTestPin("Tibia", PinSetType::Dataset);
    set->addPin(later);
    later->setTextVisible(true);
    // This pin is still followed, yet its new colour leaves no record.
    pin->setColor({0.0f, 0.0f, 1.0f});
    set->removePin(later);
    EXPECT_EQ(history.entries.size(), 2u);
}

TEST_F(cPinUndoTest, ASetThatIsLeftRecordsNothing) {
    for (const PinSetType kind : {PinSetType::User3D, PinSetType::Dataset}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto first = std::make_shared<cPinSet>("First", kind, nullptr, nullptr);
        auto second = std::make_shared<cPinSet>("Second", kind, nullptr, nullptr);
        const auto inFirst = makeUndoTestPin("A", kind);
        const auto inSecond = makeUndoTestPin("B", kind);
        first->addPin(inFirst);
        second->addPin(inSecond);
        auto producer = std::make_shared<cPinUndoableProducer>(kind);
        cPinUndoTestHistory history;
        history.follow(*producer);
        // A label change for the dataset's producer, a list change for the
        // others.
        const auto change = [kind](cPinSet& set, const std::shared_ptr<cPin>& pin) {
            // Flipping the flag makes this a real change whatever state the label starts in.
            if (kind == PinSetType::Dataset)
                pin->setTextVisible(!pin->isTextVisible());
            else
                set.removePin(pin);
        };

        producer->setPinSet(first);
        // There is no null in between, so the producer has to leave the first set and its pins on
        // its own when it gets the second.
        producer->setPinSet(second);
        change(*first, inFirst);
        EXPECT_TRUE(history.entries.empty());
        change(*second, inSecond);
        EXPECT_EQ(history.entries.size(), 1u);

        producer->setPinSet(nullptr);
        // The User3D round has just emptied the second set, so a pin goes in for the next removal
        // to act on. The count stays at 1 because the producer has let go.
        second->addPin(inFirst);
        change(*second, inFirst);
        EXPECT_EQ(history.entries.size(), 1u);
        // Counting records would miss a listener that stays attached and does nothing; these two
        // look for the attachment itself.
        EXPECT_FALSE(first->pinsDidChange.hasListeners());
        EXPECT_FALSE(inFirst->textVisibilityChanged.hasListeners());
    }
}

// A step that no longer fits must leave the set as it is and publish nothing. Applied regardless,
// the undone removal would leave B in the set twice (ACBB), and the redone add would do the same
// with D (ABCDD).
TEST_F(cPinUndoTest, RecordsThatCannotApplyChangeNothing) {
    struct sCase {
        const char* name;
        std::function<void(sPinUndoTestSet&)> change;
        // Between the change and the step.
        std::function<void(sPinUndoTestSet&)> meanwhile;
        bool undo;
        const char* labelsAfter;
    };
    const sCase cases[] = {
        {"undo of an add after the producer let go", [](sPinUndoTestSet& t) { t.set->addPin(makeUndoTestPin("D")); },
         [](sPinUndoTestSet& t) { t.producer->setPinSet(nullptr); }, true, "ABCD"},
        {"undo of a clear after the producer let go", [](sPinUndoTestSet& t) { t.set->removeAllPins(); },
         [](sPinUndoTestSet& t) { t.producer->setPinSet(nullptr); }, true, ""},
        {"undo of a change after the producer let go", [](sPinUndoTestSet& t) { t.a->setLabel("Z"); },
         [](sPinUndoTestSet& t) { t.producer->setPinSet(nullptr); }, true, "ZBC"},
        {"undo of a removal whose pin is back", [](sPinUndoTestSet& t) { t.set->removePin(t.b); },
         [](sPinUndoTestSet& t) {
             // The flag keeps this addition out of the history. Without it a second record would
             // be published and the check for one entry below would fail.
             t.producer->setIgnoringChanges(true);
             t.set->addPin(t.b);
             t.producer->setIgnoringChanges(false);
         },
         true, "ACB"},
        {"redo of an add whose pin is there", [](sPinUndoTestSet& t) { t.set->addPin(makeUndoTestPin("D")); },
         [](sPinUndoTestSet&) {}, false, "ABCD"},
        {"undo of an add whose pin is gone", [](sPinUndoTestSet& t) { t.set->addPin(makeUndoTestPin("D")); },
         [](sPinUndoTestSet& t) {
             t.producer->setIgnoringChanges(true);
             // Index 3 is D, the fourth pin of ABCD.
             t.set->removePinAt(3);
             t.producer->setIgnoringChanges(false);
         },
         true, "ABC"},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.name);
        sPinUndoTestSet t;
        test.change(t);
        test.meanwhile(t);
        ASSERT_EQ(t.history.entries.size(), 1u);
        if (test.undo)
            t.history.undo(0);
        else
            t.history.redo(0);
        EXPECT_EQ(undoTestLabels(*t.set), test.labelsAfter);
        EXPECT_TRUE(t.history.publishedWhileApplying.empty());
    }
}

TEST_F(cPinUndoTest, AClearedRecordCostsItsPins) {
    sPinUndoTestSet t;
    t.set->removePin(t.c);
    // C has gone first, so the two clears differ in size: two pins here, three in the later one.
    t.set->removeAllPins();
    t.set->addPins({t.a, t.b, t.c});
    t.set->removeAllPins();
    // Removed C, cleared A B, added A, B and C one each, cleared A B C.
    ASSERT_EQ(t.history.entries.size(), 6u);
    const int twoCleared = t.history.entries[1]->getMemoryCost();
    const int threeCleared = t.history.entries[5]->getMemoryCost();
    for (const std::size_t single : {0u, 2u, 3u, 4u}) EXPECT_EQ(t.history.entries[single]->getMemoryCost(), 12);
    EXPECT_GT(twoCleared, 12);
    // What a clear costs beyond 12 must grow in step with the number of its pins. If a pin cost
    // 40, say, the clears would come to 92 and 132, and 80 / 2 * 3 is 120. The division leaves no
    // remainder as long as both pins cost the same.
    EXPECT_EQ(threeCleared - 12, (twoCleared - 12) / 2 * 3);
}
