#pragma once

#include "app/bookmarks/BookmarkEditReason.h"
#include "app/bookmarks/detail/FolderRowParts.h"
#include "app/bookmarks/detail/cFolderTableItem.h"

#include "ui/UserOption.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/cQuestionOptions.h"

#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemUI {
class cMenu;
}

namespace Lumivor {

// A folder's row in the bookmarks list: the folder icon (the building for the
// locked top folder of a configured pack), the folder's name, and for an
// editable folder the More button with Rename, Move and Delete. Renaming turns
// the title into an editor with accept and cancel; "/" and "\" are removed as
// they are typed, the favorites manager (KVRProperty::FavoritesManager)
// validates the name when it is accepted and gives the folder its new name, and
// a bad name is explained in a question while the editing goes on. Deleting
// asks first. The row reports to its pane through three handlers, any of which
// may be absent. The row's user value is the folder's path, ending in "/". Its
// pictures and its title region are shared by every row of the class.
//
// The pane's rows are clones of one template; main thread only.
// A tap on the idle row goes to the action handler (the pane opens the
// folder).
class cBookmarkDirectoryTableItem : public detail::cFolderTableItem<cBookmarkDirectoryTableItem> {
public:
    using Row = std::shared_ptr<cBookmarkDirectoryTableItem>;
    using EditReasonHandler = std::function<void(Row, BookmarkEditReason)>;
    // The result is not used.
    using EditActionHandler = std::function<bool(Row, BookmarkDirectoryEditAction)>;
    using QuestionCompletion = std::function<void(zemUI::UserOption)>;

    cBookmarkDirectoryTableItem();
    ~cBookmarkDirectoryTableItem() override;

    void setEditReasonHandler(EditReasonHandler handler) { mEditReasonHandler = std::move(handler); }
    void setEditActionHandler(EditActionHandler handler) { mEditActionHandler = std::move(handler); }

    // Edits the name (isNew: of a folder just created) and reports
    // NameEditing. The pane makes the row its editing item.
    void beginEditing(bool isNew);
    // An unchanged name of an existing folder ends at once with Unchanged.
    // Otherwise the manager validates it: a bad name is explained and the
    // editing goes on; a good one ends the editing, renames a changed
    // folder (the row then shows its new path) and reports Accepted.
    void acceptEditing();
    // Drops the typed text and reports Unchanged.
    void cancelEditing();
    // The folder and all above it are editable (false without a manager).
    bool isEditable() const;
    // Asks the delete question; only an accepting answer removes the folder
    // and reports Deleted.
    void askDelete();
    // With an empty message the title is the question's text. Shown through
    // the option pane over the component that shows the row.
    void showQuestion(const zemCore::cString& message, const zemCore::cString& title,
                      zemUI::QuestionOptionSet optionSet, zemUI::QuestionMessageType messageType,
                      QuestionCompletion completion);

    // cOverlayControlTableItem: a clone with the handlers, the own theme and
    // its contents.
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override;
    // The table's cell-enabled flag: More only while enabled, idle and
    // editable.
    void setSelectable(bool selectable) override;
    void userDataChanged() override;
    // The title is the path's last component.
    void draw(zemUI::cOverlayControlRenderer& renderer) override;
    void createContents() override;

private:
    std::weak_ptr<cBookmarkDirectoryTableItem> weakSelf() { return self(); }
    void updateControls() override;
    void updateMoreButton();
    // The editor's textWillChangeEvent: "/" and "\" go, with a beep.
    void sanitizeTypedName(zemCore::cString& typed);
    void reportAction(BookmarkDirectoryEditAction action);
    zemCore::cString folderName() const;

    EditReasonHandler mEditReasonHandler;
    EditActionHandler mEditActionHandler;
};

}  // namespace Lumivor
