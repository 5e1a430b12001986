#pragma once

#include "core/EventBase.h"

#include <memory>

namespace zemUtilities {

class cUndoable;

// A source of edits: watches some model and publishes an undoable for each
// change, which the undo manager records. Always made with make_shared, since
// each undoable keeps a shared pointer to its producer. Main thread only.
class cUndoableProducer : public std::enable_shared_from_this<cUndoableProducer> {
public:
    zemCore::EventBase<std::shared_ptr<cUndoable>> undoableCreated;

    cUndoableProducer();
    cUndoableProducer(const cUndoableProducer&) = delete;
    cUndoableProducer& operator=(const cUndoableProducer&) = delete;
    virtual ~cUndoableProducer();

    void publish(std::shared_ptr<cUndoable> undoable);

    // Set by an undoable while it undoes or redoes, so that the changes it
    // makes are not published as new edits; subclasses consult it.
    void setIgnoringChanges(bool ignoring) { mIgnoringChanges = ignoring; }
    bool isIgnoringChanges() const { return mIgnoringChanges; }

private:
    bool mIgnoringChanges = false;
};

// Keeps a producer from publishing the changes an undo or redo makes, and
// lets it publish again when the scope ends, also when the edit throws.
// Nothing for a null producer, which must otherwise outlive the scope.
class cIgnoredChangesScope {
public:
    explicit cIgnoredChangesScope(cUndoableProducer* producer) : mProducer(producer) {
        if (mProducer) mProducer->setIgnoringChanges(true);
    }
    ~cIgnoredChangesScope() {
        if (mProducer) mProducer->setIgnoringChanges(false);
    }
    cIgnoredChangesScope(const cIgnoredChangesScope&) = delete;
    cIgnoredChangesScope& operator=(const cIgnoredChangesScope&) = delete;

private:
    cUndoableProducer* mProducer;  // not owned
};

}  // namespace zemUtilities
