#include "platform/win32/cWIN32Container.h"

#include "host/window/windows.h"

namespace zemUI {

cWIN32Container::cWIN32Container(std::shared_ptr<cContainer> container) : cWIN32Component(container) {}

cWIN32Container::~cWIN32Container() = default;

unsigned cWIN32Container::getWindowStyle() const {
    return cWIN32Component::getWindowStyle() | host::WS_CLIPCHILDREN;
}

}  // namespace zemUI
