/*
 * Fills the separator's window with one solid colour, or leaves the pixels beneath it alone.
 * Erasing is answered without drawing, so WM_PAINT is the only place here that puts down pixels,
 * and it reads the colour from the separator each time. A colour change therefore only has to ask
 * for a repaint, from the parent when there is one.
 */
#include "platform/win32/widgets/cNativeSeparator.h"

#include "ui/cContainer.h"

#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace zemUI {

namespace {

std::uint8_t channel(float value) {
    // Out-of-range values are clamped before the conversion, which would otherwise wrap them; 0.5
    // becomes 127.5 and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

cNativeSeparator::cNativeSeparator(std::shared_ptr<cSeparator> separator) : cWIN32Component(separator) {
    const auto join = mSeparatorEvents.joining(separator, this);
    // The separator is dereferenced here, so it must not be null.
    join(separator->colorChanged, &cNativeSeparator::onColor);
}

cNativeSeparator::~cNativeSeparator() {
    mSeparatorEvents.disconnectAll();
}

// The parent too: a colour that became invisible must give way to what lies
// behind, which only the parent paints.
void cNativeSeparator::onColor(const Color4<float>&) {
    const auto component = getComponent();
    if (const auto parent = component ? component->getParent() : nullptr)
        parent->repaint();
    else
        repaint();
}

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
            // Claims the erase as done, so Windows does not lay a background over what the parent
            // painted.
            result = 1;
            return true;
        case host::WM_PAINT:
            paint();
            result = 0;
            return true;
        default:
            return cWIN32Component::handleMessage(message, wParam, lParam, result);
    }
}

// Validates the update area; without a visible colour every pixel stays.
void cNativeSeparator::paint() {
    const host::HWND window = getNativeWindow();
    host::PAINTSTRUCT paintStruct;
    // Begin and end run even when nothing is drawn; without them the area would stay invalid and
    // WM_PAINT would keep coming.
    const host::HDC dc = host::beginPaint(window, paintStruct);
    const auto separator = std::dynamic_pointer_cast<cSeparator>(getComponent());
    // Alpha only switches the fill on or off: 0.3 fills as solidly as 1.
    if (dc && separator && separator->getColor().alpha > 0.0f) {
        const Color4<float>& color = separator->getColor();
        host::RECT client;
        if (host::getClientRect(window, client)) {
            const host::HBRUSH brush =
                host::createSolidBrush(host::rgb(channel(color.red), channel(color.green), channel(color.blue)));
            host::fillRect(dc, client, brush);
            host::deleteObject(brush);
        }
    }
    host::endPaint(window, paintStruct);
}

}  // namespace zemUI
