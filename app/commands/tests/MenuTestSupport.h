#pragma once

#include "app/core/DefaultProperties.h"
#include "app/core/KVRProperty.h"
#include "app/core/testing/cScopedPropertyStore.h"

#include "ui/menus/MenuItemLabel.h"
#include "ui/menus/cMenu.h"
#include "ui/menus/cMenuItem.h"

#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <memory>
#include <string>
#include <vector>

namespace LumivorTest::menus {

// The entries of a menu as a user reads them: a separator "-", a submenu
// "> " and its title, an item its label with the accelerator after a tab,
// " [x]" while marked and " (disabled)" while disabled.
inline std::vector<std::string> describeMenu(const zemUI::cMenuContainer& menu) {
    std::vector<std::string> entries;
    for (const auto& child : menu.getMenuComponents()) {
        if (const auto* item = dynamic_cast<const zemUI::cMenuItem*>(child.get())) {
            if (item->isSeparator()) {
                entries.emplace_back("-");
                continue;
            }
            std::string entry = zemUI::getMenuItemLabel(*item).toStdString();
            if (item->isChecked()) entry += " [x]";
            if (!item->isEnabled()) entry += " (disabled)";
            entries.push_back(entry);
        } else {
            entries.push_back("> " + child->getText().toStdString());
        }
    }
    return entries;
}

// The submenu of the container whose title is given; null when none is.
inline std::shared_ptr<zemUI::cMenu> findSubmenu(const zemUI::cMenuContainer& container, const std::string& title) {
    for (const auto& child : container.getMenuComponents())
        if (auto menu = std::dynamic_pointer_cast<zemUI::cMenu>(child); menu && menu->getText().toStdString() == title)
            return menu;
    return nullptr;
}

// A property store with what the menu manager reads: the default colour
// list and the flags the test gives.
class cMenuPropertyStore : public cScopedPropertyStore {
public:
    cMenuPropertyStore() { store().setValue(Lumivor::KVRProperty::BackgroundColorChoices, Lumivor::makeBackgroundColorChoices()); }
    void set(Lumivor::KVRProperty property, bool value) { store().setValue(property, value); }
};

}  // namespace LumivorTest::menus
