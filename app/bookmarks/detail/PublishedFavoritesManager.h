#pragma once

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include <memory>

namespace Lumivor::detail {

// The favorites manager as the application publishes it (property 30);
// empty before then.
inline std::shared_ptr<cFavoritesManager> publishedFavoritesManager() {
    return cPropertyStore::instance().getFavoritesManager(KVRProperty::FavoritesManager);
}

}  // namespace Lumivor::detail
