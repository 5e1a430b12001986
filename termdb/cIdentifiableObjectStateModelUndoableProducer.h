#pragma once

#include "termdb/cIdentifiableObjectStateModel.h"

#include "core/cUndoableProducer.h"

#include <memory>

namespace zemMorphidex {

// Turns every change record of the current dataset's object state model into
// an undoable and publishes it, except while one of its undoables undoes or
// redoes. Must be owned by a shared pointer (make_shared); lives as long as
// the application's undo manager. Main thread only.
class cIdentifiableObjectStateModelUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    cIdentifiableObjectStateModelUndoableProducer();
    // Leaves the model's event.
    ~cIdentifiableObjectStateModelUndoableProducer() override;

    const std::shared_ptr<cIdentifiableObjectStateModel>& getStateModel() const { return mModel; }
    // Listens to the model instead of the previous one; null listens to none.
    void setStateModel(std::shared_ptr<cIdentifiableObjectStateModel> model);
    // Throws std::bad_weak_ptr for a producer that no shared pointer owns.
    void onStateChanged(const cIdentifiableObjectStateModelEvent& record);

private:
    std::shared_ptr<cIdentifiableObjectStateModel> mModel;
};

}  // namespace zemMorphidex
