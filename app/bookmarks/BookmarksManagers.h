#pragma once

#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor {

// This room's managers as the application publishes them in the property
// store. Each is the one typed way to the object, empty before it is
// published; the store's id stays behind it. The store is the installed one
// unless the caller holds its own.
inline std::shared_ptr<cFavoritesManager> favoritesManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getFavoritesManager(KVRProperty::FavoritesManager);
}
inline std::shared_ptr<cSharedStateManager> sharedStateManager(cPropertyStore& store = cPropertyStore::instance()) {
    return store.getSharedStateManager(KVRProperty::SharedStateManager);
}

}  // namespace Lumivor
