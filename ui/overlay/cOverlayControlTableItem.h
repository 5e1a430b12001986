#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <any>
#include <memory>

namespace zemUI {

class cOverlayControlTablePane;

// One row of a table pane that shows row items. The pane makes, reuses,
// lays out and draws its items itself: an item is no child of the pane and
// has no parent, so the questions that climb the parent chain (root, host
// component, drag start) go to the pane, and only when the item's own chain
// gives nothing. The user value says what the row shows; application rows
// derive from this class and fill themselves from it at layout. Owned by
// the pane's item cache, linked back weakly; main thread only.
class cOverlayControlTableItem : public cOverlayControlContainer {
public:
    cOverlayControlTableItem();

    // Stores whether the row can be selected now; rows that show a
    // sub-control for it override this and call the base.
    virtual void setSelectable(bool selectable);
    // A new, empty item of the same class.
    virtual std::shared_ptr<cOverlayControlTableItem> makeItem() = 0;
    virtual float getPreferredHeight() = 0;
    // Whether the pane places the item at its cell rectangle at each row pass.
    virtual bool wantsCellRectLayout();
    // Called by setUserData after the value is stored.
    virtual void userDataChanged();

    std::shared_ptr<cOverlayControlContainer> getRootAncestor() override;
    bool beginDrag(std::shared_ptr<cOverlayControl> dragged, zemMath::Point2<int> point) override;
    std::shared_ptr<cComponent> getHostComponent() override;
    // Every child is laid out at each layout, whether it asked or not.
    void layout(cOverlayControlRenderer& renderer) override;
    // A tap on one of the row's labels is a tap on the row itself
    // (clearKeyboardFocus): a label only shows what the row stands for, and
    // it covers most of a row, where it would swallow the tap that acts.
    void handleTouch(const TouchEventArg& event) override;

    std::any getUserData() const { return mUserData; }
    // Replaces the value and asks for a layout, which refills the row.
    void setUserData(const std::any& userData);
    bool isSelectable() const { return mSelectable; }
    void setTablePane(const std::shared_ptr<cOverlayControlTablePane>& pane);
    std::shared_ptr<cOverlayControlTablePane> getTablePane() const { return mTablePane.lock(); }
    void setBackgroundColor(const zemMath::Color4<float>& color);
    void setBorderColor(const zemMath::Color4<float>& color);

private:
    std::any mUserData;
    bool mSelectable = true;
    std::weak_ptr<cOverlayControlTablePane> mTablePane;
};

}  // namespace zemUI
