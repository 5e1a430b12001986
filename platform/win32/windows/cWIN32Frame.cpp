#include "platform/win32/windows/cWIN32Frame.h"

#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

cWIN32Frame::cWIN32Frame(std::shared_ptr<cFrame> frame) : cWIN32Window(std::move(frame)) {}

cWIN32Frame::~cWIN32Frame() = default;

cWIN32Component::sWindowClass cWIN32Frame::getWindowClass() const {
    return {.name = u"ZEM_cFrame",
            .style = host::CS_HREDRAW | host::CS_VREDRAW,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_3DFACE + 1)};
}

unsigned cWIN32Frame::getWindowStyle() const {
    return host::WS_CLIPSIBLINGS | host::WS_OVERLAPPEDWINDOW;
}

}  // namespace zemUI
