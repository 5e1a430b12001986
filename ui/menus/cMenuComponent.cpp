#include "ui/menus/cMenuComponent.h"

#include "ui/menus/cMenuBar.h"
#include "ui/menus/cMenuContainer.h"
#include "ui/menus/cMenuPeer.h"

namespace zemUI {

cMenuComponent::cMenuComponent(const cString& text) : mText(text) {}

cMenuComponent::~cMenuComponent() = default;

void cMenuComponent::ensurePeer() {
    if (!mPeer) mPeer = createPeer();
}

void cMenuComponent::setText(const cString& text) {
    if (mText == text) return;
    mText = text;
    textChanged.fire(mText);
}

void cMenuComponent::setDisplayable(bool displayable) {
    if (displayable == mDisplayable) return;
    bool proposed = displayable;
    displayableChanging.fire(proposed);
    if (proposed == mDisplayable) return;
    mDisplayable = proposed;
    displayableChanged.fire(mDisplayable);
}

std::shared_ptr<cMenuBar> cMenuComponent::getMenuBar() const {
    for (auto node = getParent(); node; node = node->getParent()) {
        if (auto bar = std::dynamic_pointer_cast<cMenuBar>(node)) return bar;
    }
    return nullptr;
}

void cMenuComponent::setParent(const std::shared_ptr<cMenuContainer>& parent) {
    auto old = mParent.lock();
    mParent = parent;
    parentChanged.fire(parent, old);
}

}  // namespace zemUI
