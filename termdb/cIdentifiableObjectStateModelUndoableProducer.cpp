/*
 * Listens to one state model at a time and publishes an undoable for each record it fires, unless
 * changes are being ignored. The stored model and the event connection change together, so a model
 * is left before its pointer is given up.
 */
#include "termdb/cIdentifiableObjectStateModelUndoableProducer.h"

#include "termdb/cIdentifiableObjectStateModelUndoable.h"

#include <utility>

namespace zemMorphidex {

cIdentifiableObjectStateModelUndoableProducer::cIdentifiableObjectStateModelUndoableProducer() = default;

cIdentifiableObjectStateModelUndoableProducer::~cIdentifiableObjectStateModelUndoableProducer() {
    // The model may outlive the producer (undoables keep it).
    if (mModel)
        mModel->stateChanged.disconnect(this, &cIdentifiableObjectStateModelUndoableProducer::onStateChanged);
}

void cIdentifiableObjectStateModelUndoableProducer::setStateModel(std::shared_ptr<cIdentifiableObjectStateModel> model) {
    if (mModel)
        mModel->stateChanged.disconnect(this, &cIdentifiableObjectStateModelUndoableProducer::onStateChanged);
    // The old model has to be disconnected before this line, as its pointer is lost here.
    mModel = std::move(model);
    if (mModel)
        mModel->stateChanged.connect(this, &cIdentifiableObjectStateModelUndoableProducer::onStateChanged);
}

void cIdentifiableObjectStateModelUndoableProducer::onStateChanged(const cIdentifiableObjectStateModelEvent& record) {
    // True while an undoable's restore runs, whose record must not become another edit.
    if (isIgnoringChanges())
        return;
    std::shared_ptr<zemUtilities::cUndoableProducer> self = shared_from_this();
    // The undoable gets its own copy of the changes and shares the model, so it still reaches that
    // model after setStateModel has switched to another.
    publish(std::make_shared<cIdentifiableObjectStateModelUndoable>(std::move(self), mModel, record.changes));
}

}  // namespace zemMorphidex
