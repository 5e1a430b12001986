#pragma once

#include "app/core/KVRProperty.h"

#include <any>
#include <cstdint>
#include <memory>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cMenuManager;

// What the menu handlers of the areas share: each follows the menu manager
// (KVRProperty::MenuManager), finds its items by key through the parts seam,
// and leaves them when it goes or the manager changes. Its save item writes the
// area's image and is enabled while the view can render; its toggle item and a
// bool property follow each other both ways, unset meaning off. An item the
// menu manager did not make is left alone.
//
// Main thread only.
class cAreaMenuHandler {
public:
    virtual ~cAreaMenuHandler();
    cAreaMenuHandler(const cAreaMenuHandler&) = delete;
    cAreaMenuHandler& operator=(const cAreaMenuHandler&) = delete;

    // Asks for a file and writes the view's image.
    virtual void saveImage() = 0;

protected:
    cAreaMenuHandler() = default;
    // Joins the menu manager now and again whenever KVRProperty::MenuManager
    // changes: called by the handler's constructor, once it can join its items.
    void followMenuManager();
    // Finds the handler's items, joining them with the two below.
    virtual void joinItems(cMenuManager& manager) = 0;
    // Whether the area's view can render now.
    virtual bool canSave() const = 0;

    void joinSaveItem(const std::shared_ptr<zemUI::cMenuItem>& item);
    // Several handlers may join the one item: a check stores the property
    // only when it changes its value, so the first handler's store is the
    // one that fires. The property holding anything but a bool:
    // std::bad_any_cast.
    void joinToggleItem(const std::shared_ptr<zemUI::cMenuItem>& item, KVRProperty property);

private:
    // KVRProperty::MenuManager holding anything but a menu manager:
    // std::bad_any_cast.
    void onMenuManager(const std::any& value);
    void leaveItems();
    std::uint64_t identity() const { return reinterpret_cast<std::uintptr_t>(this); }
    // The owner of the toggle's property listener, apart from that of
    // KVRProperty::MenuManager.
    const void* toggleOwner() const { return &mToggleItem; }

    std::weak_ptr<zemUI::cMenuItem> mSaveItem;
    std::weak_ptr<zemUI::cMenuItem> mToggleItem;
};

}  // namespace Lumivor
