#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class cTextRegion;
}

namespace zemUI {

// A self-drawn selector: a box with the selected item's text and a chevron.
// A tap, or Down, Up or Enter while it holds the keyboard focus, opens the
// list of all items below it as a popup owned by its parent (dismissed by a
// tap outside it); choosing an item there selects it, fires
// selectionChangedEvent and closes the list. Escape, a second tap and the
// loss of focus close it too. It answers true to handlesTap so that a tap
// opens it inside a container. Main thread only.
class cOverlayControlDropDown : public cOverlayControl {
public:
    // The popup list. It reads items, selection and the title region of its
    // drop-down; once the drop-down is gone it has no rows and draws
    // nothing.
    class cOverlayControlDropDownMenu : public cOverlayControl {
    public:
        explicit cOverlayControlDropDownMenu(cOverlayControlDropDown& dropDown);
        ~cOverlayControlDropDownMenu() override;

        void layout(cOverlayControlRenderer& renderer) override;
        void draw(cOverlayControlRenderer& renderer) override;
        void handleHitTest(const HitTestEventArg& event) override;
        void handleTouch(const TouchEventArg& event) override;

        // Selects the highlighted item and closes the menu; nothing without
        // a highlighted item.
        void commitHighlighted();
        // By +1 or -1, wrapping at both ends; from no highlight Down goes to
        // the first item and Up to the last.
        void moveHighlight(int step);
        // kNoItem below the last row or without items; x is not tested.
        std::uint64_t rowAtPoint(zemMath::Point2<float> point);
        std::uint64_t getHighlightedIndex() const { return mHighlighted; }
        // kNoItem clears it.
        void setHighlightedIndex(std::uint64_t index);
        float getRowHeight() const { return mRowHeight; }

    private:
        friend class cOverlayControlDropDown;

        std::size_t itemCount() const;

        cOverlayControlDropDown* mDropDown;
        std::uint64_t mHighlighted;
        float mRowHeight = 0.0f;
    };

    static constexpr std::uint64_t kNoItem = ~std::uint64_t{0};

    // The selected index, when set by setSelectedIndex or chosen in the menu.
    zemCore::EventBase<std::uint64_t> selectionChangedEvent;

    explicit cOverlayControlDropDown(const zemMath::Rectangle<int>& bounds);
    ~cOverlayControlDropDown() override;

    void draw(cOverlayControlRenderer& renderer) override;
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    void handleTouch(const TouchEventArg& event) override;
    bool handlesTap() override;

    // The first item added becomes the selection, without an event.
    void addItem(const zemCore::cString& item);
    const std::vector<zemCore::cString>& getItems() const { return mItems; }
    // kNoItem when nothing is selected.
    std::uint64_t getSelectedIndex() const { return mSelected; }
    // Ignored out of range; fires even for the current index.
    void setSelectedIndex(std::uint64_t index);

    // Below the drop-down, in its parent's coordinates; nothing without a
    // parent or when already shown.
    void showMenu();
    void hideMenu();
    bool isMenuShown();
    const std::shared_ptr<cOverlayControlDropDownMenu>& getMenu() const { return mMenu; }

private:
    std::vector<zemCore::cString> mItems;
    std::uint64_t mSelected = kNoItem;
    std::shared_ptr<zemGraphics::cTextRegion> mTitle;
    std::shared_ptr<cOverlayControlDropDownMenu> mMenu;
};

}  // namespace zemUI
