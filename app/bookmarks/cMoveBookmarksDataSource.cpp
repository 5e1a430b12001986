/*
 * Lists folders as destinations for a move and judges each row against the items being moved. The
 * rows are copied from the manager in refresh, while isRowEnabled asks the manager afresh at each
 * call, so its answer can change without a new snapshot. Text, enabling and selection all look a
 * row up through getDestinationPath, whose empty path stands for no such row.
 */
#include "app/bookmarks/cMoveBookmarksDataSource.h"

#include "app/bookmarks/cFavoritesManager.h"
#include "app/bookmarks/BookmarksManagers.h"

#include "state/cState.h"
#include "core/text/LocalizedString.h"

#include <memory>
#include <utility>

namespace Lumivor {

using zemIO::cPath;
using zemUI::IndexPath;

namespace {

constexpr std::int32_t kBookmarksRootString = 669;

}  // namespace

cMoveBookmarksDataSource::cMoveBookmarksDataSource() {
    cPropertyStore::instance().connect(KVRProperty::FavoritesManager, this,
                                       [this](KVRProperty, const std::any&) { refresh(); });
}

// The listener captures this, so it has to be removed before the object is gone.
cMoveBookmarksDataSource::~cMoveBookmarksDataSource() { cPropertyStore::instance().removeListeners(this); }

void cMoveBookmarksDataSource::refresh() {
    const auto manager = favoritesManager();
    if (!manager) return;
    mRows = manager->getEditableDirectoryPaths();
    reloaded.fire();
}

// The source is stored first, so whoever hears reloaded already gets answers for the new one.
void cMoveBookmarksDataSource::setSourcePath(const cPath& path) {
    mSourcePath = path;
    refresh();
}

void cMoveBookmarksDataSource::setItems(std::vector<std::any>&& items) {
    mItems = std::move(items);
    items.clear();
}

cPath cMoveBookmarksDataSource::getDestinationPath(const IndexPath& path) const {
    // An empty index path becomes the row count and a negative row wraps to a huge number; both
    // fail the range check below.
    const std::size_t row = path.getCount() > 0 ? static_cast<std::size_t>(path.at(0)) : mRows.size();
    return row < mRows.size() ? mRows[row] : cPath();
}

zemCore::cString cMoveBookmarksDataSource::getText(const IndexPath& path, std::int32_t) {
    const cPath folder = getDestinationPath(path);
    if (folder.isEmpty()) return {};
    if (folder.isRoot()) return zemCore::getLocalizedString(kBookmarksRootString);
    // The root's empty name is the first component.
    const auto levels = static_cast<std::int32_t>(folder.getComponents().size()) - 1;
    // Root, A and B are three components, so B gets two levels, ten blanks.
    return zemCore::cString(zemCore::cString("     "), levels) + folder.getLastComponent();
}

bool cMoveBookmarksDataSource::isRowEnabled(const IndexPath& path) {
    const cPath destination = getDestinationPath(path);
    const auto manager = favoritesManager();
    if (destination.isEmpty() || !manager) return false;
    if (destination == mSourcePath || !manager->isDirectoryEditable(destination)) return false;
    for (const std::any& item : mItems) {
        zemCore::cString name;
        if (const auto* folder = std::any_cast<cPath>(&item)) {
            // Moving /A rules out /A and /A/B, since a folder cannot go into itself.
            if (*folder == destination || folder->isAncestorOf(destination)) return false;
            name = folder->getLastComponent();
        } else if (const auto* state = std::any_cast<std::shared_ptr<cState>>(&item); state && *state) {
            name = (*state)->getName();
        }
        // One taken name disables the row for the whole move.
        if (manager->nameExists(name, destination, false)) return false;
    }
    return true;
}

bool cMoveBookmarksDataSource::canSelectRow(const IndexPath& path) { return getDestinationPath(path) != mSourcePath; }

}  // namespace Lumivor
