#pragma once

#include "ui/toolbar/cNativeToolbarItem.h"

#include "core/math/Dimension2.h"

#include <memory>

namespace zemUI {

class cToolbarItem;

// The window system's side of one toolbar item: the component that shows
// the item in the toolbar's panel, built anew for every panel the toolbar
// builds, in the toolbar's display mode. From then on the item's size (and,
// for items of fixed size, its fixed size) follows the component's
// preferred size, which the toolbar layout places it by.
//
// Made when the item is inserted into a toolbar and held by the item, which
// it holds weakly; main thread only.
class cWIN32ToolbarItem : public virtual cNativeToolbarItem {
public:
    ~cWIN32ToolbarItem() override;

    // The window of the item's component; null without one.
    host::HWND getNativeHandle() const override;
    std::shared_ptr<cComponent> getComponent() const override { return mComponent; }
    // At (width / 2, height) of the component; nothing without one.
    void showPopupMenu(std::shared_ptr<cMenu> menu) override;

    // Drops the previous component and builds the one for a new panel;
    // empty for an item that shows none (or whose model is gone).
    std::shared_ptr<cComponent> buildComponent(unsigned displayMode);
    // The panel that held the component is gone.
    void releaseComponent();
    unsigned getDisplayMode() const { return mDisplayMode; }

protected:
    explicit cWIN32ToolbarItem(std::weak_ptr<cToolbarItem> item);

    // The component for the current display mode; empty for none.
    virtual std::shared_ptr<cComponent> createComponent() = 0;
    // Before the component is dropped: leaves what createComponent joined.
    virtual void componentReleased() {}
    // The size the item takes from its component; flexible items leave the
    // fixed size alone.
    virtual void updateItemSize();

    std::shared_ptr<cToolbarItem> getItem() const { return mItem.lock(); }

private:
    void onComponentPreferredSizeChanged(const zemMath::Dimension2<int>&, const zemMath::Dimension2<int>&);

    std::weak_ptr<cToolbarItem> mItem;
    unsigned mDisplayMode = 1;
    std::shared_ptr<cComponent> mComponent;
};

}  // namespace zemUI
