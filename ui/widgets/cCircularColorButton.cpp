/*
 * Stores the swatch's colour and icon name and fires their events without comparing old and new
 * values. Each value is stored first, so the getters agree with the event.
 */
#include "ui/widgets/cCircularColorButton.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

// The label starts empty and the swatch unselected.
cCircularColorButton::cCircularColorButton(Color3<float> color)
    : cButton(cString()), cToggleButton(false), mColor(color) {}

cCircularColorButton::~cCircularColorButton() = default;

std::shared_ptr<cNativeComponent> cCircularColorButton::createPeer() {
    return getNativePeerFactory().createCircularColorButtonPeer(
        std::dynamic_pointer_cast<cCircularColorButton>(shared_from_this()));
}

void cCircularColorButton::setColor(Color3<float> color) {
    mColor = color;
    colorChanged.fire(mColor);
}

void cCircularColorButton::setIconName(const cString& name) {
    mIconName = name;
    iconNameChanged.fire(mIconName);
}

}  // namespace zemUI
