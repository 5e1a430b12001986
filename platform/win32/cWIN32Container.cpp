#include "platform/win32/cWIN32Container.h"

#include "host/window/windows.h"

namespace zemUI {

cWIN32Container::cWIN32Container(std::shared_ptr<cContainer> container) : cWIN32Component(container) {}

cWIN32Container::~cWIN32Container() = default;

void cWIN32Container::updateVisible() {
    const auto container = std::dynamic_pointer_cast<cContainer>(getComponent());
    if (!container) return;
    const bool showing = isShowing();
    if (!showing) showAsComponent();
    for (const auto& child : container->getComponents())
        if (auto* peer = dynamic_cast<cWIN32Component*>(child->getPeer().get()); peer && !peer->isTopLevel())
            peer->updateVisible();
    if (showing) showAsComponent();
}

bool cWIN32Container::keepsZOrderPlace() const {
    return true;
}

unsigned cWIN32Container::getWindowStyle() const {
    return cWIN32Component::getWindowStyle() | host::WS_CLIPCHILDREN;
}

}  // namespace zemUI
