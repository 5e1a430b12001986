#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include "core/EventBase.h"
#include "core/text/cString.h"
#include "io/cPath.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Lumivor {

class cFavoritesManager;
class cState;

// The rows of the bookmarks list: the sub-folders of one folder of the
// favorites tree, then its bookmarks; with a filter text, every folder and
// bookmark below it whose name (or a bookmark's description) contains the text
// ignoring case. Row r is folder r below the folder count F, else bookmark r -
// F. The rows are a snapshot taken at each reload; between reloads only the
// manager's moves patch them (onItemMoved). It answers the pane's selection and
// drag-and-drop questions and carries drops out through the favorites manager
// (KVRProperty::FavoritesManager). Rows supply no texts: the pane turns each
// row object into a row item.
//
// Made by the favorites list pane and kept for its life; main thread only.
class cFavoritesTableListDataSource : public zemUI::cTableListDataSource {
public:
    using StatePointer = std::shared_ptr<cState>;
    // What a bookmark's row item is given: the bookmark and its folder.
    using BookmarkRow = std::pair<StatePointer, zemIO::cPath>;

    // After setFilterText reloaded for a new text.
    zemCore::EventBase<> filterChanged;

    // The root folder, no filter and no rows until the first reload.
    cFavoritesTableListDataSource();
    ~cFavoritesTableListDataSource() override;

    // Rebuilds the rows from the manager (none without one); fires reloaded
    // when notify is set, with or without a manager.
    void reload(bool notify);
    zemIO::cPath getCurrentPath() const { return mCurrentPath; }
    // Only a different folder is stored and reloaded.
    void setCurrentPath(const zemIO::cPath& path);
    const zemCore::cString& getFilterText() const { return mFilterText; }
    // Only a different text is stored and reloaded, then filterChanged fires.
    void setFilterText(const zemCore::cString& text);
    // In row order: a folder's path, a bookmark's state alone.
    std::vector<std::any> getRowObjects() const;

    // The manager's itemMoved (bookmark or null for a folder, from, old
    // index, to, new index), which the pane forwards. A bookmark of the
    // current folder or a listed folder is moved or removed with the row
    // notifications around it; a move the rows do not show as told reloads
    // them instead.
    void onItemMoved(const StatePointer& state, const zemIO::cPath& from, std::size_t oldIndex,
                     const zemIO::cPath& to, std::size_t newIndex);

    // Always empty: the row items show the rows.
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    // Folders, and bookmarks with content (a link, an empty bookmark or one
    // of a newer version cannot be chosen).
    bool isRowEnabled(const zemUI::IndexPath& path) override;
    // Editable folders (with all their ancestors), and bookmarks with content
    // in an editable current folder.
    bool canSelectRow(const zemUI::IndexPath& path) override;
    // One dragged row only: a folder among the folders, never before a
    // locked one; a bookmark among the bookmarks; never where it already is.
    bool canInsertRows(std::int64_t row, const std::set<zemUI::IndexPath>& dragged) override;
    // One dragged row onto another, editable folder that has no item of the
    // dragged row's name.
    bool canDropOnRow(std::int64_t row, const std::set<zemUI::IndexPath>& dragged) override;
    bool insertRows(std::int64_t row, const std::set<zemUI::IndexPath>& dragged) override;
    bool dropOnRow(std::int64_t row, const std::set<zemUI::IndexPath>& dragged) override;
    // A folder: its path, keyed by the hash of the path's text; a bookmark:
    // a BookmarkRow, keyed by the state's address.
    zemUI::RowIdentity getRowIdentity(const zemUI::IndexPath& path) override;
    std::size_t numberOfRows() override { return mFolders.size() + mBookmarks.size(); }

private:
    // The single dragged row, or npos for none or several.
    static std::size_t singleDraggedRow(const std::set<zemUI::IndexPath>& dragged);
    static std::size_t rowOf(const zemUI::IndexPath& path);
    const StatePointer* bookmarkAt(std::size_t row) const;
    // Whether rows d and t both lie among the bookmarks, t as an insertion
    // position (up to one past the last).
    bool bothAmongBookmarks(std::size_t dragged, std::size_t target) const;

    zemIO::cPath mCurrentPath;
    zemCore::cString mFilterText;
    std::vector<zemIO::cPath> mFolders;
    std::vector<StatePointer> mBookmarks;
};

}  // namespace Lumivor
