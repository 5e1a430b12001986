#pragma once

#include "app/bookmarks/detail/FolderRowParts.h"
#include "app/bookmarks/detail/cFolderTableItem.h"

#include "ui/overlay/cOverlayControlTableItem.h"

#include "core/text/cString.h"
#include "io/cPath.h"

#include <any>
#include <functional>
#include <memory>

namespace zemUI {
class cMenu;
}

namespace Lumivor {

// What the row tells its edit handler: how an edit ended, and why it began.
enum class DirectoryEditAction { None = 0, RenameAccepted = 1, RenameCancelled = 2 };
enum class DirectoryEditReason { Rename = 0, Move = 1, Delete = 2 };

// A 50-high row of an overlay table pane that stands for one folder of a
// folder tree: its icon and its title. The prosection lists make one
// template with a title function and an action handler and clone it per
// row; the row's user value is the folder's cPath. With an edit handler the
// row also offers inline renaming (an editor with accept and cancel, the More
// button and a menu of Rename, Move and Delete); the row renames nothing
// itself, its edit handler does. Its pictures and its title region are
// shared by every row of the class; a row sets the title just before it
// draws.
//
// Owned by the pane's item cache (the template by its maker); main thread
// only.
class cDirectoryTableItem : public detail::cFolderTableItem<cDirectoryTableItem> {
public:
    using TitleFunction = std::function<zemCore::cString(std::shared_ptr<cDirectoryTableItem>)>;
    using EditHandler =
        std::function<void(std::shared_ptr<cDirectoryTableItem>, DirectoryEditAction, DirectoryEditReason)>;
    // The text to keep of what was typed.
    using NameFilter = std::function<zemCore::cString(const zemCore::cString&)>;

    cDirectoryTableItem();
    // The template's callbacks and own theme; no children.
    cDirectoryTableItem(const cDirectoryTableItem& other);
    ~cDirectoryTableItem() override;

    void setTitleFunction(TitleFunction function) { mTitleFunction = std::move(function); }
    // Without one the row cannot be edited and shows no More button.
    void setEditHandler(EditHandler handler) { mEditHandler = std::move(handler); }
    void setNameFilter(NameFilter filter) { mNameFilter = std::move(filter); }

    // Throws cExceptionBase "Attempting to edit a non-editable
    // DirectoryTableItem" without an edit handler. Otherwise the row becomes
    // its pane's editing item, edits and tells the handler (Rename).
    void beginEditing(bool isNew);
    // Tells the handler RenameAccepted when the text differs from the title
    // or the folder is new, then ends the editing. False.
    bool acceptEditing();
    // Ends the editing and tells the handler RenameCancelled. False.
    bool cancelEditing();
    // The last component of the user value's path; std::bad_any_cast for
    // another value.
    zemCore::cString getDefaultTitle() const;

    // cOverlayControlTableItem: a clone of this row with its contents.
    std::shared_ptr<zemUI::cOverlayControlTableItem> makeItem() override;
    // The title function's text, or the default title when it gives none.
    void draw(zemUI::cOverlayControlRenderer& renderer) override;
    void createContents() override;

private:
    void updateControls() override;
    // The editor's textWillChangeEvent: the typed text through the name
    // filter, with a beep when that changed it.
    void filterTypedName(zemCore::cString& typed);
    void reportEdit(DirectoryEditAction action, DirectoryEditReason reason);
    void releaseFromPane();

    TitleFunction mTitleFunction;
    EditHandler mEditHandler;
    NameFilter mNameFilter;
};

// A copy of the item's user value; std::bad_any_cast when it holds no cPath.
zemIO::cPath getTableItemPath(const zemUI::cOverlayControlTableItem& item);
// The value exists and holds a cPath (a folder).
bool isPathValue(const std::any* value);
// The value exists and holds a shared_ptr<cState> (a bookmark).
bool isStateValue(const std::any* value);

}  // namespace Lumivor
