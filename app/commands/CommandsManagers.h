#pragma once

#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor {

// This room's menu manager and developer tools as the application publishes
// them in the property store. Each is the one typed way to the object, empty
// before it is published; the store's id stays behind it. The store is the
// installed one unless the caller holds its own.
inline std::shared_ptr<cMenuManager> menuManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getMenuManager(KVRProperty::MenuManager);
}
inline std::shared_ptr<cDevelopment> development(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getDevelopment(KVRProperty::Development);
}

}  // namespace Lumivor
