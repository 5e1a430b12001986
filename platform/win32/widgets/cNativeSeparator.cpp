#include "platform/win32/widgets/cNativeSeparator.h"

#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windows.h"

#include <utility>

namespace zemUI {

cNativeSeparator::cNativeSeparator(std::shared_ptr<cSeparator> separator)
    : cWIN32Component(std::move(separator)) {}

cNativeSeparator::~cNativeSeparator() = default;

cWIN32Component::sWindowClass cNativeSeparator::getWindowClass() const {
    return {u"ZEM_cSeparator"};
}

unsigned cNativeSeparator::getWindowStyle() const {
    return cWIN32Component::getWindowStyle() | host::WS_TABSTOP;
}

unsigned cNativeSeparator::getExtendedWindowStyle() const {
    return host::WS_EX_TRANSPARENT;
}

bool cNativeSeparator::handleMessage(host::UINT message, host::WPARAM wParam, host::LPARAM lParam,
                                     host::LRESULT& result) {
    switch (message) {
        case host::WM_ERASEBKGND:
            result = 1;
            return true;
        case host::WM_PAINT: {
            // Validates the update area; the paint itself leaves every pixel.
            host::PAINTSTRUCT paint;
            host::beginPaint(getNativeWindow(), paint);
            host::endPaint(getNativeWindow(), paint);
            result = 0;
            return true;
        }
        default:
            return cWIN32Component::handleMessage(message, wParam, lParam, result);
    }
}

}  // namespace zemUI
