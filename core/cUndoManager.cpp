#include "core/cUndoManager.h"

#include "core/cGroupUndoable.h"
#include "core/cUndoable.h"
#include "core/text/LocalizedString.h"

#include <functional>
#include <utility>

namespace zemUtilities {

cUndoManager::cUndoManager(const zemCore::cString& defaultUndoLabel, const zemCore::cString& defaultRedoLabel)
    : mRedoLabel(defaultRedoLabel),
      mUndoLabel(defaultUndoLabel),
      mDefaultRedoLabel(defaultRedoLabel),
      mDefaultUndoLabel(defaultUndoLabel) {}

cUndoManager::~cUndoManager() = default;

void cUndoManager::addUndoable(std::shared_ptr<cUndoable> undoable) {
    if (isRecordingSuspended() || !undoable) return;
    if (mGroupDepth > 0 && mCurrentGroup) {
        mCurrentGroup->addMember(std::move(undoable));
        return;
    }
    // The undone entries go in one erase: one by one, each would move the
    // rest of the tail again.
    for (std::size_t undone = mCursor; undone < mHistory.size(); ++undone)
        mMemoryUsed -= mHistory[undone]->getMemoryCost();
    mHistory.erase(mHistory.begin() + static_cast<std::ptrdiff_t>(mCursor), mHistory.end());
    mMemoryUsed += undoable->getMemoryCost();
    const zemCore::cString undoLabel = undoable->getUndoLabel();
    mHistory.push_back(std::move(undoable));
    ++mCursor;
    trimToBudget();
    setCanRedo(false);
    setRedoLabel(mDefaultRedoLabel);
    if (!mHistory.empty()) {
        setCanUndo(true);
        setUndoLabel(undoLabel);
    } else {
        setCanUndo(false);
        setUndoLabel(mDefaultUndoLabel);
    }
}

void cUndoManager::trimToBudget() {
    while (mMemoryUsed > kMemoryBudget && mCursor > 0) {
        mMemoryUsed -= mHistory.front()->getMemoryCost();
        mHistory.erase(mHistory.begin());
        --mCursor;
    }
}

bool cUndoManager::resumeRecording() {
    --mSuspendCount;
    return mSuspendCount == 0;
}

void cUndoManager::suspend() { ++mSuspendCount; }

void cUndoManager::undo() {
    if (mCursor == 0 || mCursor > mHistory.size() || !mHistory[mCursor - 1]) return;
    const std::shared_ptr<cUndoable> entry = mHistory[mCursor - 1];
    --mCursor;
    step([&entry] { entry->undo(); });
}

void cUndoManager::redo() {
    if (mCursor >= mHistory.size() || !mHistory[mCursor]) return;
    const std::shared_ptr<cUndoable> entry = mHistory[mCursor];
    ++mCursor;
    step([&entry] { entry->redo(); });
}

void cUndoManager::step(const std::function<void()>& edit) {
    suspend();
    // An edit that throws must not leave recording off for the rest of the
    // run, nor the Undo and Redo items telling of where the cursor was.
    try {
        edit();
    } catch (...) {
        resumeRecording();
        showCursor();
        throw;
    }
    resumeRecording();
    showCursor();
}

void cUndoManager::showCursor() {
    if (mCursor < mHistory.size()) {
        setCanRedo(true);
        setRedoLabel(mHistory[mCursor]->getRedoLabel());
    } else {
        setCanRedo(false);
        setRedoLabel(mDefaultRedoLabel);
    }
    if (mCursor > 0) {
        setCanUndo(true);
        setUndoLabel(mHistory[mCursor - 1]->getUndoLabel());
    } else {
        setCanUndo(false);
        setUndoLabel(mDefaultUndoLabel);
    }
}

void cUndoManager::clear() {
    mMemoryUsed = 0;
    mHistory.clear();
    mCursor = 0;
    setCanRedo(false);
    setRedoLabel(mDefaultRedoLabel);
    setCanUndo(false);
    setUndoLabel(mDefaultUndoLabel);
}

void cUndoManager::beginGroup(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel) {
    if (isRecordingSuspended()) return;
    ++mGroupDepth;
    if (mGroupDepth != 1) return;
    mCurrentGroup = std::make_shared<cGroupUndoable>(undoLabel, redoLabel);
}

void cUndoManager::endGroup() {
    if (mGroupDepth <= 0) return;
    --mGroupDepth;
    if (mGroupDepth != 0) return;
    if (!mCurrentGroup) return;
    // Taken first: recording the group must not find it still open.
    std::shared_ptr<cGroupUndoable> group = std::move(mCurrentGroup);
    addUndoable(std::move(group));
}

void cUndoManager::setUndoLabel(const zemCore::cString& label) {
    if (label.compare(mUndoLabel) == 0) return;
    mUndoLabel = label;
    undoLabelChanged.fire(mUndoLabel);
}

void cUndoManager::setRedoLabel(const zemCore::cString& label) {
    if (label.compare(mRedoLabel) == 0) return;
    mRedoLabel = label;
    redoLabelChanged.fire(mRedoLabel);
}

void cUndoManager::setCanUndo(bool can) {
    if (can == mCanUndo) return;
    mCanUndo = can;
    canUndoChanged.fire(can);
}

void cUndoManager::setCanRedo(bool can) {
    if (can == mCanRedo) return;
    mCanRedo = can;
    canRedoChanged.fire(can);
}

cUndoGroup::cUndoGroup(cUndoManager* manager, std::int32_t undoLabelId, std::int32_t redoLabelId)
    : mManager(manager) {
    if (mManager)
        mManager->beginGroup(zemCore::getLocalizedString(undoLabelId), zemCore::getLocalizedString(redoLabelId));
}

cUndoGroup::~cUndoGroup() {
    // Recording the group runs the edits' cost and label queries only, which
    // throw nothing.
    if (mManager) mManager->endGroup();
}

}  // namespace zemUtilities
