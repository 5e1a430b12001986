#pragma once

#include "app/bookmarks/detail/FolderRowParts.h"

#include "ui/overlay/cOverlayControlDockControl.h"
#include "ui/overlay/cOverlayControlTableItem.h"

#include <functional>
#include <memory>
#include <utility>

namespace zemUI {
class cMenu;
}

namespace Lumivor::detail {

// What the two folder rows are alike in as rows of an overlay table pane:
// 50 pixels high, laid out as a folder row, their controls and menu, the
// editing flags, and a tap that goes to the action handler unless the row
// is editing; nothing docks in a row. Row is the row class itself. Main
// thread only.
template <typename Row>
class cFolderTableItem : public zemUI::cOverlayControlTableItem, public zemUI::cOverlayControlDockControl {
public:
    // The idle row was tapped.
    using ActionHandler = std::function<void(std::shared_ptr<Row>)>;

    void setActionHandler(ActionHandler handler) { mActionHandler = std::move(handler); }
    bool isEditing() const { return mEditing; }

    // cOverlayControlTableItem.
    float getPreferredHeight() override { return 50.0f; }
    void layout(zemUI::cOverlayControlRenderer& renderer) override {
        if (mControls) layoutFolderRow(mControls, getBounds().width);
        cOverlayControlTableItem::layout(renderer);
    }
    void enabledChanged() override {
        invalidate();
        updateControls();
    }
    // A tap on the row: the action handler, unless the row is editing.
    void clearKeyboardFocus() override {
        cOverlayControlTableItem::clearKeyboardFocus();
        if (!mEditing && mActionHandler) mActionHandler(self());
    }

    // cOverlayControlDockControl: nothing docks in a row.
    bool acceptsDockedControl(const std::shared_ptr<zemUI::cOverlayControl>&) override { return false; }

    const sFolderRowControls& getControls() const { return mControls; }
    const std::shared_ptr<zemUI::cMenu>& getMenu() const { return mMenu; }

protected:
    std::shared_ptr<Row> self() { return std::static_pointer_cast<Row>(shared_from_this()); }
    // Shows the controls of the row's state.
    virtual void updateControls() = 0;

    bool mEditing = false;
    bool mIsNew = false;
    sFolderRowControls mControls;
    std::shared_ptr<zemUI::cMenu> mMenu;
    ActionHandler mActionHandler;
};

}  // namespace Lumivor::detail
