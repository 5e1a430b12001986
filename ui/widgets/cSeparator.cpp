#include "ui/widgets/cSeparator.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cSeparator::cSeparator(int orientation, int second)
    : cComponent(false), mOrientation(orientation), mSecond(second) {}

cSeparator::~cSeparator() = default;

std::shared_ptr<cNativeComponent> cSeparator::createPeer() {
    return getNativePeerFactory().createSeparatorPeer(std::dynamic_pointer_cast<cSeparator>(shared_from_this()));
}

void cSeparator::setColor(const Color4<float>& color) {
    if (color == mColor) return;
    mColor = color;
    colorChanged.fire(mColor);
}

}  // namespace zemUI
