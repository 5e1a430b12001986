#include "app/bookmarks/cBookmarksParts.h"

#include "app/bookmarks/cFavoritesManager.h"

#include "io/cFile.h"
#include "io/cPath.h"

namespace Lumivor {

std::shared_ptr<cFavoritesManager> cBookmarksParts::makeFavoritesManager() {
    return std::make_shared<cFavoritesManager>();
}

void cBookmarksParts::loadFavorites(cFavoritesManager& favorites) {
    favorites.initialize();
}

void cBookmarksParts::makeFavoritesReady(cFavoritesManager& favorites) {
    favorites.completeStartup();
}

void cBookmarksParts::importBookmarkPack(cFavoritesManager& favorites, const zemIO::cFile& pack,
                                         const std::shared_ptr<zemUI::cWindow>& owner) {
    favorites.importPackFile(zemIO::cPath("/"), pack, {}, owner, {});
}

}  // namespace Lumivor
