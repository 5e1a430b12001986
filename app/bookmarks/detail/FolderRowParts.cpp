/*
 * Makes, places and switches the controls of a folder row. A look is made first and its pictures
 * and title region are handed by pointer to the controls of each row built over it. Placing a row
 * reads the picture sizes back from its controls, not from the look, so it follows whatever
 * picture a control holds at that moment. Switching between idle and editing changes visibility,
 * focus, enabling and colour but moves nothing, which works because both states have their places
 * laid out at once.
 */
#include "app/bookmarks/detail/FolderRowParts.h"

#include "app/bookmarks/detail/cFilledTextRegion.h"

#include "ui/overlay/TemplateImageSets.h"
#include "ui/overlay/cOverlayControlButton.h"
#include "ui/overlay/cOverlayControlImage.h"
#include "ui/overlay/cOverlayControlTableItem.h"
#include "ui/overlay/text/cOverlayControlTextField.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"
#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"
#include "core/math/Dimension2.h"

#include <algorithm>

namespace Lumivor::detail {

using zemMath::Dimension2;

namespace {

// Every position below is measured for a row this high.
constexpr int kRowHeight = 50;
constexpr int kMargin = 8;
// With the height of 42 this leaves 4 above and 4 below in the 50-high row.
constexpr int kTitleTop = 4;
constexpr int kTitleHeight = 42;
// More is made at least this large even when its picture is smaller; 44 high leaves 3 above and
// below.
constexpr int kMoreMinimumWidth = 38;
constexpr int kMoreMinimumHeight = 44;
constexpr int kTitleFontSize = 16;

// Null for a missing set, which imageSize then answers with its substitute size.
std::shared_ptr<zemImaging::cImage> defaultImage(const std::shared_ptr<zemUI::cImageSet>& set) {
    return set ? set->image(0) : nullptr;
}

Dimension2<int> imageSize(const std::shared_ptr<zemImaging::cImage>& image, Dimension2<int> absent) {
    return image ? image->dimensions() : absent;
}

// Auto size is off so that the bounds given by layoutFolderRow hold. The button starts hidden and
// showFolderRowState decides when it appears.
std::shared_ptr<zemUI::cOverlayControlButton> makeRowButton(std::shared_ptr<zemUI::cImageSet> images) {
    auto button = zemUI::makeOverlayButton(0);
    button->setAutoSize(false);
    button->setImageSet(std::move(images));
    button->setVisible(false);
    return button;
}

}  // namespace

// The title colour given here lasts until the first showFolderRowState, which sets the region's
// colour from the row's theme. Without withBuilding the building picture stays null.
sFolderRowLook makeFolderRowLook(bool withBuilding, const zemMath::Color4<float>& titleColor) {
    sFolderRowLook look;
    look.folderImage = defaultImage(zemUI::makeTemplateButtonImageSet("FolderIcon"));
    if (withBuilding) look.buildingImage = defaultImage(zemUI::makeTemplateButtonImageSet("BuildingIcon"));
    look.moreImages = zemUI::makeTemplateButtonImageSet("MoreIcon");
    look.acceptImages = zemUI::makeTemplateButtonImageSet("EditAcceptIconTemplate");
    look.cancelImages = zemUI::makeTemplateButtonImageSet("EditCancelIconTemplate");
    look.titleRegion = std::make_shared<zemGraphics::cTextRegion>(
        static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::VCenter));
    // A name too long for the title's width ends in an ellipsis instead of being cut off.
    look.titleRegion->setTrimming(zemGraphics::TextTrimming::EllipsisCharacter);
    look.titleRegion->font()->setSize(kTitleFontSize);
    look.titleRegion->font()->setBold(true);
    look.titleRegion->setTextColor(titleColor);
    return look;
}

sFolderRowControls addFolderRowControls(zemUI::cOverlayControlTableItem& row, const sFolderRowLook& look) {
    sFolderRowControls controls;
    controls.icon = std::make_shared<zemUI::cOverlayControlImage>();
    controls.icon->setImage(look.folderImage);
    controls.title = std::make_shared<cFilledTextRegion>(look.titleRegion);
    controls.editor = std::make_shared<zemUI::cOverlayControlTextField>(false);
    controls.editor->setVisible(false);
    controls.more = makeRowButton(look.moreImages);
    controls.more->setImageAlignment(static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter));
    controls.accept = makeRowButton(look.acceptImages);
    controls.cancel = makeRowButton(look.cancelImages);
    // The casts give the braced list one element type, without which the loop would not compile.
    // Appending keeps the list's order in the row.
    for (const std::shared_ptr<zemUI::cOverlayControl>& control :
         {std::static_pointer_cast<zemUI::cOverlayControl>(controls.icon),
          std::static_pointer_cast<zemUI::cOverlayControl>(controls.title),
          std::static_pointer_cast<zemUI::cOverlayControl>(controls.editor),
          std::static_pointer_cast<zemUI::cOverlayControl>(controls.more),
          std::static_pointer_cast<zemUI::cOverlayControl>(controls.accept),
          std::static_pointer_cast<zemUI::cOverlayControl>(controls.cancel)})
        row.insertControl(control, zemUI::cOverlayControlContainer::kAppend);
    return controls;
}

// Expects controls made by addFolderRowControls, as the pointers are used unchecked. For example,
// at width 300 with the substitute sizes below, the icon covers 8 to 33, the title 41 to 254, the
// editor 41 to 224, accept 232 to 254, cancel 262 to 284 and More 262 to 300.
void layoutFolderRow(const sFolderRowControls& controls, int width) {
    const auto w = static_cast<float>(width);
    // The second argument is the size assumed when there is no picture, so the row still gets a
    // usable layout.
    const Dimension2<int> icon = imageSize(controls.icon->getImage(), {25, 25});
    const Dimension2<int> more = imageSize(defaultImage(controls.more->getImageSet()), {16, 16});
    const Dimension2<int> accept = imageSize(defaultImage(controls.accept->getImageSet()), {22, 22});

    // The half height is taken as a float and the result truncated: a 25-high icon gives 25 - 12.5
    // = 12.5, so its top is 12.
    const int iconTop = static_cast<int>(kRowHeight / 2 - static_cast<float>(icon.height) / 2);
    controls.icon->setBounds({kMargin, iconTop, icon.width, icon.height});

    const int moreWidth = std::max(more.width, kMoreMinimumWidth);
    const int moreHeight = std::max(more.height, kMoreMinimumHeight);
    // The offset uses accept's width, not More's own. This puts More's left edge exactly where
    // cancel's is, and the two can overlap because they are never shown together.
    const int moreX = static_cast<int>(w - static_cast<float>(accept.width + 2 * kMargin));
    controls.more->setBounds({moreX, (kRowHeight - moreHeight) / 2, moreWidth, moreHeight});

    // Leaves room for two pictures of accept's width, the gap between them and 16 at the right:
    // 300 - 8 - 44 - 16 = 232. Cancel takes accept's size, whatever its own picture measures.
    const int acceptX = static_cast<int>((w - kMargin) - 2.0f * static_cast<float>(accept.width) - 2 * kMargin);
    const int acceptTop = static_cast<int>(kRowHeight / 2 - static_cast<float>(accept.height) / 2);
    controls.accept->setBounds({acceptX, acceptTop, accept.width, accept.height});
    controls.cancel->setBounds({acceptX + accept.width + kMargin, acceptTop, accept.width, accept.height});

    const int titleX = kMargin + icon.width + kMargin;
    controls.title->setBounds({titleX, kTitleTop, moreX - titleX - kMargin, kTitleHeight});
    // The editor is narrower than the title because accept starts further left than More.
    controls.editor->setBounds({titleX, kTitleTop, acceptX - titleX - kMargin, kTitleHeight});
}

void showFolderRowState(zemUI::cOverlayControlTableItem& row, const sFolderRowControls& controls,
                        const sFolderRowLook& look, bool editing, bool moreShown, const zemCore::cString& name) {
    controls.title->setVisible(!editing);
    // While editing, More stays hidden even when moreShown is true, as cancel takes its place.
    controls.more->setVisible(!editing && moreShown);
    controls.accept->setVisible(editing);
    controls.cancel->setVisible(editing);
    if (editing) {
        controls.editor->setVisible(true);
        // Each call with editing true sets the text again, so a repeated call replaces what has
        // been typed. The selection comes after it and so covers the new name.
        controls.editor->setText(name);
        // Focus cannot leave the row while its name is edited.
        row.setExclusiveFocusScope();
        controls.editor->setFocused(true);
        controls.editor->selectAll();
    } else {
        controls.editor->setVisible(false);
        // Only the row's own hold: another row may be editing.
        if (zemUI::cOverlayControlContainer::getExclusiveFocusScope().get() == &row)
            zemUI::cOverlayControlContainer::clearExclusiveFocusScope();
    }
    // Read from the row on each call, so a change of the row's enabled state reaches the controls
    // only when this function runs again.
    const bool enabled = row.isEnabled();
    controls.icon->setEnabled(enabled);
    controls.title->setEnabled(enabled);
    look.titleRegion->setTextColor(row.getThemeColor(enabled ? 0 : 2));
    controls.editor->setEnabled(enabled);
    controls.more->setEnabled(enabled);
    controls.accept->setEnabled(enabled);
    controls.cancel->setEnabled(enabled);
}

}  // namespace Lumivor::detail
