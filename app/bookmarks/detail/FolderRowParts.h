#pragma once

#include "app/bookmarks/detail/cFilledTextRegion.h"

#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <memory>

namespace zemGraphics {
class cTextRegion;
}
namespace zemImaging {
class cImage;
}
namespace zemUI {
class cImageSet;
class cOverlayControlButton;
class cOverlayControlImage;
class cOverlayControlTableItem;
class cOverlayControlTextField;
}  // namespace zemUI

// What the two folder rows (the prosection lists' and the bookmarks') share:
// one layout for a 50-high row, one way of showing the idle and the editing
// state, and the making of a class's shared pictures and title style. Each
// row class keeps a look of its own. Main thread only.
namespace Lumivor::detail {

// The pictures and the title text region that every row of one class
// shows; made once, from the overlay theme current then.
struct sFolderRowLook {
    std::shared_ptr<zemImaging::cImage> folderImage;
    // Only the bookmark folder rows show it.
    std::shared_ptr<zemImaging::cImage> buildingImage;
    std::shared_ptr<zemUI::cImageSet> moreImages;
    std::shared_ptr<zemUI::cImageSet> acceptImages;
    std::shared_ptr<zemUI::cImageSet> cancelImages;
    std::shared_ptr<zemGraphics::cTextRegion> titleRegion;
};

sFolderRowLook makeFolderRowLook(bool withBuilding, const zemMath::Color4<float>& titleColor);

// A row's controls, in the order they are added to it.
struct sFolderRowControls {
    std::shared_ptr<zemUI::cOverlayControlImage> icon;
    // Filled from the look's title region as the row draws.
    std::shared_ptr<cFilledTextRegion> title;
    std::shared_ptr<zemUI::cOverlayControlTextField> editor;
    std::shared_ptr<zemUI::cOverlayControlButton> more;
    std::shared_ptr<zemUI::cOverlayControlButton> accept;
    std::shared_ptr<zemUI::cOverlayControlButton> cancel;

    explicit operator bool() const { return icon != nullptr; }
};

// The six controls over the look, added to the row; the editor and the
// buttons hidden, the buttons not sized to their content, More's image
// centred. The row joins their events.
sFolderRowControls addFolderRowControls(zemUI::cOverlayControlTableItem& row, const sFolderRowLook& look);

// The placement at the row's width: the icon at 8 and centred on 25, More
// at the right edge, accept and cancel left of it, the title from the icon's
// right edge + 8 to 8 before More, the editor over it to 8 before accept.
// Vertical positions are for a 50-high row, whatever its height.
void layoutFolderRow(const sFolderRowControls& controls, int width);

// Idle: the title, More when asked, the row's hold on the keyboard focus let
// go. Editing: the editor with the name, all of it selected and focused,
// accept and cancel, and the row holding the focus. Then the row's enabled
// state passes to every control and the title takes theme colour 0, or 2
// when disabled.
void showFolderRowState(zemUI::cOverlayControlTableItem& row, const sFolderRowControls& controls,
                        const sFolderRowLook& look, bool editing, bool moreShown, const zemCore::cString& name);

}  // namespace Lumivor::detail
