#pragma once

#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor {

// This room's classroom manager and synchronised state client as the
// application publishes them in the property store. Each is the one typed way
// to the object, empty before it is published; the store's id stays behind it.
// The store is the installed one unless the caller holds its own.
inline std::shared_ptr<cClassroomManager> classroomManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getClassroomManager(KVRProperty::ClassroomManager);
}
inline std::shared_ptr<cSynchronizedStateClient> synchronizedStateClient(
    cPropertyStore& store = cPropertyStore::instance()) {
    return store.getSynchronizedStateClient(KVRProperty::SynchronizedStateClient);
}

}  // namespace Lumivor
