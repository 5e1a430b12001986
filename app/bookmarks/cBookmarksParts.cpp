#include "app/bookmarks/cBookmarksParts.h"

#include "app/bookmarks/cFavoritesManager.h"

namespace Lumivor {

std::shared_ptr<cFavoritesManager> cBookmarksParts::makeFavoritesManager() {
    return std::make_shared<cFavoritesManager>();
}

}  // namespace Lumivor
