/*
 * Answers lookups and name questions about the bookmarks and folders of a store, and changes
 * neither. Folder questions resolve a path through mTree, while searches by identifier or list
 * position run over the flat list mFavorites. The name checks build on one another: the validators
 * ask nameExists, which looks at the folders itself and leaves the bookmarks to findFavoriteNamed.
 * Callers that pass false for includePending get answers as if mPendingFavorite and
 * mPendingDirectory were not there. Results are texts, indexes or paths, with FavoritesTree::npos,
 * null or false for something not found.
 */
#include "app/bookmarks/detail/cFavoritesFolders.h"

#include "state/cState.h"
#include "core/text/LocalizedString.h"

#include <algorithm>

namespace Lumivor::detail {

using zemCore::cString;
using zemIO::cPath;

namespace {

// Ids for getLocalizedString. Some of these texts carry placeholders in angle brackets, which the
// methods below fill by exact spelling, so a translation has to keep them unchanged.
constexpr std::int32_t kDeleteBookmarkString = 833;
constexpr std::int32_t kDeleteBookmarkExplanationString = 834;
constexpr std::int32_t kDeleteBookmarksString = 835;
constexpr std::int32_t kDeleteFolderString = 836;
constexpr std::int32_t kDeleteFolderExplanationString = 837;
constexpr std::int32_t kDeleteFoldersString = 838;
constexpr std::int32_t kDeleteMixedString = 839;
constexpr std::int32_t kInvalidBookmarkNameString = 856;
constexpr std::int32_t kNameTakenString = 857;
constexpr std::int32_t kInvalidDirectoryNameString = 858;
constexpr std::int32_t kFolderWord = 859;
constexpr std::int32_t kFoldersWord = 860;
constexpr std::int32_t kBookmarkWord = 861;
constexpr std::int32_t kBookmarksWord = 862;

const cString& phrase(std::int32_t id) {
    return zemCore::getLocalizedString(id);
}

// A name of nothing but whitespace counts as blank, not just an empty one.
bool isBlank(const cString& name) {
    return name.removeWhitespace().isEmpty();
}

cString number(std::size_t value) {
    return cString(static_cast<std::uint64_t>(value));
}

}  // namespace

FavoriteList cFavoritesFolders::getFavorites(const cPath& path, bool recursive) const {
    return mTree->getObjects(path, recursive);
}

std::vector<cPath> cFavoritesFolders::getDirectoryPaths(const cPath& path, bool recursive) const {
    return mTree->getDirectoryPaths(path, recursive);
}

// Each folder is judged together with its ancestors, so one whose own flag is set is still left
// out when it lies below a locked folder.
std::vector<cPath> cFavoritesFolders::getEditableDirectoryPaths() const {
    std::vector<cPath> paths;
    mTree->forEach({}, [&](const cPath& path) {
        if (isDirectoryEditable(path)) paths.push_back(path);
    });
    return paths;
}

// A lock is inherited: the walk goes from the path up through its parents, and one folder that is
// not editable decides. With "/a/" locked, "/a/b/" is not editable whatever its own flag says. A
// path without a folder locks nothing by itself.
bool cFavoritesFolders::isDirectoryEditable(const cPath& path) const {
    for (cPath at = path; !at.isEmpty(); at = at.getParent())
        if (const auto folder = mTree->getDirectory(at); folder && !folder->editable) return false;
    return true;
}

bool cFavoritesFolders::directoryExists(const cPath& path, bool includePending) const {
    const auto folder = mTree->getDirectory(path);
    return folder && (includePending || folder != mPendingDirectory);
}

// Two passes, so that a match on the real identifier wins over a match in the extra data, even
// when the latter stands earlier in the list. An empty key skips the second pass.
FavoritePointer cFavoritesFolders::findFavorite(const cString& identifier, const cString& key) const {
    for (const FavoritePointer& state : mFavorites)
        if (state->getIdentifier() == identifier) return state;
    if (key.isEmpty()) return nullptr;
    for (const FavoritePointer& state : mFavorites)
        if (state->getExtraData(key) == identifier) return state;
    return nullptr;
}

// Searches the folder's own bookmarks, not those of its subfolders, and ignores case; the first
// match in folder order is returned.
FavoritePointer cFavoritesFolders::findFavoriteNamed(const cString& name, const cPath& path,
                                                     bool includePending) const {
    const auto folder = mTree->getDirectory(path);
    if (!folder) return nullptr;
    for (const FavoritePointer& state : folder->objects)
        if ((includePending || state != mPendingFavorite) && state->getName().equalsIgnoreCase(name)) return state;
    return nullptr;
}

// Position in the flat list of the whole store, compared by pointer; an equal copy of a bookmark
// is not found. For the place within a folder use rowOfFavorite.
std::size_t cFavoritesFolders::indexOfFavorite(const FavoritePointer& state) const {
    const auto found = std::find(mFavorites.begin(), mFavorites.end(), state);
    return found == mFavorites.end() ? FavoritesTree::npos : static_cast<std::size_t>(found - mFavorites.begin());
}

// Rows count the folder's subfolders first and its bookmarks after them: with 3 subfolders, the
// bookmark at index 1 is in row 4. An index equal to the number of bookmarks means not found and
// becomes npos.
std::size_t cFavoritesFolders::rowOfFavorite(const FavoritePointer& state, const cPath& path) const {
    const auto folder = mTree->getDirectory(path);
    if (!folder || !state) return FavoritesTree::npos;
    const std::size_t index = FavoritesTree::indexOfObject(state, folder, false);
    return index == folder->objects.size() ? FavoritesTree::npos : folder->directories.size() + index;
}

std::size_t cFavoritesFolders::indexOfDirectoryNamed(const cString& name, const cPath& parent) const {
    const auto folder = mTree->getDirectory(parent);
    const auto child = FavoritesTree::findChildDirectory(folder, name);
    return child ? FavoritesTree::indexOfDirectory(child, folder) : FavoritesTree::npos;
}

// Keeps the order of the items and puts a folder's whole subtree in the folder's place. Nothing is
// merged: a bookmark selected together with its folder appears twice. Items of other types are
// skipped.
FavoriteList cFavoritesFolders::collectFavorites(const FavoriteItems& items) const {
    FavoriteList states;
    for (const std::any& item : items) {
        if (const auto* state = std::any_cast<FavoritePointer>(&item)) {
            states.push_back(*state);
        } else if (const auto* path = std::any_cast<cPath>(&item)) {
            const FavoriteList below = mTree->getObjects(*path, true);
            states.insert(states.end(), below.begin(), below.end());
        }
    }
    return states;
}

// Folders and bookmarks share one set of names within a folder. Bookmarks are compared without
// regard to case, folders with the string's own equality.
bool cFavoritesFolders::nameExists(const cString& name, const cPath& path, bool includePending) const {
    const auto folder = mTree->getDirectory(path);
    if (!folder) return false;
    for (const auto& child : folder->directories)
        if (child->name == name && (includePending || child != mPendingDirectory)) return true;
    return findFavoriteNamed(name, path, includePending) != nullptr;
}

// A refusal without text means that the folder does not exist; the other refusals carry a message
// to show. The pending folder is not counted, so it may keep the name it already has.
cFavoritesFolders::NameCheck cFavoritesFolders::validateDirectoryName(const cPath& path, const cString& name) const {
    if (!mTree->getDirectory(path)) return {cString(), false};
    if (isBlank(name)) return {phrase(kInvalidDirectoryNameString), false};
    if (nameExists(name, path.getParent(), false)) return {phrase(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

cFavoritesFolders::NameCheck cFavoritesFolders::validateBookmarkName(const FavoritePointer& state, const cPath& path,
                                                                     const cString& name) const {
    if (!state) return {cString(), false};
    if (isBlank(name)) return {phrase(kInvalidBookmarkNameString), false};
    // The second test lets a bookmark keep its own name or change only its case: for "Moon"
    // renamed to "moon", the search finds the bookmark itself. If just a folder has the name, the
    // search gives null, which differs from the bookmark, and the name is refused.
    if (nameExists(name, path, false) && findFavoriteNamed(name, path, false) != state)
        return {phrase(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

// The path has two meanings. Without a suffix it is the parent, and the result is the first free
// numbered name for a new child. With a suffix it is the folder to rename, checked against its
// siblings: "Maps" with "-User" gives "Maps-User", then "Maps-User1" if that is taken. Only folder
// names are compared.
cString cFavoritesFolders::makeUniqueDirectoryName(const cPath& path, const cString& suffix) const {
    if (suffix.isEmpty()) {
        const auto folder = mTree->getDirectory(path);
        for (std::uint64_t number = 1;; ++number) {
            const cString name = cString("untitled folder ") + cString(number);
            if (!FavoritesTree::findChildDirectory(folder, name)) return name;
        }
    }
    const auto folder = mTree->getDirectory(path);
    const cString base = (folder ? folder->name : cString()) + suffix;
    const auto parent = mTree->getDirectory(path.getParent());
    if (!FavoritesTree::findChildDirectory(parent, base)) return base;
    for (std::uint64_t number = 1;; ++number) {
        const cString name = base + cString(number);
        if (!FavoritesTree::findChildDirectory(parent, name)) return name;
    }
}

// Counts both kinds first, then picks the text by the counts. The names kept are those of the last
// item of each kind, which is enough because they are used only when there is exactly one. As soon
// as a folder is among the items, the folder explanation is used.
cFavoritesFolders::DeleteConfirmation cFavoritesFolders::getDeleteConfirmation(const FavoriteItems& items) const {
    std::size_t bookmarks = 0;
    std::size_t folders = 0;
    cString bookmarkName;
    cString folderName;
    for (const std::any& item : items) {
        if (const auto* state = std::any_cast<FavoritePointer>(&item)) {
            ++bookmarks;
            // A null bookmark is still counted but leaves the name empty.
            if (*state) bookmarkName = (*state)->getName();
        } else if (const auto* path = std::any_cast<cPath>(&item)) {
            ++folders;
            folderName = path->getName();
        }
    }
    if (bookmarks == 1 && folders == 0)
        return {phrase(kDeleteBookmarkExplanationString),
                phrase(kDeleteBookmarkString).replaceAll("<NAME>", bookmarkName)};
    if (bookmarks >= 2 && folders == 0)
        return {phrase(kDeleteBookmarkExplanationString),
                phrase(kDeleteBookmarksString).replaceAll("<COUNT>", number(bookmarks))};
    if (bookmarks == 0 && folders == 1)
        return {phrase(kDeleteFolderExplanationString), phrase(kDeleteFolderString).replaceAll("<NAME>", folderName)};
    if (bookmarks == 0)
        return {phrase(kDeleteFolderExplanationString),
                phrase(kDeleteFoldersString).replaceAll("<COUNT>", number(folders))};
    // Both kinds are present here, and each word takes its number from its own count: 2 folders
    // and 1 bookmark give the plural folder word and the singular bookmark word.
    return {phrase(kDeleteFolderExplanationString),
            phrase(kDeleteMixedString)
                .replaceAll("<DIR_COUNT>", number(folders))
                .replaceAll("<FOLDER>", phrase(folders == 1 ? kFolderWord : kFoldersWord))
                .replaceAll("<BOOKMARK_COUNT>", number(bookmarks))
                .replaceAll("<BOOKMARK>", phrase(bookmarks == 1 ? kBookmarkWord : kBookmarksWord))};
}

}  // namespace Lumivor::detail
