#include "platform/win32/windows/cWIN32Frame.h"

#include "host/window/windows.h"

#include <utility>

namespace zemUI {

cWIN32Frame::cWIN32Frame(std::shared_ptr<cFrame> frame) : cWIN32Window(std::move(frame)) {}

cWIN32Frame::~cWIN32Frame() = default;

cWIN32Component::sWindowClass cWIN32Frame::getWindowClass() const {
    return {u"ZEM_cFrame"};
}

unsigned cWIN32Frame::getWindowStyle() const {
    return host::WS_CLIPSIBLINGS | host::WS_OVERLAPPEDWINDOW;
}

}  // namespace zemUI
