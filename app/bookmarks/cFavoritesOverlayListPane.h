#pragma once

#include "app/bookmarks/BookmarkEditReason.h"

#include "ui/overlay/cOverlayControlColoredBackgroundContainer.h"
#include "ui/overlay/table/IndexPath.h"

#include "core/EventBase.h"
#include "core/math/Rectangle.h"
#include "core/text/cString.h"
#include "io/cPath.h"

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}
namespace zemUI {
class cOverlayControlTableItem;
class cOverlayControlTableListPane;
class cOverlayControlTextRegion;
}  // namespace zemUI

namespace Lumivor {

class cBookmarkDirectoryTableItem;
class cBookmarkTableItem;
class cFavoritesManager;
class cFavoritesTableListDataSource;
class cState;

// The overlay pane that lists one folder of the bookmarks: its sub-folders and
// its bookmarks as rows of a table over a cFavoritesTableListDataSource, cloned
// from one folder row and one bookmark row that carry every callback. It opens
// a folder when its row is tapped (unless navigation is locked), shares a
// bookmark through the shared-state manager (KVRProperty::SharedStateManager),
// starts the name editing of new rows and tells its owner, the bookmarks popup,
// everything else through six events. It follows the favorites manager
// (KVRProperty::FavoritesManager) by itself: added and removed items and the
// end of the manager's start-up reload the rows, moves patch them. Before the
// start-up has ended, and for an empty root folder, a message stands in for the
// table.
//
// Made with make_shared by its owner; its contents are built when it is
// first attached. Main thread only.
class cFavoritesOverlayListPane : public zemUI::cOverlayControlColoredBackgroundContainer {
public:
    using Row = zemUI::cOverlayControlTableItem*;

    // A row started name editing or chose Move.
    zemCore::EventBase<Row, BookmarkEditReason> editReason;
    // A row finished an edit; a folder's own actions are translated.
    zemCore::EventBase<Row, BookmarkEditAction> editAction;
    // The name editing of a new bookmark or folder ended (accepted or not).
    zemCore::EventBase<Row, bool> newItemEditEnded;
    zemCore::EventBase<std::shared_ptr<cState>> bookmarkActivated;
    // The table's whole selection, after any change of it.
    zemCore::EventBase<const std::set<zemUI::IndexPath>&> selectionChanged;
    zemCore::EventBase<const zemIO::cPath&> directoryChanged;

    // Follows the favorites manager at once when it is published.
    cFavoritesOverlayListPane();
    ~cFavoritesOverlayListPane() override;

    void createContents() override;
    // The table and the message take the pane's new size.
    void boundsChanged(const zemMath::Rectangle<int>& newBounds, const zemMath::Rectangle<int>& oldBounds) override;
    void enabledChanged() override;

    zemIO::cPath getCurrentPath() const;
    // Empty until the contents are built. Its owner sets its selection mode
    // and its drag handles.
    const std::shared_ptr<zemUI::cOverlayControlTableListPane>& getTablePane() const { return mTable; }
    const std::shared_ptr<cFavoritesTableListDataSource>& getDataSource() const { return mDataSource; }
    const std::shared_ptr<zemUI::cOverlayControlTextRegion>& getMessageControl() const { return mMessage; }
    // Nothing for the folder shown or while navigation is locked; otherwise
    // the rows are those of the folder and directoryChanged fires.
    void showDirectory(const zemIO::cPath& path);
    void setFilterText(const zemCore::cString& text);
    void setNavigationLocked(bool locked) { mNavigationLocked = locked; }
    bool isNavigationLocked() const { return mNavigationLocked; }
    // The selected rows' objects in row order: a folder's cPath, a
    // bookmark's shared_ptr<cState>.
    std::vector<std::any> getSelectedItems() const;
    // The folder the manager just proposed (nothing for npos): scrolled to,
    // named as a new folder.
    void beginEditingNewDirectory(std::size_t row);
    // The bookmark the manager just made (nothing without one): scrolled
    // to, the table's editing item, named as a new bookmark.
    void beginEditingNewFavorite(std::size_t row, std::shared_ptr<cState> state);
    // The table once the manager's start-up has ended and the folder has
    // rows or is not the root; otherwise the message.
    void updateContentVisibility();

private:
    using BookmarkRow = std::shared_ptr<cBookmarkTableItem>;
    using DirectoryRow = std::shared_ptr<cBookmarkDirectoryTableItem>;

    void favoritesManagerChanged(const std::any& value);
    void leaveManager();
    void reloadRows();
    void rowStarted(Row row, BookmarkEditReason reason);
    bool newBookmarkEdited(const BookmarkRow& row, BookmarkEditAction action);
    bool newDirectoryEdited(const DirectoryRow& row, BookmarkDirectoryEditAction action);
    std::shared_ptr<zemUI::cOverlayControlTableItem> itemAtRow(std::size_t row);

    bool mNavigationLocked = false;
    std::shared_ptr<zemUI::cOverlayControlTableListPane> mTable;
    std::shared_ptr<cFavoritesTableListDataSource> mDataSource;
    std::shared_ptr<zemGraphics::cTextRegion> mMessageRegion;
    std::shared_ptr<zemUI::cOverlayControlTextRegion> mMessage;
    std::function<bool(BookmarkRow, BookmarkEditAction)> mBookmarkEditHandler;
    std::function<bool(DirectoryRow, BookmarkDirectoryEditAction)> mDirectoryEditHandler;
    // The manager whose events the pane follows.
    std::weak_ptr<cFavoritesManager> mManager;
};

}  // namespace Lumivor
