#pragma once

#include "ui/overlay/table/cTableListDataSource.h"

#include "core/text/cString.h"
#include "io/cPath.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Lumivor {

// The destinations offered while bookmarks or folders are moved: every
// folder of the favorites tree that is editable with all its ancestors, in
// the manager's order, indented by depth. A row can be chosen only when the
// items can all go there: not the folder they come from, not a moved folder
// or one inside it, no name already taken there. The popup sets the source
// and the items when a move starts and hands the chosen row's folder to the
// manager's moveItems.
//
// The rows are a snapshot taken when the favorites manager
// (KVRProperty::FavoritesManager) is published and at each setSourcePath. Made
// by the bookmarks popup with its destination list and kept for the popup's
// life; main thread only.
class cMoveBookmarksDataSource : public zemUI::cTableListDataSource {
public:
    // Follows KVRProperty::FavoritesManager from now on (at once when it is
    // set).
    cMoveBookmarksDataSource();
    ~cMoveBookmarksDataSource() override;

    // With a manager: the editable folders, then reloaded; without one
    // nothing changes.
    void refresh();
    // Stores the source folder and refreshes.
    void setSourcePath(const zemIO::cPath& path);
    // Each a folder's cPath or a bookmark's shared_ptr<cState>; taken over.
    void setItems(std::vector<std::any>&& items);
    std::vector<std::any> getItems() const { return mItems; }
    // The empty path past the rows.
    zemIO::cPath getDestinationPath(const zemUI::IndexPath& path) const;

    // String 669 for the root; five blanks per level below it and the name
    // for any other folder.
    zemCore::cString getText(const zemUI::IndexPath& path, std::int32_t column) override;
    // Whether every item can go into the row's folder.
    bool isRowEnabled(const zemUI::IndexPath& path) override;
    // Every row but the source folder.
    bool canSelectRow(const zemUI::IndexPath& path) override;
    std::size_t numberOfRows() override { return mRows.size(); }

private:
    zemIO::cPath mSourcePath;
    std::vector<std::any> mItems;
    std::vector<zemIO::cPath> mRows;
};

}  // namespace Lumivor
