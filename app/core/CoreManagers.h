#pragma once

#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor {

// The objects this room publishes in the property store: the managers the
// application object and its start-up make (those of lower layers among them)
// and the active dataset. Each is the one typed way to the object, empty
// before it is published; the store's id stays behind it. The store is the
// installed one unless the caller holds its own.
inline std::shared_ptr<cApplicationStateCoordinator> stateCoordinator(
    cPropertyStore& store = cPropertyStore::instance()) {
    return store.getStateCoordinator(KVRProperty::StateCoordinator);
}
inline std::shared_ptr<cUIManager> uiManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getUIManager(KVRProperty::UIManager);
}
inline std::shared_ptr<cToolManager> toolManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getToolManager(KVRProperty::ToolManager);
}
inline std::shared_ptr<cDatasetManager> datasetManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getDatasetManager(KVRProperty::DatasetManager);
}
inline std::shared_ptr<cUndoManager> undoManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getUndoManager(KVRProperty::UndoManager);
}
inline std::shared_ptr<cXRStateController> xrStateController(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getXRStateController(KVRProperty::XRStateController);
}
inline std::shared_ptr<zemVolumeApp::cPinManager> pinManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getPinManager(KVRProperty::PinManager);
}
inline std::shared_ptr<cLumivorDataset> activeDataset(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getDataset(KVRProperty::ActiveDataset);
}

}  // namespace Lumivor
