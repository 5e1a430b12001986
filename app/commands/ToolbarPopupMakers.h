#pragma once

#include <functional>
#include <memory>

namespace zemUI {
class cPopupWindow;
}

namespace Lumivor {

// The makers of the toolbar's bookmarks and classroom popups, which other
// rooms build: the program's main installs them before the toolbar is
// built, tests install their own. Each answers a new popup window. Main
// thread.
using ToolbarPopupMaker = std::function<std::shared_ptr<zemUI::cPopupWindow>()>;

// An empty maker removes the installed one.
void installFavoritesPopupMaker(ToolbarPopupMaker maker);
void installClassroomPopupMaker(ToolbarPopupMaker maker);

// A new popup of the installed maker; empty without one.
std::shared_ptr<zemUI::cPopupWindow> makeFavoritesPopup();
std::shared_ptr<zemUI::cPopupWindow> makeClassroomPopup();

}  // namespace Lumivor
