#pragma once

#include "app/bookmarks/BookmarkEditReason.h"

#include "ui/UserOption.h"
#include "ui/overlay/cOverlayControlDockControl.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/cQuestionOptions.h"

#include "core/math/Dimension2.h"
#include "core/text/cString.h"
#include "io/cPath.h"

#include <functional>
#include <memory>

namespace zemUI {
class cMenu;
class cOverlayControlButton;
class cOverlayControlColoredBackgroundContainer;
class cOverlayControlImage;
class cOverlayControlTextBox;
class cOverlayControlTextField;
class cOverlayControlTextRegion;
}  // namespace zemUI

namespace Lumivor {

class cState;

// A bookmark's row in the bookmarks list: the thumbnail at a quarter of its
// size on the views' background colour, the name in bold and the wrapped
// description. A tap on the idle row applies the bookmark; More offers Share,
// Edit, Move and Delete. Editing turns name and description into editors with
// accept and cancel, and for a stored bookmark a Replace button over the
// thumbnail offers to capture the current view into it. A bookmark whose
// content is not loaded (one of a newer version) is covered by a message and
// takes no input. The row validates, deletes and replaces through the favorites
// manager (KVRProperty::FavoritesManager) and reports to its pane through four
// handlers; all but Share's may be absent. Its user value is the bookmark and
// its folder (cFavoritesTableListDataSource::BookmarkRow). Texts, pictures and
// the default thumbnail are shared by every row of the class; a row fills the
// texts just before it draws.
//
// The pane's rows are clones of one template; main thread only.
class cBookmarkTableItem : public zemUI::cOverlayControlTableItem, public zemUI::cOverlayControlDockControl {
public:
    enum class RowEditState { Idle = 0, Editing = 1, Incompatible = 2 };

    using Row = std::shared_ptr<cBookmarkTableItem>;
    using EditReasonHandler = std::function<void(Row, BookmarkEditReason)>;
    // The result is not used.
    using EditActionHandler = std::function<bool(Row, BookmarkEditAction)>;
    // The idle row was tapped; the bookmark is applied afterwards.
    using ActionHandler = std::function<void(Row)>;
    using ShareHandler = std::function<void(std::shared_ptr<cState>)>;
    using QuestionCompletion = std::function<void(zemUI::UserOption)>;

    // The children that a row shows, in the order they are added.
    struct sControls {
        std::shared_ptr<zemUI::cOverlayControlColoredBackgroundContainer> thumbnailFrame;
        std::shared_ptr<zemUI::cOverlayControlImage> thumbnail;
        std::shared_ptr<zemUI::cOverlayControlTextRegion> name;
        std::shared_ptr<zemUI::cOverlayControlTextField> nameEditor;
        std::shared_ptr<zemUI::cOverlayControlTextRegion> description;
        std::shared_ptr<zemUI::cOverlayControlTextBox> descriptionEditor;
        std::shared_ptr<zemUI::cOverlayControlButton> more;
        std::shared_ptr<zemUI::cOverlayControlButton> accept;
        std::shared_ptr<zemUI::cOverlayControlButton> cancel;
        std::shared_ptr<zemUI::cOverlayControlColoredBackgroundContainer> replaceOverlay;
        std::shared_ptr<zemUI::cOverlayControlButton> replace;
        std::shared_ptr<zemUI::cOverlayControlColoredBackgroundContainer> incompatibleOverlay;
        std::shared_ptr<zemUI::cOverlayControlTextRegion> incompatibleTitle;
        std::shared_ptr<zemUI::cOverlayControlTextRegion> incompatibleMessage;

        explicit operator bool() const { return thumbnailFrame != nullptr; }
    };

    // The thumbnails' full size; the row shows them at a quarter of it.
    explicit cBookmarkTableItem(zemMath::Dimension2<int> nominalThumbnailSize);
    // The template's size, handlers and own theme; no children.
    cBookmarkTableItem(const cBookmarkTableItem& other);
    ~cBookmarkTableItem() override;

    void setEditReasonHandler(EditReasonHandler handler) { mEditReasonHandler = std::move(handler); }
    void setEditActionHandler(EditActionHandler handler) { mEditActionHandler = std::move(handler); }
    void setActionHandler(ActionHandler handler) { mActionHandler = std::move(handler); }
    void setShareHandler(ShareHandler handler) { mShareHandler = std::move(handler); }

    // The halves of a bookmark row's user value; std::bad_any_cast for any
    // other value.
    static std::shared_ptr<cState> getBookmark(const zemUI::cOverlayControlTableItem& item);
    static zemIO::cPath getBookmarkFolder(const zemUI::cOverlayControlTableItem& item);

    // The bookmark's folder may be edited (false without a manager).
    bool isEditable() const;
    // The name editor's text differs from the name, or the description
    // editor's from the description.
    bool hasChanges() const;
    // Editors open (isNew: a bookmark just made, which cannot be replaced);
    // reports NameEditing unless the row was editing already. A row of a
    // newer version's bookmark never edits.
    void beginEditing(bool isNew);
    // Tab in either editor: the focus goes to the other one while editing.
    void switchEditorFocus();
    // A changed or new name is validated first: a bad one is explained as an
    // error and the editing goes on. Otherwise the texts are applied and the
    // row reports Accepted when something changed, else Unchanged.
    void acceptEditing();
    // With changes, asks whether to discard them and goes on editing unless
    // the answer accepts; reports Unchanged. Typed texts are dropped.
    void cancelEditing();
    // Only an accepting answer captures the current view into the bookmark,
    // shows its new thumbnail, ends the editing and reports Replaced.
    void askReplace();
    // Only an accepting answer removes the bookmark and reports Deleted.
    void askDelete();
    // With an empty message the title is the question's text. Shown by the
    // application over the component that shows the row.
    void showQuestion(const zemCore::cString& message, const zemCore::cString& title,
                      zemUI::QuestionOptionSet optionSet, zemUI::QuestionMessageType messageType,
                      QuestionCompletion completion);

    RowEditState getEditState() const { return mEditState; }
    bool isNew() const { return mIsNew; }
    const sControls& getControls() const { return mControls; }
    const std::shared_ptr<zemUI::cMenu>& getMenu() const { return mMenu; }

    // cOverlayControlTableItem: a clone with its contents.
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override;
    // A quarter of the nominal height plus 24.
    float getPreferredHeight() override;
    // Beside the check-mark and drag-handle columns.
    bool wantsCellRectLayout() override { return true; }
    // The table's cell-enabled flag: More only while enabled, idle and
    // editable.
    void setSelectable(bool selectable) override;
    // The thumbnail (or the default one); a bookmark without loaded content
    // makes the row incompatible.
    void userDataChanged() override;
    void layout(zemUI::cOverlayControlRenderer& renderer) override;
    void draw(zemUI::cOverlayControlRenderer& renderer) override;
    void createContents() override;
    void enabledChanged() override;
    // A tap on the idle row: the action handler, then the bookmark applied.
    void clearKeyboardFocus() override;

    // cOverlayControlDockControl: nothing docks in a row while it edits.
    bool acceptsDockedControl(const std::shared_ptr<zemUI::cOverlayControl>& control) override;

private:
    Row self() { return std::static_pointer_cast<cBookmarkTableItem>(shared_from_this()); }
    std::weak_ptr<cBookmarkTableItem> weakSelf() { return self(); }
    void addControls();
    void makeMenu();
    void updateControls();
    void updateMoreButton();
    void finishEditing(BookmarkEditAction action);
    void reportAction(BookmarkEditAction action);

    RowEditState mEditState = RowEditState::Idle;
    bool mIsNew = false;
    zemMath::Dimension2<int> mNominalThumbnailSize;
    sControls mControls;
    std::shared_ptr<zemUI::cMenu> mMenu;
    // The height of "W" in the name's style; 0 until the first layout.
    float mNameLineHeight = 0.0f;
    EditReasonHandler mEditReasonHandler;
    EditActionHandler mEditActionHandler;
    ActionHandler mActionHandler;
    ShareHandler mShareHandler;
};

}  // namespace Lumivor
