#pragma once

#include "app/core/KVRProperty.h"

#include <any>
#include <memory>

namespace zemUI {
class cMenuItem;
}

namespace Lumivor {

class cMenuManager;

// Gives the application's own menu items their commands and keeps their check
// marks in step with the properties they show: "Restore Factory State", "Help",
// "Korvane Website", "About", "Acknowledgments", "Show Labels"
// (KVRProperty::ShowLabels), the background colour menu
// (KVRProperty::BackgroundColor), "Exit", "Check for Updates" and "Fullscreen"
// (the UI manager's full screen and the main window's). It finds the items by
// key in the menu manager of KVRProperty::MenuManager, so it joins them once
// that is published, and "Fullscreen" once the UI manager
// (KVRProperty::UIManager) is too. Marks and values that are set to what they
// already hold fire nothing, which ends the loops between them.
//
// Made by the start-up sequence right after the menu manager is published;
// lives as long as the application. Main thread only.
class cApplicationMenuHandler {
public:
    // Follows KVRProperty::MenuManager, KVRProperty::UIManager and
    // KVRProperty::ToolManager, joining what is there at once.
    cApplicationMenuHandler();
    // Leaves the property store and the five commands' items.
    virtual ~cApplicationMenuHandler();
    cApplicationMenuHandler(const cApplicationMenuHandler&) = delete;
    cApplicationMenuHandler& operator=(const cApplicationMenuHandler&) = delete;

    void onPropertyChanged(KVRProperty property, const std::any& value);
    void onShowLabelsChanged(KVRProperty property, const std::any& value);
    void onBackgroundColorChanged(KVRProperty property, const std::any& value);

    // The first dataset made active and its initial view applied (as the
    // dataset's default state gives it), in one undo step; nothing without
    // a dataset.
    void restoreFactoryState(const zemUI::cMenuItem& item);
    // The product's support page in the desktop's browser.
    void openHelp(const zemUI::cMenuItem& item);
    // The maker's web site in the desktop's browser.
    void openWebsite(const zemUI::cMenuItem& item);
    void showAbout(const zemUI::cMenuItem& item);
    // "Acknowledgments.html" beside the program, shown in the lesson pane.
    void showAcknowledgments(const zemUI::cMenuItem& item);

private:
    void joinMenus(const cMenuManager& menus);
    void joinFullscreen(const cMenuManager& menus);
    void leaveCommands();

    // The menu manager whose items run this handler's commands; they are
    // left when the handler ends.
    std::weak_ptr<cMenuManager> mJoinedMenus;
};

}  // namespace Lumivor
