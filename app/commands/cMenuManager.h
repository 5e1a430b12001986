#pragma once

#include "ui/input/cKeyType.h"

#include "core/math/Color3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zemUI {
class cClipboardMenuController;
class cEditMenu;
class cMenu;
class cMenuBar;
class cMenuItem;
}
namespace zemUtilities {
class cExtensionFileFilter;
}

namespace Lumivor {

class cClassroomManager;
class cClassroomServer;
class cFontMenu;
template <typename T>
class cColorMenu;

// The application's menu bar, built once at start-up from its tables: File,
// Edit, View, Help and, in developer or debug mode, Debug/Develop. It
// connects no command but those of the Classrooms submenu: every item that
// another object handles is entered under a fixed English key, by which the
// owners of the commands find it and join its events. Labels are taken once
// in the start language; an item whose condition (a property read at
// construction) is false is not made, and nothing is rebuilt later.
//
// Made with make_shared by the start-up sequence and published as
// KVRProperty::MenuManager; main thread afterwards.
class cMenuManager {
public:
    // Reads KVRProperty::DeveloperToolsShown, KVRProperty::LabelFont,
    // KVRProperty::BackgroundColorChoices, KVRProperty::ClassroomManager,
    // KVRProperty::ExportImages, KVRProperty::DisableHideCheck,
    // KVRProperty::DebugOptions and KVRProperty::Fullscreen and the UI
    // application's updates flag now. KVRProperty::BackgroundColorChoices
    // missing or of another type than the named colour list throws
    // std::bad_any_cast.
    cMenuManager();
    // Leaves the classroom manager's events.
    virtual ~cMenuManager();
    cMenuManager(const cMenuManager&) = delete;
    cMenuManager& operator=(const cMenuManager&) = delete;

    // The item entered under the key; empty for a key that was never
    // entered (the item's condition was false, or no such key).
    std::shared_ptr<zemUI::cMenuItem> getMenuItem(const zemCore::cString& key) const;
    std::shared_ptr<zemUI::cMenuBar> getMenuBar() const { return mMenuBar; }
    std::shared_ptr<cColorMenu<zemMath::Color3<float>>> getColorMenu() const { return mColorMenu; }
    // The Edit menu's clipboard controller; empty without an Edit menu.
    std::shared_ptr<zemUI::cClipboardMenuController> getClipboardMenuController() const;

private:
    void buildMenuBar();
    void buildFileMenu(bool exportImages);
    void buildEditMenu();
    void buildViewMenu();
    void buildHelpMenu();
    void buildDevelopMenu(bool developerMode, bool debugOptions);
    void buildClassroomsMenu();
    void fillClassroomsMenu(const std::vector<std::shared_ptr<cClassroomServer>>& servers);
    void onServerStateChanged(const std::shared_ptr<cClassroomServer>& server, int state);
    // Enters the item under the key and appends it to the menu.
    void addItem(zemUI::cMenu& menu, const std::string& key, const std::shared_ptr<zemUI::cMenuItem>& item);
    std::uint64_t listenerOwner() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::map<std::string, std::shared_ptr<zemUI::cMenuItem>> mItems;
    std::shared_ptr<zemUI::cMenuBar> mMenuBar;
    std::shared_ptr<zemUI::cMenu> mFileMenu;
    std::shared_ptr<zemUI::cMenu> mSaveCrossSectionMenu;
    std::shared_ptr<zemUI::cEditMenu> mEditMenu;
    std::shared_ptr<zemUI::cMenu> mViewMenu;
    std::shared_ptr<zemUI::cMenu> mLabelSizeMenu;
    std::shared_ptr<cFontMenu> mFontMenu;
    std::shared_ptr<zemUI::cMenu> mBackgroundColorMenu;
    std::shared_ptr<cColorMenu<zemMath::Color3<float>>> mColorMenu;
    std::shared_ptr<zemUI::cMenu> mHelpMenu;
    std::shared_ptr<zemUI::cMenu> mDevelopMenu;
    std::shared_ptr<zemUI::cMenu> mClassroomsMenu;
    // The classroom manager whose servers the Classrooms submenu lists, its
    // item of each server in list order, and "Disconnect".
    std::shared_ptr<cClassroomManager> mClassrooms;
    std::vector<std::pair<std::shared_ptr<cClassroomServer>, std::shared_ptr<zemUI::cMenuItem>>> mServerItems;
    std::shared_ptr<zemUI::cMenuItem> mDisconnectItem;
};

// A new plain item with the accelerator Ctrl+key (no Shift).
std::shared_ptr<zemUI::cMenuItem> makeMenuItem(const zemCore::cString& label, zemUI::KeyType key);
// A filter for file choosers from a comma-separated list of extensions and
// its description, both UTF-8.
std::shared_ptr<zemUtilities::cExtensionFileFilter> makeExtensionFileFilter(const std::string& extensions,
                                                                            const std::string& description);

}  // namespace Lumivor
