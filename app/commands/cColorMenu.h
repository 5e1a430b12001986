#pragma once

#include "core/EventBase.h"
#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zemUI {
class cMenu;
class cMenuItem;
}

namespace Lumivor {

// Fills a menu with one radio item per named colour and keeps the mark on
// the current one. A name "<Separator>" is a separator line; a name that
// starts with "<Default>" is shown without that prefix and with the
// default-entry swatch. Every other item shows the ordinary swatch in its
// colour. The background colour menu of the View menu; the application menu
// handler ties it to the background colour property.
//
// Made once with the menu bar; main thread only.
template <typename T>
class cColorMenu {
public:
    using Entry = std::pair<T, zemCore::cString>;

    // Fires with the colour of the entry that became current.
    zemCore::EventBase<T> colorChosen;

    // Builds the menu at once; the first entry of the list is current.
    cColorMenu(std::shared_ptr<zemUI::cMenu> menu, std::vector<Entry> entries);
    // Leaves the items' events: the menu may outlive this object.
    virtual ~cColorMenu();
    cColorMenu(const cColorMenu&) = delete;
    cColorMenu& operator=(const cColorMenu&) = delete;

    // Makes the first entry of the colour current, marks its item and fires
    // colorChosen once. The current colour, or one that no entry has (a
    // background colour from the command line or a bookmark), changes
    // nothing and fires nothing.
    void setColor(const T& colour);

    const std::shared_ptr<zemUI::cMenu>& getMenu() const { return mMenu; }
    // The colour items in menu order, separators left out.
    const std::vector<std::shared_ptr<zemUI::cMenuItem>>& getItems() const { return mItems; }

private:
    void buildMenu();
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::vector<Entry> mEntries;
    // Index into mEntries; only a colour entry is ever current.
    std::size_t mCurrent = 0;
    std::shared_ptr<zemUI::cMenu> mMenu;
    std::vector<std::shared_ptr<zemUI::cMenuItem>> mItems;
    // Set while setColor marks an item itself, so that the item's own
    // listener does not call it again.
    bool mUpdating = false;
};

extern template class cColorMenu<zemMath::Color3<float>>;

}  // namespace Lumivor
