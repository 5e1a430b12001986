#include "platform/win32/widgets/cNativeImageToggleButton.h"

#include "canvas/image/cImage.h"
#include "canvas/imageset/cImageSet.h"

#include <utility>

namespace zemUI {

cNativeImageToggleButton::cNativeImageToggleButton(std::shared_ptr<cImageToggleButton> button)
    : cNativeImageButton(std::move(button), ClickResponse::PerformClick) {}

cNativeImageToggleButton::~cNativeImageToggleButton() = default;

std::shared_ptr<zemImaging::cImage> cNativeImageToggleButton::stateImage(cImageSet& set,
                                                                         const sButtonState& state) const {
    if (!dynamic_cast<cImageToggleButtonImageSet*>(&set)) {
        sButtonState shown = state;
        shown.pressed = state.pressed || state.selected;
        return cNativeImageButton::stateImage(set, shown);
    }
    const int off = state.selected ? 0 : kOff;
    const int base = !state.enabled ? kDisabledOn : state.pressed ? kPressedOn : kNormalOn;
    if (auto image = set.image(base + off)) return image;
    if (auto image = set.image(kNormalOn + off)) return image;
    return set.image(kNormalOn);
}

}  // namespace zemUI
