#include "ui/widgets/cRadioButton.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cRadioButton::cRadioButton(const cString& text, bool selected) : cButton(text), cToggleButton(selected) {}

cRadioButton::~cRadioButton() = default;

std::shared_ptr<cNativeComponent> cRadioButton::createPeer() {
    return getNativePeerFactory().createRadioButtonPeer(std::dynamic_pointer_cast<cRadioButton>(shared_from_this()));
}

}  // namespace zemUI
