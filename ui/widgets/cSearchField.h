#pragma once

#include "ui/widgets/cTextField.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cMenu;

// The text field of searches: it starts with the localised placeholder
// "Search" and may carry a menu that its peer opens from the search icon
// in the field's frame. Held by a std::shared_ptr; main thread only.
class cSearchField : public cTextField {
public:
    cSearchField();
    ~cSearchField() override;

    // Fired for a new menu; an empty one is announced by a repaint alone.
    zemCore::EventBase<const cMenu&> searchMenuChanged;

    std::shared_ptr<cNativeComponent> createPeer() override;

    std::shared_ptr<cMenu> getSearchMenu() const { return mSearchMenu; }
    void setSearchMenu(std::shared_ptr<cMenu> menu);

    // What a press on the search icon does: starts editing, and answers the
    // menu the peer is to open, empty when there is none or it has no items.
    std::shared_ptr<cMenu> pressSearchIcon();

private:
    std::shared_ptr<cMenu> mSearchMenu;
};

}  // namespace zemUI
