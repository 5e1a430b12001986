#pragma once

#include "core/text/cString.h"

#include <memory>

namespace zemUtilities {

class cUndoableProducer;

// One reversible edit, recorded after its change happened (done at first)
// and held by shared pointer in the undo history. Subclasses say how to undo
// and redo it and what the Undo and Redo menu items show meanwhile. Main
// thread only.
class cUndoable {
public:
    // The producer may be empty (a group of edits has none).
    explicit cUndoable(std::shared_ptr<cUndoableProducer> producer);
    cUndoable(const cUndoable&) = delete;
    cUndoable& operator=(const cUndoable&) = delete;

    // Two yes-or-no properties of an edit that nothing asks yet; each kind of
    // edit answers them in a fixed way.
    virtual bool isSignificant() const = 0;
    virtual bool isStandalone() const = 0;
    virtual zemCore::cString getRedoLabel() const = 0;
    virtual zemCore::cString getUndoLabel() const = 0;
    // Both only flip the done flag here.
    virtual void redo();
    virtual void undo();
    // What the edit holds, in bytes, against the history's budget.
    virtual int getMemoryCost() const;
    virtual ~cUndoable();

    std::shared_ptr<cUndoableProducer> getProducer() const { return mProducer; }
    bool isDone() const { return mDone; }
    void toggleDone() { mDone = !mDone; }

private:
    bool mDone = true;
    std::shared_ptr<cUndoableProducer> mProducer;
};

}  // namespace zemUtilities
