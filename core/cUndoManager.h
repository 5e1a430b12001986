#pragma once

#include "core/EventBase.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zemUtilities {

class cGroupUndoable;
class cUndoable;

// The one linear history of reversible edits: a cursor between what is done
// and what was undone, a memory budget (the undoables' own estimates) that
// drops the oldest done entries, nested groups that make the edits of one
// user action one entry, and a suspension count that keeps undo and redo
// from recording the changes they cause. Recording starts suspended until
// the first resumeRecording. The events fire in the order can-redo, redo
// label, can-undo, undo label, each only on a change.
//
// Owned by the application until it ends; main thread only, no lock.
class cUndoManager {
public:
    zemCore::EventBase<bool> canRedoChanged;
    zemCore::EventBase<bool> canUndoChanged;
    zemCore::EventBase<zemCore::cString> redoLabelChanged;
    zemCore::EventBase<zemCore::cString> undoLabelChanged;

    static constexpr std::int32_t kMemoryBudget = 1000000;

    cUndoManager(const zemCore::cString& defaultUndoLabel, const zemCore::cString& defaultRedoLabel);
    cUndoManager(const cUndoManager&) = delete;
    cUndoManager& operator=(const cUndoManager&) = delete;
    virtual ~cUndoManager();

    // Dropped while recording is suspended; joins the open group; otherwise
    // replaces the undone entries and becomes the newest entry, within the
    // budget. An empty pointer is ignored.
    virtual void addUndoable(std::shared_ptr<cUndoable> undoable);
    // True exactly when the suspension ends with this call.
    virtual bool resumeRecording();

    // Nothing with nothing to undo or redo. An edit that throws leaves the
    // cursor moved past it, recording resumed and the flags and labels
    // those of the cursor; the exception goes on.
    void undo();
    void redo();
    // Empties the history; an open group and the suspension stay.
    void clear();
    // Inner groups only count; nothing while recording is suspended.
    void beginGroup(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel);
    // The outermost end records the group, even an empty one.
    void endGroup();

    bool canUndo() const { return mCanUndo; }
    bool canRedo() const { return mCanRedo; }
    zemCore::cString getUndoLabel() const { return mUndoLabel; }
    zemCore::cString getRedoLabel() const { return mRedoLabel; }
    void setUndoLabel(const zemCore::cString& label);
    void setRedoLabel(const zemCore::cString& label);

    std::int32_t getMemoryUsed() const { return mMemoryUsed; }
    std::size_t getCursor() const { return mCursor; }
    const std::vector<std::shared_ptr<cUndoable>>& getHistory() const { return mHistory; }
    bool isRecordingSuspended() const { return mSuspendCount > 0; }
    std::int32_t getGroupDepth() const { return mGroupDepth; }

private:
    void trimToBudget();
    void suspend();
    // Runs an undo or redo with recording suspended, then shows the cursor.
    void step(const std::function<void()>& edit);
    // The flags and labels of the entries either side of the cursor.
    void showCursor();
    void setCanUndo(bool can);
    void setCanRedo(bool can);

    std::int32_t mMemoryUsed = 0;
    bool mCanRedo = false;
    bool mCanUndo = false;
    zemCore::cString mRedoLabel;
    zemCore::cString mUndoLabel;
    zemCore::cString mDefaultRedoLabel;
    zemCore::cString mDefaultUndoLabel;
    std::size_t mCursor = 0;
    std::vector<std::shared_ptr<cUndoable>> mHistory;
    std::int32_t mSuspendCount = 1;
    std::shared_ptr<cGroupUndoable> mCurrentGroup;
    std::int32_t mGroupDepth = 0;
};

// Opens a group around one user action for as long as it lives, with the
// texts of two string ids in the current language. The manager must outlive
// it; without one (before the application has made it) the scope does
// nothing.
class cUndoGroup {
public:
    cUndoGroup(cUndoManager* manager, std::int32_t undoLabelId, std::int32_t redoLabelId);
    cUndoGroup(const cUndoGroup&) = delete;
    cUndoGroup& operator=(const cUndoGroup&) = delete;
    virtual ~cUndoGroup();

private:
    cUndoManager* mManager;  // not owned
};

}  // namespace zemUtilities
