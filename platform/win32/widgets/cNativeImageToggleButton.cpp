/*
 * Adds the selected state to the image button's look through two overrides, one for the label's
 * colour and one for the picture. Layout and painting stay with the base class.
 */
#include "platform/win32/widgets/cNativeImageToggleButton.h"

#include "ui/overlay/cOverlayControlTheme.h"
#include "ui/widgets/cToggleButton.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <utility>

namespace zemUI {

cNativeImageToggleButton::cNativeImageToggleButton(std::shared_ptr<cImageToggleButton> button)
    : cNativeImageButton(std::move(button), ClickResponse::PerformClick) {}

cNativeImageToggleButton::~cNativeImageToggleButton() = default;

Color4<float> cNativeImageToggleButton::labelColor(bool hot, bool pressed, bool disabled) const {
    auto toggle = std::dynamic_pointer_cast<cToggleButton>(getButton());
    // Unselected buttons, and disabled ones neither pressed nor hot, keep the base class's label
    // colour.
    if (!toggle || !toggle->isSelected() || (disabled && !pressed && !hot))
        return cNativeImageButton::labelColor(hot, pressed, disabled);
    const OverlayThemeColorId id = pressed ? 34 : hot ? 37 : 31;
    if ((pressed || hot) && !getCurrentTheme()) return {1, 0, 1, 1};
    return getCurrentThemeColor(id);
}

std::shared_ptr<zemImaging::cImage> cNativeImageToggleButton::stateImage(cImageSet& set,
                                                                         const sButtonState& state) const {
    // An ordinary image set has no pictures for selection, so a selected button borrows the
    // pressed one; disabled still wins in the base method.
    if (!dynamic_cast<cImageToggleButtonImageSet*>(&set)) {
        sButtonState shown = state;
        shown.pressed = state.pressed || state.selected;
        return cNativeImageButton::stateImage(set, shown);
    }
    // Unselected pictures sit kOff above the selected ones. A hot, unselected button tries kHotOn
    // + kOff, then kNormalOn + kOff, then kNormalOn.
    const int off = state.selected ? 0 : kOff;
    const int base = !state.enabled ? kDisabledOn : state.pressed ? kPressedOn : state.hot ? kHotOn : kNormalOn;
    if (auto image = set.image(base + off)) return image;
    if (auto image = set.image(kNormalOn + off)) return image;
    return set.image(kNormalOn);
}

}  // namespace zemUI
