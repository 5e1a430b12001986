// The name rules of folders and bookmarks and the delete question's texts of
// cFavoritesManager.

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "core/text/LocalizedString.h"

#include <algorithm>

namespace Lumivor {

using zemCore::cString;
using zemIO::cPath;

namespace {

// Identifiers of localized texts. Some hold markers in angle brackets that the code below replaces
// literally, so a translation has to keep them unchanged.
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

const cString& text(std::int32_t id) {
    return zemCore::getLocalizedString(id);
}

// A name of nothing but whitespace counts as blank. The name itself is not trimmed, so outer
// spaces stay in an accepted one.
bool isBlank(const cString& name) {
    return name.removeWhitespace().isEmpty();
}

cString count(std::size_t value) {
    return cString(static_cast<std::uint64_t>(value));
}

}  // namespace

// With useDash "a/b\c" gives "a-b-c", without it "abc". Different names can end up equal ("a/b"
// and "a-b"), so uniqueness has to be checked on the result.
cString sanitizeDirectoryName(const cString& name, bool useDash) {
    const cString replacement = useDash ? cString("-") : cString();
    return name.replaceAll("/", replacement).replaceAll("\\", replacement);
}

// Looks at the folder's direct children only. A missing folder answers false, the same as a free
// name, so a caller that must tell them apart checks the folder first.
bool cFavoritesManager::nameExists(const cString& name, const cPath& path, bool includePending) const {
    const auto folder = mTree->getDirectory(path);
    if (!folder) return false;
    for (const auto& child : folder->directories)
        if (child->name == name && (includePending || child != mPendingDirectory)) return true;
    return findFavoriteNamed(name, path, includePending) != nullptr;
}

cFavoritesManager::NameCheck cFavoritesManager::validateDirectoryName(const cPath& path, const cString& name) const {
    // Refused with an empty message: there is no folder to name, so there is nothing to tell the
    // user.
    if (!mTree->getDirectory(path)) return {cString(), false};
    if (isBlank(name)) return {text(kInvalidDirectoryNameString), false};
    // Siblings are searched, hence the parent's path. The pending folder is left out so that its
    // provisional name does not count as taken.
    if (nameExists(name, path.getParent(), false)) return {text(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

cFavoritesManager::NameCheck cFavoritesManager::validateBookmarkName(const StatePointer& state, const cPath& path,
                                                                     const cString& name) const {
    if (!state) return {cString(), false};
    if (isBlank(name)) return {text(kInvalidBookmarkNameString), false};
    // The bookmark may keep its own name or change only its case: "Skull" to "skull" finds the
    // bookmark itself. When only a folder has the name, the search returns null, which differs
    // from state, so the name is refused.
    if (nameExists(name, path, false) && findFavoriteNamed(name, path, false) != state)
        return {text(kNameTakenString).replaceAll("<NAME>", name), false};
    return {cString(), true};
}

cString cFavoritesManager::makeUniqueDirectoryName(const cPath& path, const cString& suffix) const {
    if (suffix.isEmpty()) {
        const auto folder = mTree->getDirectory(path);
        // The lowest free number wins, so gaps are filled: beside "untitled folder 1" and
        // "untitled folder 3" the answer is "untitled folder 2".
        for (std::uint64_t number = 1;; ++number) {
            const cString name = cString("untitled folder ") + cString(number);
            if (!Tree::findChildDirectory(folder, name)) return name;
        }
    }
    const auto folder = mTree->getDirectory(path);
    // With the suffix " copy", "Heads" gives "Heads copy", then "Heads copy1", with no space
    // before the number. A missing folder contributes an empty name, leaving the suffix alone.
    const cString base = (folder ? folder->name : cString()) + suffix;
    const auto parent = mTree->getDirectory(path.getParent());
    if (!Tree::findChildDirectory(parent, base)) return base;
    for (std::uint64_t number = 1;; ++number) {
        const cString name = base + cString(number);
        if (!Tree::findChildDirectory(parent, name)) return name;
    }
}

cFavoritesManager::DeleteConfirmation cFavoritesManager::getDeleteConfirmation(const Items& items) const {
    std::size_t bookmarks = 0;
    std::size_t folders = 0;
    cString bookmarkName;
    cString folderName;
    // Items of any other type are skipped. A null bookmark is counted but gives no name. Each name
    // variable keeps the last one seen, which is enough because a name is shown only when its
    // count is 1.
    for (const std::any& item : items) {
        if (const auto* state = std::any_cast<StatePointer>(&item)) {
            ++bookmarks;
            if (*state) bookmarkName = (*state)->getName();
        } else if (const auto* path = std::any_cast<cPath>(&item)) {
            ++folders;
            folderName = path->getName();
        }
    }
    if (bookmarks == 1 && folders == 0)
        return {text(kDeleteBookmarkExplanationString), text(kDeleteBookmarkString).replaceAll("<NAME>", bookmarkName)};
    if (bookmarks >= 2 && folders == 0)
        return {text(kDeleteBookmarkExplanationString), text(kDeleteBookmarksString).replaceAll("<COUNT>", count(bookmarks))};
    if (bookmarks == 0 && folders == 1)
        return {text(kDeleteFolderExplanationString), text(kDeleteFolderString).replaceAll("<NAME>", folderName)};
    // Reached with two or more folders, or with an empty selection, which gives a count of 0.
    if (bookmarks == 0)
        return {text(kDeleteFolderExplanationString), text(kDeleteFoldersString).replaceAll("<COUNT>", count(folders))};
    // At least one of each is left here. One folder and three bookmarks take the singular folder
    // word and the plural bookmark word. The closing bracket keeps the BOOKMARK marker from
    // matching inside BOOKMARK_COUNT.
    return {text(kDeleteFolderExplanationString),
            text(kDeleteMixedString)
                .replaceAll("<DIR_COUNT>", count(folders))
                .replaceAll("<FOLDER>", text(folders == 1 ? kFolderWord : kFoldersWord))
                .replaceAll("<BOOKMARK_COUNT>", count(bookmarks))
                .replaceAll("<BOOKMARK>", text(bookmarks == 1 ? kBookmarkWord : kBookmarksWord))};
}

}  // namespace Lumivor
