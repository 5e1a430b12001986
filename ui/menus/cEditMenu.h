#pragma once

#include "ui/menus/cMenu.h"

#include <memory>

namespace zemUI {

class cClipboardMenuController;
class cMenuItem;

// The standard Edit menu: Undo and Redo, which the application handles
// itself, and Cut, Copy, Paste, Delete and Select All, which its controller
// binds to the focused component's clipboard interface. Main thread only.
class cEditMenu : public cMenu {
public:
    // Titled "&Edit" in the interface language.
    cEditMenu();
    ~cEditMenu() override;

    // Undo, Redo and a separator when asked for, then Cut, Copy, Paste,
    // Delete, a separator and Select All: plain items with Ctrl+Z, Y, X, C,
    // V, Del and A.
    static std::shared_ptr<cEditMenu> createEditMenu(bool withUndoRedo);

    // Each setter takes the role's current item out of the menu and appends
    // the new one (when not null) at the end; the clipboard roles hand it to
    // the controller first.
    const std::shared_ptr<cMenuItem>& getUndoItem() const { return mUndoItem; }
    void setUndoItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getRedoItem() const { return mRedoItem; }
    void setRedoItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getCutItem() const { return mCutItem; }
    void setCutItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getCopyItem() const { return mCopyItem; }
    void setCopyItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getPasteItem() const { return mPasteItem; }
    void setPasteItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getSelectAllItem() const { return mSelectAllItem; }
    void setSelectAllItem(std::shared_ptr<cMenuItem> item);
    const std::shared_ptr<cMenuItem>& getDeleteItem() const { return mDeleteItem; }
    void setDeleteItem(std::shared_ptr<cMenuItem> item);

    const std::shared_ptr<cClipboardMenuController>& getClipboardController() const { return mController; }

private:
    using ControllerSetter = void (cClipboardMenuController::*)(std::shared_ptr<cMenuItem>);
    void replaceItem(std::shared_ptr<cMenuItem>& role, std::shared_ptr<cMenuItem> item, ControllerSetter bind);

    std::shared_ptr<cMenuItem> mUndoItem;
    std::shared_ptr<cMenuItem> mRedoItem;
    std::shared_ptr<cMenuItem> mCutItem;
    std::shared_ptr<cMenuItem> mCopyItem;
    std::shared_ptr<cMenuItem> mPasteItem;
    std::shared_ptr<cMenuItem> mSelectAllItem;
    std::shared_ptr<cMenuItem> mDeleteItem;
    std::shared_ptr<cClipboardMenuController> mController;
};

}  // namespace zemUI
