#include "core/cUndoManager.h"

#include "core/cGroupUndoable.h"
#include "core/cUndoable.h"
#include "core/text/LocalizedString.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using zemCore::cString;
using zemUtilities::cGroupUndoable;
using zemUtilities::cUndoable;
using zemUtilities::cUndoManager;

namespace {

// An edit of a chosen cost that logs its undo and redo, and may throw.
class cLoggedUndoable : public cUndoable {
public:
    cLoggedUndoable(std::string name, int cost, std::vector<std::string>* log)
        : cUndoable(nullptr), mName(std::move(name)), mCost(cost), mLog(log) {}
    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return true; }
    cString getRedoLabel() const override { return cString("Redo " + mName); }
    cString getUndoLabel() const override { return cString("Undo " + mName); }
    void redo() override {
        if (throws) throw std::runtime_error("refused");
        if (during) during();
        mLog->push_back("redo " + mName);
        toggleDone();
    }
    void undo() override {
        if (throws) throw std::runtime_error("refused");
        if (during) during();
        mLog->push_back("undo " + mName);
        toggleDone();
    }
    int getMemoryCost() const override { return mCost; }

    bool throws = false;
    // Runs inside undo and redo, as a model's listeners do.
    std::function<void()> during;

private:
    std::string mName;
    int mCost;
    std::vector<std::string>* mLog;
};

class cUndoManagerTest : public testing::Test {
protected:
    cUndoManagerTest() {
        manager.canRedoChanged.addListener(1, [this](bool can) { events.push_back(std::string("can redo ") + (can ? "1" : "0")); });
        manager.redoLabelChanged.addListener(1, [this](cString label) { events.push_back("redo label " + label.toStdString()); });
        manager.canUndoChanged.addListener(1, [this](bool can) { events.push_back(std::string("can undo ") + (can ? "1" : "0")); });
        manager.undoLabelChanged.addListener(1, [this](cString label) { events.push_back("undo label " + label.toStdString()); });
    }

    std::shared_ptr<cLoggedUndoable> edit(const std::string& name, int cost = 100) {
        return std::make_shared<cLoggedUndoable>(name, cost, &log);
    }

    cUndoManager manager{cString("Can't Undo"), cString("Can't Redo")};
    std::vector<std::string> log;
    std::vector<std::string> events;
};

TEST_F(cUndoManagerTest, RecordsNothingUntilRecordingResumes) {
    EXPECT_FALSE(manager.canUndo() || manager.canRedo());
    EXPECT_EQ(manager.getUndoLabel(), cString("Can't Undo"));
    manager.addUndoable(edit("A"));
    manager.beginGroup(cString("Undo G"), cString("Redo G"));
    EXPECT_EQ(manager.getGroupDepth(), 0);
    manager.endGroup();
    EXPECT_TRUE(manager.getHistory().empty());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(manager.resumeRecording());
    manager.addUndoable(nullptr);
    EXPECT_TRUE(manager.getHistory().empty());
    manager.addUndoable(edit("A"));
    EXPECT_EQ(events, (std::vector<std::string>{"can undo 1", "undo label Undo A"}));
}

TEST_F(cUndoManagerTest, UndoAndRedoMoveTheCursorAndFireInOrder) {
    manager.resumeRecording();
    manager.addUndoable(edit("A"));
    events.clear();
    manager.undo();
    EXPECT_EQ(log, std::vector<std::string>{"undo A"});
    EXPECT_EQ(events, (std::vector<std::string>{"can redo 1", "redo label Redo A", "can undo 0", "undo label Can't Undo"}));
    events.clear();
    manager.undo();
    EXPECT_TRUE(events.empty());
    manager.redo();
    EXPECT_EQ(events, (std::vector<std::string>{"can redo 0", "redo label Can't Redo", "can undo 1", "undo label Undo A"}));
    manager.redo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo A", "redo A"}));

    // Three recorded, two undone, a fourth replaces them.
    manager.addUndoable(edit("B"));
    manager.addUndoable(edit("C"));
    manager.undo();
    manager.undo();
    EXPECT_EQ(manager.getRedoLabel(), cString("Redo B"));
    EXPECT_EQ(manager.getMemoryUsed(), 300);
    manager.addUndoable(edit("D", 7));
    EXPECT_EQ(manager.getHistory().size(), 2u);
    EXPECT_EQ(manager.getCursor(), 2u);
    EXPECT_EQ(manager.getMemoryUsed(), 107);
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.getRedoLabel(), cString("Can't Redo"));
}

TEST_F(cUndoManagerTest, EditsMadeWhileUndoingAreNotRecorded) {
    manager.resumeRecording();
    auto reentrant = edit("A");
    reentrant->during = [this] {
        EXPECT_TRUE(manager.isRecordingSuspended());
        manager.addUndoable(edit("echo"));
        manager.beginGroup(cString("Undo X"), cString("Redo X"));
        manager.endGroup();
    };
    manager.addUndoable(reentrant);
    manager.undo();
    manager.redo();
    EXPECT_EQ(manager.getHistory().size(), 1u);
    EXPECT_EQ(manager.getCursor(), 1u);
    EXPECT_FALSE(manager.isRecordingSuspended());

    // An edit that throws leaves recording on, the flags and labels telling
    // where the cursor now stands, and the exception goes on.
    auto failing = edit("F");
    failing->throws = true;
    manager.addUndoable(failing);
    EXPECT_THROW(manager.undo(), std::runtime_error);
    EXPECT_FALSE(manager.isRecordingSuspended());
    EXPECT_EQ(manager.getCursor(), 1u);
    EXPECT_TRUE(manager.canRedo());
    EXPECT_EQ(manager.getRedoLabel(), cString("Redo F"));
    EXPECT_TRUE(manager.canUndo());
    EXPECT_EQ(manager.getUndoLabel(), cString("Undo A"));
    EXPECT_THROW(manager.redo(), std::runtime_error);
    EXPECT_FALSE(manager.isRecordingSuspended());
    EXPECT_FALSE(manager.canRedo());
    EXPECT_EQ(manager.getRedoLabel(), cString("Can't Redo"));
    EXPECT_EQ(manager.getUndoLabel(), cString("Undo F"));
    manager.addUndoable(edit("after"));
    EXPECT_EQ(manager.getUndoLabel(), cString("Undo after"));
}

TEST_F(cUndoManagerTest, KeepsTheHistoryWithinItsBudget) {
    struct sRow {
        std::vector<int> costs;
        std::size_t entries;
        int used;
    };
    const sRow rows[] = {
        {{400000, 400000, 400000}, 2, 800000},
        {{400000, 400000, 200000}, 3, 1000000},
        {{1, 1000000}, 1, 1000000},
        {{5, 1000001}, 0, 0},
    };
    for (const sRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.costs.back()));
        cUndoManager history(cString("Can't Undo"), cString("Can't Redo"));
        history.resumeRecording();
        for (std::size_t at = 0; at < row.costs.size(); ++at)
            history.addUndoable(edit(std::to_string(at), row.costs[at]));
        EXPECT_EQ(history.getHistory().size(), row.entries);
        EXPECT_EQ(history.getCursor(), row.entries);
        EXPECT_EQ(history.getMemoryUsed(), row.used);
        EXPECT_EQ(history.canUndo(), row.entries > 0);
        if (row.entries == 0) EXPECT_EQ(history.getUndoLabel(), cString("Can't Undo"));
    }

    // An oversized group drops the older entries and then itself.
    manager.resumeRecording();
    manager.addUndoable(edit("old"));
    manager.beginGroup(cString("Undo big"), cString("Redo big"));
    manager.addUndoable(edit("a", 600000));
    manager.addUndoable(edit("b", 600000));
    manager.endGroup();
    EXPECT_TRUE(manager.getHistory().empty());
    EXPECT_FALSE(manager.canUndo());
    EXPECT_EQ(manager.getUndoLabel(), cString("Can't Undo"));
}

TEST_F(cUndoManagerTest, NestedGroupsMakeOneEntryWithTheOuterLabels) {
    manager.resumeRecording();
    manager.beginGroup(cString("Undo A"), cString("Redo A"));
    manager.beginGroup(cString("Undo B"), cString("Redo B"));
    manager.addUndoable(edit("1", 10));
    manager.addUndoable(edit("2", 20));
    manager.endGroup();
    EXPECT_TRUE(manager.getHistory().empty());
    manager.addUndoable(edit("3", 30));
    manager.endGroup();
    ASSERT_EQ(manager.getHistory().size(), 1u);
    const auto group = std::dynamic_pointer_cast<cGroupUndoable>(manager.getHistory()[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getMembers().size(), 3u);
    EXPECT_EQ(group->getMemoryCost(), 60);
    EXPECT_EQ(manager.getUndoLabel(), cString("Undo A"));
    EXPECT_TRUE(group->isSignificant());
    EXPECT_FALSE(group->isStandalone());
    manager.undo();
    manager.redo();
    EXPECT_EQ(log, (std::vector<std::string>{"undo 3", "undo 2", "undo 1", "redo 1", "redo 2", "redo 3"}));
    EXPECT_TRUE(group->isDone());

    // An empty group is an entry that costs nothing; an end at depth 0 does
    // nothing.
    manager.beginGroup(cString("Undo E"), cString("Redo E"));
    manager.endGroup();
    manager.endGroup();
    EXPECT_EQ(manager.getHistory().size(), 2u);
    EXPECT_EQ(manager.getHistory()[1]->getMemoryCost(), 0);
    log.clear();
    manager.undo();
    EXPECT_TRUE(log.empty());
}

TEST_F(cUndoManagerTest, ClearFiresOnlyWhatChanged) {
    manager.resumeRecording();
    manager.addUndoable(edit("A"));
    manager.addUndoable(edit("B"));
    manager.undo();
    events.clear();
    manager.clear();
    EXPECT_EQ(events, (std::vector<std::string>{"can redo 0", "redo label Can't Redo", "can undo 0", "undo label Can't Undo"}));
    EXPECT_EQ(manager.getMemoryUsed(), 0);
    events.clear();
    manager.clear();
    manager.setUndoLabel(cString("Can't Undo"));
    EXPECT_TRUE(events.empty());

    // The open group and the suspension stay.
    manager.beginGroup(cString("Undo G"), cString("Redo G"));
    manager.clear();
    manager.addUndoable(edit("C"));
    manager.endGroup();
    EXPECT_EQ(manager.getUndoLabel(), cString("Undo G"));
}

TEST_F(cUndoManagerTest, AScopeOpensAGroupWithTheTextsOfTwoIds) {
    manager.resumeRecording();
    {
        zemUtilities::cUndoGroup group(&manager, 121, 160);
        manager.addUndoable(edit("A"));
        EXPECT_EQ(manager.getGroupDepth(), 1);
    }
    EXPECT_EQ(manager.getGroupDepth(), 0);
    EXPECT_EQ(manager.getUndoLabel(), zemCore::getLocalizedString(121));
    manager.undo();
    EXPECT_EQ(manager.getRedoLabel(), zemCore::getLocalizedString(160));
}

}  // namespace
