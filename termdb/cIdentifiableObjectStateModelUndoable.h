#pragma once

#include "termdb/cIdentifiableObjectStateModel.h"

#include "core/cUndoable.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemMorphidex {

// One change record of an object state model as an edit: undo puts every
// object of the record back to its previous byte, redo forward again, each
// in one batch on the model the record came from (even once another dataset
// is current). Labelled after the kind of change of a single-object record.
// Main thread only.
class cIdentifiableObjectStateModelUndoable : public zemUtilities::cUndoable {
public:
    cIdentifiableObjectStateModelUndoable(std::shared_ptr<zemUtilities::cUndoableProducer> producer,
                                          std::shared_ptr<cIdentifiableObjectStateModel> model,
                                          std::map<std::uint16_t, sFlagChange> changes);
    ~cIdentifiableObjectStateModelUndoable() override;

    bool isSignificant() const override { return true; }
    bool isStandalone() const override { return false; }
    // "Highlight", "Dehighlight", "Add" or "Remove Structure" for a record
    // of one object whose change is of that kind, else "Actions".
    zemCore::cString getRedoLabel() const override;
    zemCore::cString getUndoLabel() const override;
    // The producer ignores the changes these make. Nothing without a
    // producer or a model.
    void redo() override;
    void undo() override;

    const std::map<std::uint16_t, sFlagChange>& getChanges() const { return mChanges; }

private:
    void restore(bool forward);

    std::map<std::uint16_t, sFlagChange> mChanges;
    std::shared_ptr<cIdentifiableObjectStateModel> mModel;
};

}  // namespace zemMorphidex
