#pragma once

#include "app/bookmarks/detail/FavoritesTypes.h"

#include "io/cPath.h"
#include "core/text/cString.h"

#include <any>
#include <cstddef>
#include <memory>
#include <vector>

namespace Lumivor::detail {

// The folder tree of bookmarks and its queries: the tree, the flat list of
// every bookmark in the order it was added, and the bookmark being made or
// the folder being named (pending: in the tree, but left out of the queries
// unless they are asked to include it). The favorites manager changes them
// and fires the events; rows count a folder's sub-folders first, then its
// bookmarks. Main thread.
class cFavoritesFolders {
public:
    struct NameCheck {
        // Empty when the name is fine or there is nothing to rename.
        zemCore::cString message;
        bool ok = false;
    };
    struct DeleteConfirmation {
        zemCore::cString explanation;
        zemCore::cString question;
    };

    cFavoritesFolders() : mTree(std::make_shared<FavoritesTree>()) {}

    // The contents, which the manager changes.
    std::shared_ptr<FavoritesTree>& tree() { return mTree; }
    const std::shared_ptr<FavoritesTree>& tree() const { return mTree; }
    FavoriteList& favorites() { return mFavorites; }
    const FavoriteList& favorites() const { return mFavorites; }
    FavoritePointer& pendingFavorite() { return mPendingFavorite; }
    const FavoritePointer& pendingFavorite() const { return mPendingFavorite; }
    std::shared_ptr<FavoritesNode>& pendingDirectory() { return mPendingDirectory; }

    FavoriteList getFavorites(const zemIO::cPath& path, bool recursive) const;
    std::vector<zemIO::cPath> getDirectoryPaths(const zemIO::cPath& path, bool recursive) const;
    // Pre-order from "/": every folder that is editable with all above it.
    std::vector<zemIO::cPath> getEditableDirectoryPaths() const;
    // Missing folders on the way count as editable.
    bool isDirectoryEditable(const zemIO::cPath& path) const;
    bool directoryExists(const zemIO::cPath& path, bool includePending) const;
    // By identifier; else, with a key, by the extra data under the key.
    FavoritePointer findFavorite(const zemCore::cString& identifier, const zemCore::cString& key) const;
    // Ignoring case.
    FavoritePointer findFavoriteNamed(const zemCore::cString& name, const zemIO::cPath& path,
                                      bool includePending) const;
    std::size_t indexOfFavorite(const FavoritePointer& state) const;
    std::size_t rowOfFavorite(const FavoritePointer& state, const zemIO::cPath& path) const;
    std::size_t indexOfDirectoryNamed(const zemCore::cString& name, const zemIO::cPath& parent) const;
    // In item order: a bookmark itself, a folder every bookmark below it.
    FavoriteList collectFavorites(const FavoriteItems& items) const;

    // Folders exactly, bookmarks ignoring case; the pending item only when
    // asked.
    bool nameExists(const zemCore::cString& name, const zemIO::cPath& path, bool includePending) const;
    NameCheck validateDirectoryName(const zemIO::cPath& path, const zemCore::cString& name) const;
    NameCheck validateBookmarkName(const FavoritePointer& state, const zemIO::cPath& path,
                                   const zemCore::cString& name) const;
    // Empty suffix: "untitled folder <n>" free in the folder; else the
    // folder's own name with the suffix, then with 1, 2, ... appended, free
    // beside it.
    zemCore::cString makeUniqueDirectoryName(const zemIO::cPath& path, const zemCore::cString& suffix) const;
    DeleteConfirmation getDeleteConfirmation(const FavoriteItems& items) const;

private:
    std::shared_ptr<FavoritesTree> mTree;
    FavoriteList mFavorites;
    FavoritePointer mPendingFavorite;
    std::shared_ptr<FavoritesNode> mPendingDirectory;
};

}  // namespace Lumivor::detail
