/*
 * Joins the image and toggle buttons over one shared cButton.
 */
#include "ui/widgets/cImageToggleButton.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

// The virtual base is initialised here, so the label starts empty and setText() fires for a title
// that is not empty.
cImageToggleButton::cImageToggleButton(const cString& title, bool selected)
    : cButton(cString()), cImageButton(cString()), cToggleButton(false) {
    cButton::setText(title);
    setSelected(selected);
}

cImageToggleButton::~cImageToggleButton() = default;

std::shared_ptr<cNativeComponent> cImageToggleButton::createPeer() {
    return getNativePeerFactory().createImageToggleButtonPeer(
        std::dynamic_pointer_cast<cImageToggleButton>(shared_from_this()));
}

}  // namespace zemUI
