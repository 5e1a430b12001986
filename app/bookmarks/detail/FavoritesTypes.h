#pragma once

#include "scenes/prosections/cCustomDirectoryTree.h"

#include "core/text/cString.h"

#include <any>
#include <cstddef>
#include <memory>
#include <vector>

namespace Lumivor {

class cState;

namespace detail {

// The names the favorites manager and its collaborators share: the folder
// tree of bookmarks, a bookmark (its cState, compared by pointer) and the
// chosen items of a list (bookmarks and folder paths).
using FavoritesTree = zemUtilities::cCustomDirectoryTree<cState>;
using FavoritesNode = FavoritesTree::Node;
using FavoritePointer = std::shared_ptr<cState>;
using FavoriteList = std::vector<FavoritePointer>;
using FavoriteItems = std::vector<std::any>;

// The name of the bookmarks' JSON file, both the user's store beside the
// preferences and the entry of a pack; the older name is still read in both.
inline const zemCore::cString kFavoritesFileName("bookmarks-v6.json");
inline const zemCore::cString kOlderFavoritesFileName("favorites.json");

}  // namespace detail
}  // namespace Lumivor
