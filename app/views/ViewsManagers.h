#pragma once

#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor {

// This room's managers as the application publishes them in the property
// store. Each is the one typed way to the object, empty before it is
// published; the store's id stays behind it. The store is the installed one
// unless the caller holds its own.
inline std::shared_ptr<cModelManager> modelManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getModelManager(KVRProperty::ModelManager);
}
inline std::shared_ptr<cPlaneManager> planeManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getPlaneManager(KVRProperty::PlaneManager);
}

}  // namespace Lumivor
