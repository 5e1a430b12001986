/*
 * Keeps the label and announces a new one after storing it, so listeners that call getText()
 * already see the new text; an equal text fires nothing.
 */
#include "ui/widgets/cButton.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cButton::cButton(const cString& text) : cComponent(false), mText(text) {}

cButton::~cButton() = default;

std::shared_ptr<cNativeComponent> cButton::createPeer() {
    return getNativePeerFactory().createButtonPeer(std::dynamic_pointer_cast<cButton>(shared_from_this()));
}

void cButton::setText(const cString& text) {
    if (text == mText) return;
    mText = text;
    textChanged.fire(mText);
}

}  // namespace zemUI
