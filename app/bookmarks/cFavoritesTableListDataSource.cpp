/*
 * Supplies the rows of one bookmarks folder to a table, folders first and bookmarks after them,
 * narrowed by a filter text. Both lists are filled from the favorites manager by reload, and row
 * numbers run through them as one sequence, so a bookmark's row is its index plus the number of
 * folders. A drag is first tested by the can methods and then handed to the manager as a move; the
 * lists are not changed there. They change in onItemMoved, which patches them between a pair of
 * row events or reloads.
 */
#include "app/bookmarks/cFavoritesTableListDataSource.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/BookmarksManagers.h"

#include "state/cState.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Lumivor {

using zemIO::cPath;
using zemUI::IndexPath;

namespace {

// Stands for no row. As the largest size_t it fails every test against the number of folders, so
// rowOf results can go straight into such a test.
constexpr std::size_t npos = static_cast<std::size_t>(-1);

bool hasContent(const cState& state) { return state.getStatus() == StateStatus::Content; }

bool containsIgnoringCase(const zemCore::cString& text, const zemCore::cString& filter) {
    return text.indexOfIgnoreCase(filter) >= 0;
}

// The target index counts positions after the entry has been taken out: in A B C D, moving 1 to 3
// gives A C D B. A target past the end is cut to the end.
template <typename T>
void moveEntry(std::vector<T>& list, std::size_t from, std::size_t to) {
    T entry = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(to, list.size())), std::move(entry));
}

}  // namespace

cFavoritesTableListDataSource::cFavoritesTableListDataSource() : mCurrentPath(zemCore::cString("/")) {}

cFavoritesTableListDataSource::~cFavoritesTableListDataSource() = default;

// Without a manager both lists end up empty. A folder matches the filter by its last path
// component, a bookmark by its name or its description; an empty filter lets everything through.
void cFavoritesTableListDataSource::reload(bool notify) {
    mFolders.clear();
    mBookmarks.clear();
    if (const auto manager = favoritesManager()) {
        const bool searching = !mFilterText.isEmpty();
        for (cPath& folder : manager->getDirectoryPaths(mCurrentPath, searching))
            if (!searching || containsIgnoringCase(folder.getLastComponent(), mFilterText))
                mFolders.push_back(std::move(folder));
        for (StatePointer& state : manager->getFavorites(mCurrentPath, searching))
            if (!searching || containsIgnoringCase(state->getName(), mFilterText) ||
                containsIgnoringCase(state->getDescription(), mFilterText))
                mBookmarks.push_back(std::move(state));
    }
    if (notify) reloaded.fire();
}

void cFavoritesTableListDataSource::setCurrentPath(const cPath& path) {
    // Setting the same folder again neither reloads nor fires an event.
    if (path == mCurrentPath) return;
    mCurrentPath = path;
    reload(true);
}

void cFavoritesTableListDataSource::setFilterText(const zemCore::cString& text) {
    if (text == mFilterText) return;
    mFilterText = text;
    reload(true);
    // Fired after the reload, so listeners find the filtered rows in place.
    filterChanged.fire();
}

// Follows the row order: with 2 folders, object 3 is the bookmark at index 1. Folders are held as
// cPath, bookmarks as StatePointer.
std::vector<std::any> cFavoritesTableListDataSource::getRowObjects() const {
    std::vector<std::any> objects;
    objects.reserve(mFolders.size() + mBookmarks.size());
    for (const cPath& folder : mFolders) objects.emplace_back(folder);
    for (const StatePointer& state : mBookmarks) objects.emplace_back(state);
    return objects;
}

// A null state means that a folder was moved, and the indexes then count folders instead of
// bookmarks.
void cFavoritesTableListDataSource::onItemMoved(const StatePointer& state, const cPath& from, std::size_t oldIndex,
                                                const cPath& to, std::size_t newIndex) {
    if (state && from != mCurrentPath) return;
    // A folder move reports the folder's own path; only a listed folder at
    // the old index can be patched, and the same holds for a bookmark whose
    // row would lie past the rows. Anything else reloads.
    const bool listed = state ? oldIndex < mBookmarks.size() && mBookmarks[oldIndex] == state
                              : oldIndex < mFolders.size() && mFolders[oldIndex] == from;
    // A filter can put another entry at the old index; comparing the entry itself catches that.
    if (!listed) {
        reload(true);
        return;
    }
    // Turns a list index into a row: with 2 folders, the bookmark at index 1 is row 3.
    const std::size_t offset = state ? mFolders.size() : 0;
    const IndexPath oldRow(oldIndex + offset);
    if (from == to) {
        const IndexPath newRow(newIndex + offset);
        // Fired while the list still has the old order; rowsMoved follows once it has the new one.
        // The removal below keeps the same sequence.
        rowsWillMove.fire(oldRow, newRow, 1);
        if (state)
            moveEntry(mBookmarks, oldIndex, newIndex);
        else
            moveEntry(mFolders, oldIndex, newIndex);
        rowsMoved.fire(oldRow, newRow, 1);
        return;
    }
    rowsWillBeRemoved.fire(oldRow, 1);
    if (state)
        mBookmarks.erase(mBookmarks.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    else
        mFolders.erase(mFolders.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    rowsRemoved.fire(oldRow, 1);
}

zemCore::cString cFavoritesTableListDataSource::getText(const IndexPath&, std::int32_t) { return {}; }

// Folders are always enabled, a bookmark only when its state has content.
bool cFavoritesTableListDataSource::isRowEnabled(const IndexPath& path) {
    const std::size_t row = rowOf(path);
    if (row < mFolders.size()) return true;
    const StatePointer* state = bookmarkAt(row);
    return state && hasContent(**state);
}

bool cFavoritesTableListDataSource::canSelectRow(const IndexPath& path) {
    const auto manager = favoritesManager();
    if (!manager) return false;
    const std::size_t row = rowOf(path);
    // A folder is judged by its own path, a bookmark by the folder that contains it.
    if (row < mFolders.size()) return manager->isDirectoryEditable(mFolders[row]);
    const StatePointer* state = bookmarkAt(row);
    return state && hasContent(**state) && manager->isDirectoryEditable(mCurrentPath);
}

// The row is the gap before the row of that number. Folders stay among folders and bookmarks among
// bookmarks: with 2 folders, gap 2 is the end of the folders for a dragged folder and the start of
// the bookmarks for a dragged bookmark.
bool cFavoritesTableListDataSource::canInsertRows(std::int64_t row, const std::set<IndexPath>& dragged) {
    const std::size_t d = singleDraggedRow(dragged);
    if (d == npos || row < 0) return false;
    const auto t = static_cast<std::size_t>(row);
    const std::size_t folders = mFolders.size();
    if (d >= folders || t > folders) {
        if (!bothAmongBookmarks(d, t)) return false;
    } else if (t < folders) {
        const auto manager = favoritesManager();
        if (!manager || !manager->isDirectoryEditable(mFolders[t])) return false;
    }
    // The gaps on either side of the dragged row would leave it in place: row 2 cannot go to gap 2
    // or 3.
    return t != d && t != d + 1;
}

bool cFavoritesTableListDataSource::canDropOnRow(std::int64_t row, const std::set<IndexPath>& dragged) {
    const std::size_t d = singleDraggedRow(dragged);
    if (d == npos || row < 0) return false;
    const auto t = static_cast<std::size_t>(row);
    // Only folders take a drop. The upper bound on the dragged row matters because bookmarkAt is
    // dereferenced below without a null test.
    if (t >= mFolders.size() || t == d || d >= numberOfRows()) return false;
    const auto manager = favoritesManager();
    if (!manager || !manager->isDirectoryEditable(mFolders[t])) return false;
    const zemCore::cString name =
        d < mFolders.size() ? mFolders[d].getLastComponent() : (*bookmarkAt(d))->getName();
    // A target that already has an entry of this name refuses the drop.
    return !manager->nameExists(name, mFolders[t], false);
}

bool cFavoritesTableListDataSource::insertRows(std::int64_t row, const std::set<IndexPath>& dragged) {
    const std::size_t d = singleDraggedRow(dragged);
    const auto manager = favoritesManager();
    if (d == npos || row < 0 || !manager) return false;
    const auto t = static_cast<std::size_t>(row);
    const std::size_t folders = mFolders.size();
    if (d < folders && t <= folders) {
        // Copied: the move patches the rows while it runs.
        const cPath folder = mFolders[d];
        // The same path as source and target marks a reordering, which onItemMoved recognizes by
        // the two being equal.
        manager->moveDirectory(folder, folder, t);
        return true;
    }
    if (bothAmongBookmarks(d, t)) {
        const StatePointer state = mBookmarks[d - folders];
        const cPath current = mCurrentPath;
        // The manager counts bookmarks alone: with 2 folders, gap 4 becomes index 2.
        manager->moveFavorite(state, current, current, t - folders);
        return true;
    }
    return false;
}

bool cFavoritesTableListDataSource::dropOnRow(std::int64_t row, const std::set<IndexPath>& dragged) {
    const std::size_t d = singleDraggedRow(dragged);
    const auto manager = favoritesManager();
    if (d == npos || row < 0 || !manager) return false;
    const auto t = static_cast<std::size_t>(row);
    // Into itself would cut the folder off the tree.
    if (t >= mFolders.size() || t == d) return false;
    // Copied, like the dragged entry and the current path below, because the lists can change
    // during the move.
    const cPath target = mFolders[t];
    if (d < mFolders.size()) {
        const cPath folder = mFolders[d];
        // A drop on a folder names no position in it, so npos is passed in place of an index.
        manager->moveDirectory(folder, target, cFavoritesManager::npos);
        return true;
    }
    const StatePointer* state = bookmarkAt(d);
    if (!state) return false;
    const StatePointer moved = *state;
    const cPath current = mCurrentPath;
    manager->moveFavorite(moved, current, target, cFavoritesManager::npos);
    return true;
}

// A folder's identity comes from its path text and so survives a reload; a bookmark's is the
// address of its state and lasts as long as that object. The second part is a cPath or a
// BookmarkRow, the two types popupRowObject looks for.
zemUI::RowIdentity cFavoritesTableListDataSource::getRowIdentity(const IndexPath& path) {
    const std::size_t row = rowOf(path);
    if (row < mFolders.size()) return {mFolders[row].toString().hashCode(), mFolders[row]};
    if (const StatePointer* state = bookmarkAt(row))
        return {reinterpret_cast<std::uintptr_t>(state->get()), BookmarkRow(*state, mCurrentPath)};
    return {};
}

// A drag of no row or of several gives npos, which the four drag methods refuse.
std::size_t cFavoritesTableListDataSource::singleDraggedRow(const std::set<IndexPath>& dragged) {
    return dragged.size() == 1 ? rowOf(*dragged.begin()) : npos;
}

std::size_t cFavoritesTableListDataSource::rowOf(const IndexPath& path) {
    return path.getCount() > 0 ? static_cast<std::size_t>(path.at(0)) : npos;
}

// The pointer leads into mBookmarks and holds only until that list changes. Folder rows and rows
// past the end give null.
const cFavoritesTableListDataSource::StatePointer* cFavoritesTableListDataSource::bookmarkAt(std::size_t row) const {
    if (row == npos || row < mFolders.size() || row - mFolders.size() >= mBookmarks.size()) return nullptr;
    return &mBookmarks[row - mFolders.size()];
}

// The target may be one past the last bookmark, the dragged row may not: with 2 folders and 3
// bookmarks, rows 2 to 4 can go to gaps 2 to 5. Each lower bound is tested before its subtraction,
// which would otherwise wrap.
bool cFavoritesTableListDataSource::bothAmongBookmarks(std::size_t dragged, std::size_t target) const {
    const std::size_t folders = mFolders.size();
    return dragged >= folders && dragged - folders < mBookmarks.size() && target >= folders &&
           target - folders <= mBookmarks.size();
}

}  // namespace Lumivor
