#pragma once

#include "scenes/prosections/cCustomDirectoryTree.h"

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

}  // namespace detail
}  // namespace Lumivor
