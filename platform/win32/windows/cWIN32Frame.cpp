#include "platform/win32/windows/cWIN32Frame.h"

#include "platform/win32/detail/ThemedMenuBar.h"

#include "host/gdi/gdi.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

cWIN32Frame::cWIN32Frame(std::shared_ptr<cFrame> frame) : cWIN32Window(std::move(frame)) {
    detail::createMenuBarBrushes();
}

cWIN32Frame::~cWIN32Frame() = default;

cWIN32Component::sWindowClass cWIN32Frame::getWindowClass() const {
    return {.name = u"ZEM_cFrame",
            .style = host::CS_HREDRAW | host::CS_VREDRAW,
            .windowBytes = 8,
            .background = static_cast<std::uintptr_t>(host::COLOR_3DFACE + 1)};
}

bool cWIN32Frame::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam, host::LRESULT& result) {
    if (!detail::isMenuBarMessage(message)) return cWIN32Window::handleMessage(message, wParam, lParam, result);
    const auto defaultProcessing = [this](host::UINT m, host::WPARAM w, host::LPARAM l) {
        host::LRESULT answer = 0;
        return cWIN32Window::handleMessage(m, w, l, answer) ? answer : callDefaultProcedure(m, w, l);
    };
    return detail::paintThemedMenuBar(getNativeWindow(), message, wParam, lParam, result, defaultProcessing) ||
           cWIN32Window::handleMessage(message, wParam, lParam, result);
}

unsigned cWIN32Frame::getWindowStyle() const {
    return host::WS_CLIPSIBLINGS | host::WS_OVERLAPPEDWINDOW;
}

}  // namespace zemUI
