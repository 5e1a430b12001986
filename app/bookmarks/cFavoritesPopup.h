#pragma once

#include "app/bookmarks/BookmarkEditReason.h"
#include "app/bookmarks/cFavoritesOverlayListPane.h"

#include "ui/input/InputEventTypes.h"
#include "ui/windows/cPopupWindow.h"

#include "core/text/cString.h"
#include "io/cPath.h"

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zemImaging {
class cImage;
}
namespace zemUI {
class cButton;
class cCardLayoutManager;
class cIconLabel;
class cImageButton;
class cImageToggleButton;
class cKeyEvent;
class cMenu;
class cMenuItem;
class cOverlayControlGraphicsView2D;
class cOverlayControlTableListPane;
class cPanel;
class cSearchField;
}  // namespace zemUI

namespace Lumivor {

class cFavoritesManager;
class cMoveBookmarksDataSource;
class cState;

// What the bookmarks popup is doing; every control's state follows from it.
enum class FavoritesPopupMode : int {
    Browse = 0,
    // A row's name is being edited: every control is off.
    Busy = 1,
    // Several rows may be chosen to delete or move them; rows can be dragged.
    Edit = 2,
    // Several rows may be chosen to export them.
    ExportSelection = 3,
    // The destination folders of a move are listed instead of the bookmarks.
    MoveSelection = 4,
    // The search field stands in for the title.
    Search = 5,
};

// The bookmarks popup of the main window's toolbar: one folder of the favorites
// manager (KVRProperty::FavoritesManager) at a time in a
// cFavoritesOverlayListPane, with going back and home, adding bookmarks and
// folders, searching, an edit mode that deletes and moves several rows,
// exporting rows as a pack or a page, importing a pack, sharing the current
// view and applying a share link (KVRProperty::SharedStateManager). One
// routine, applyMode, sets every control from the mode. The popup does not
// follow the manager itself: the list pane does, and tells the popup through
// its events.
//
// Made once with create and kept by the toolbar; showing and hiding it keeps
// its mode. Main thread only.
class cFavoritesPopup : public zemUI::cPopupWindow {
public:
    // The components, made with the peer (all empty before it).
    struct sControls {
        std::shared_ptr<zemUI::cImageButton> back;
        std::shared_ptr<zemUI::cImageButton> add;
        std::shared_ptr<zemUI::cImageButton> newFolder;
        // Card 0 the title, card 1 the search field.
        std::shared_ptr<zemUI::cCardLayoutManager> titleCards;
        std::shared_ptr<zemUI::cIconLabel> title;
        std::shared_ptr<zemUI::cSearchField> searchField;
        std::shared_ptr<zemUI::cImageToggleButton> search;
        std::shared_ptr<zemUI::cImageButton> home;
        std::shared_ptr<zemUI::cImageButton> more;
        std::shared_ptr<zemUI::cMenu> moreMenu;
        // In the menu's order, separators left out: Add Bookmark, Add Folder,
        // Edit Bookmarks, Share Current View, Apply Bookmark URL, Import,
        // Export.
        std::vector<std::shared_ptr<zemUI::cMenuItem>> moreItems;
        // Card 0 the bookmarks, card 1 the destinations of a move.
        std::shared_ptr<zemUI::cCardLayoutManager> listCards;
        std::shared_ptr<cFavoritesOverlayListPane> list;
        std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> listView;
        std::shared_ptr<cMoveBookmarksDataSource> destinations;
        std::shared_ptr<zemUI::cOverlayControlTableListPane> destinationList;
        std::shared_ptr<zemUI::cOverlayControlGraphicsView2D> destinationView;
        // Card 0 Delete, Move, Done; card 1 Cancel; card 2 Export, Export to
        // Lesson, Cancel.
        std::shared_ptr<zemUI::cPanel> bottomBar;
        std::shared_ptr<zemUI::cCardLayoutManager> bottomCards;
        std::shared_ptr<zemUI::cButton> deleteButton;
        std::shared_ptr<zemUI::cButton> moveButton;
        std::shared_ptr<zemUI::cButton> doneButton;
        std::shared_ptr<zemUI::cButton> moveCancelButton;
        std::shared_ptr<zemUI::cButton> exportButton;
        std::shared_ptr<zemUI::cButton> exportToLessonButton;
        std::shared_ptr<zemUI::cButton> exportCancelButton;
    };

    // Without an owner; its content is made at once with its peer.
    [[nodiscard]] static std::shared_ptr<cFavoritesPopup> create();

    cFavoritesPopup();
    ~cFavoritesPopup() override;

    // The window's peer, then the content once.
    void ensurePeer() override;

    const sControls& getControls() const { return mControls; }
    FavoritesPopupMode getMode() const { return mMode; }
    // Never Busy.
    FavoritesPopupMode getPreviousMode() const { return mPreviousMode; }

    // The mode switch of every action: the mode left becomes the previous
    // one unless it is Busy, then the controls follow the new mode.
    void setMode(FavoritesPopupMode mode);
    void returnToPreviousMode() { setMode(mPreviousMode); }
    // Every control from the mode and the pane's current folder; the search
    // field takes the focus on entering Search unless the mode before was
    // Busy (a rename that ended must not pull the focus away).
    void applyMode(FavoritesPopupMode priorMode);

    // The commands of the buttons and the More menu.
    void goBack();
    void goHome();
    void addBookmark();
    void addFolder();
    void editBookmarks();
    void deleteSelection();
    void moveSelection();
    void beginExport();
    void exportSelection();
    void exportSelectionToLesson();
    void importPack();
    void shareCurrentView();
    void applyBookmarkLink();
    void showMoreMenu();

private:
    void build();
    void buildHeader();
    void buildLists();
    void buildBottomBar();
    void buildMoreMenu();
    std::shared_ptr<zemUI::cImageButton> makeHeaderButton(std::int32_t text, std::int32_t tip,
                                                          const char16_t* image, const char* symbol);
    std::shared_ptr<zemUI::cButton> makeBarButton(std::int32_t text, const std::shared_ptr<zemUI::cPanel>& card,
                                                  bool enabled, std::function<void()> command);
    void addMoreItem(std::int32_t text, bool (cFavoritesPopup::*enabled)() const, void (cFavoritesPopup::*command)());
    void addMoreSeparator();
    bool canEditFolder() const;

    // The handlers of the list pane, the destination list and the search.
    void rowStarted(cFavoritesOverlayListPane::Row row, BookmarkEditReason reason);
    void rowFinished(cFavoritesOverlayListPane::Row row, BookmarkEditAction action);
    void newItemEdited(cFavoritesOverlayListPane::Row row, bool accepted);
    void bookmarkActivated(std::shared_ptr<cState> state);
    void selectionChanged(const std::set<zemUI::IndexPath>& paths);
    void directoryChanged(const zemIO::cPath& path);
    void updateSelectionControls();
    void placeHiddenBottomBar();
    void destinationChosen(unsigned source);
    void searchToggled(bool selected);
    void titleCardChanged(std::size_t card);
    void searchTextChanged(const zemCore::cString& text);
    void searchKey(const zemUI::cKeyEvent& event, zemUI::KeyEventAction& action);
    void shownChanged(bool shown);

    void startMove(std::vector<std::any>&& items);
    zemIO::cPath currentFolder() const;

    FavoritesPopupMode mMode = FavoritesPopupMode::Browse;
    FavoritesPopupMode mPreviousMode = FavoritesPopupMode::Browse;
    // Set while the Search button is made to follow the title card, so that
    // it does not switch the mode itself.
    bool mSyncingSearchToggle = false;
    bool mBuilt = false;
    sControls mControls;
    // The title's picture beside a locked folder's name.
    std::shared_ptr<zemImaging::cImage> mLockedFolderImage;
};

}  // namespace Lumivor
