#pragma once

#include "core/cUndoable.h"

#include "core/text/cString.h"

#include <memory>
#include <vector>

namespace zemUtilities {

// The edits of one user action as one history entry: redone first to last,
// undone last to first, under the labels the group was opened with. Its own
// done flag is left alone; its members keep theirs. Main thread only.
class cGroupUndoable : public cUndoable {
public:
    cGroupUndoable(const zemCore::cString& undoLabel, const zemCore::cString& redoLabel);
    ~cGroupUndoable() override;

    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return false; }
    zemCore::cString getRedoLabel() const override { return mRedoLabel; }
    zemCore::cString getUndoLabel() const override { return mUndoLabel; }
    void redo() override;
    void undo() override;
    // The members' sum; an empty group costs nothing.
    int getMemoryCost() const override;

    void addMember(std::shared_ptr<cUndoable> member);
    const std::vector<std::shared_ptr<cUndoable>>& getMembers() const { return mMembers; }

private:
    std::vector<std::shared_ptr<cUndoable>> mMembers;
    zemCore::cString mRedoLabel;
    zemCore::cString mUndoLabel;
};

}  // namespace zemUtilities
