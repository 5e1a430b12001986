/*
 * Combines the shared button part with a toggle state; the constructor initialises cButton itself
 * because it is a virtual base.
 */
#include "ui/widgets/cCheckBox.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cCheckBox::cCheckBox(const cString& text, bool selected) : cButton(text), cToggleButton(selected) {}

cCheckBox::~cCheckBox() = default;

std::shared_ptr<cNativeComponent> cCheckBox::createPeer() {
    return getNativePeerFactory().createCheckBoxPeer(std::dynamic_pointer_cast<cCheckBox>(shared_from_this()));
}

}  // namespace zemUI
