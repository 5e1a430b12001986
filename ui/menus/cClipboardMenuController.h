#pragma once

#include <memory>

namespace zemUI {

class cClipboard;
class cComponent;
class cMenuItem;
class cWindow;

// Binds the Cut, Copy, Paste, Select All and Delete items of an Edit menu to
// the clipboard interface of the focused component: each item is enabled
// while the matching "can" flag is set and, when chosen, calls the matching
// operation. Without an interface the five items are disabled. Owned by its
// Edit menu; holds the interface while bound, and the window weakly: the
// Edit menu usually sits in that window's own menu bar. Main thread only.
class cClipboardMenuController {
public:
    cClipboardMenuController() = default;
    cClipboardMenuController(const cClipboardMenuController&) = delete;
    cClipboardMenuController& operator=(const cClipboardMenuController&) = delete;
    virtual ~cClipboardMenuController();

    // Each setter leaves the previous item alone from then on; with an
    // interface bound the new item takes its "can" state at once.
    void setCutItem(std::shared_ptr<cMenuItem> item);
    void setCopyItem(std::shared_ptr<cMenuItem> item);
    void setPasteItem(std::shared_ptr<cMenuItem> item);
    void setSelectAllItem(std::shared_ptr<cMenuItem> item);
    void setDeleteItem(std::shared_ptr<cMenuItem> item);

    // Follows the window's focus owner from now on, leaving the previous
    // window's, and binds the new focus owner's clipboard interface at once
    // (none without a window or a focus owner).
    void setWindow(std::shared_ptr<cWindow> window);
    std::shared_ptr<cWindow> getWindow() const { return mWindow.lock(); }

    // Follows the interface's "can" events from now on, leaving the previous
    // one's, and sets the items from its "can" operations; null disables the
    // five items.
    void setClipboard(std::shared_ptr<cClipboard> clipboard);
    const std::shared_ptr<cClipboard>& getClipboard() const { return mClipboard; }

private:
    // One role of the five: its item and how it meets the interface.
    struct sRole;
    static const sRole kRoles[5];

    void onFocusOwnerChanged(std::shared_ptr<cComponent> focusOwner);
    void setItem(const sRole& role, std::shared_ptr<cMenuItem> item);
    void applyCanState(const sRole& role);

    void onCanCutChanged(bool can);
    void onCanCopyChanged(bool can);
    void onCanPasteChanged(bool can);
    void onCanSelectAllChanged(bool can);
    void onCanDeleteChanged(bool can);
    void onCutTriggered(const cMenuItem& item);
    void onCopyTriggered(const cMenuItem& item);
    void onPasteTriggered(const cMenuItem& item);
    void onSelectAllTriggered(const cMenuItem& item);
    void onDeleteTriggered(const cMenuItem& item);

    std::weak_ptr<cWindow> mWindow;
    std::shared_ptr<cClipboard> mClipboard;
    std::shared_ptr<cMenuItem> mCutItem;
    std::shared_ptr<cMenuItem> mCopyItem;
    std::shared_ptr<cMenuItem> mPasteItem;
    std::shared_ptr<cMenuItem> mSelectAllItem;
    std::shared_ptr<cMenuItem> mDeleteItem;
};

}  // namespace zemUI
