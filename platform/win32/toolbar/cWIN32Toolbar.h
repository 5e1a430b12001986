#pragma once

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/widgets/cBackgroundPanel.h"

#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

#include <cstddef>
#include <memory>

namespace zemUI {

class cToolbar;
class cToolbarItem;

// The window system's toolbar: while its toolbar is displayable, a panel
// that holds the components of the items' native items in item order, laid
// out by a cToolbarLayoutManager linked to the toolbar, with a grey outline
// and 3 units above and below the row. The panel's parent is the toolbar's
// window, which places it across the top (position 0) or bottom of its
// client area and keeps its content clear of it (cWIN32Window). A new
// display mode or item builds the panel anew.
//
// Made by the toolbar each time its window changes and held by it, which it
// holds weakly; main thread only.
class cWIN32Toolbar : public cNativeToolbar {
public:
    // The panel of a toolbar, told apart from other panels by its class.
    // Its window paints with its child controls double-buffered
    // (WS_EX_COMPOSITED).
    class cToolbarPanel : public cBackgroundPanel {
    public:
        cToolbarPanel();
        ~cToolbarPanel() override;

        std::shared_ptr<cNativeComponent> createPeer() override;
    };

    explicit cWIN32Toolbar(std::shared_ptr<cToolbar> toolbar);
    ~cWIN32Toolbar() override;

    std::shared_ptr<cContainer> getPanel() const override;
    std::shared_ptr<cToolbarItem> findItem(const std::shared_ptr<cComponent>& component) const override;

    // How far a window's content lies below a toolbar across its top:
    // (0, the panel's height), taken at every change of the panel's bounds
    // (also when the height stayed) and fired with contentOffsetChanged;
    // (0, 29) before the first panel, and the last value once a panel went.
    // The window keeps its content clear of the toolbar by it.
    const Point2<int>& getContentOffset() const { return mContentOffset; }
    zemCore::EventBase<const Point2<int>&> contentOffsetChanged;

private:
    void buildPanel();
    void tearDownPanel();
    // The toolbar's custom colours (both ends opaque), else the grey.
    static void applyColors(const cToolbar& toolbar, cToolbarPanel& panel);

    void onDisplayableChanged(bool displayable);
    void onDisplayModeChanged(unsigned);
    void onItemInserted(std::shared_ptr<cToolbarItem>, std::size_t);
    void onPanelBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>&);

    std::weak_ptr<cToolbar> mToolbar;
    std::shared_ptr<cToolbarPanel> mPanel;
    Point2<int> mContentOffset{0, 29};
};

}  // namespace zemUI
