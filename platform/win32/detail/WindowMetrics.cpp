#include "platform/win32/detail/WindowMetrics.h"

#include "platform/win32/detail/cDpiChangeRecords.h"

#include "ui/cNativeComponent.h"

#include "host/gdi/controls/standardControls.h"
#include "host/gdi/gdi.h"
#include "host/gdi/windowDC.h"
#include "host/window/messages.h"
#include "host/window/windowPos.h"
#include "host/window/windows.h"

#include <climits>

namespace zemUI::detail {

namespace {

std::int32_t toLogical(std::int32_t pixels, unsigned dpi) {
    return host::mulDiv(pixels, 96, static_cast<std::int32_t>(dpi));
}

}  // namespace

zemMath::Dimension2<int> textExtentInWindow(host::HWND window, std::u16string_view text, unsigned dpi) {
    const auto font = reinterpret_cast<host::HFONT>(host::sendMessage(window, host::WM_GETFONT, 0, 0));
    if (!font) return {0, 0};
    const host::HDC dc = host::getDC(window);
    if (!dc) return {0, 0};
    const host::HGDIOBJ old = host::selectObject(dc, font);
    host::SIZE extent;
    const bool measured = host::getTextExtentPoint32(dc, text, extent);
    host::selectObject(dc, old);
    host::releaseDC(window, dc);
    if (!measured) return {0, 0};
    const auto logical = [dpi](std::int32_t pixels) {
        const std::int32_t value = toLogical(pixels, dpi);
        return value < 0 ? INT_MAX : value;
    };
    return {logical(extent.cx), logical(extent.cy)};
}

zemMath::Inset<int> frameInsetsOfWindow(host::HWND window, unsigned dpi) {
    host::RECT outer;
    host::RECT client;
    if (!host::getWindowRect(window, outer) || !host::getClientRect(window, client)) return {};
    host::POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    (void)host::clientToScreen(window, corners[0]);
    (void)host::clientToScreen(window, corners[1]);
    return {toLogical(corners[0].x - outer.left, dpi), toLogical(corners[0].y - outer.top, dpi),
            toLogical(outer.right - corners[1].x, dpi), toLogical(outer.bottom - corners[1].y, dpi)};
}

bool windowRectInParent(host::HWND window, host::RECT& rect) {
    if (!host::getWindowRect(window, rect)) return false;
    host::POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    // getParent answers a top-level's owner, whose coordinates it is not in.
    const bool child = (host::getWindowLongPtr(window, host::GWL_STYLE) & host::WS_CHILD) != 0;
    if (child) (void)host::mapWindowPoints(nullptr, host::getParent(window), corners, 2);
    rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

void placeWindow(host::HWND window, const host::RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    constexpr host::UINT kPlace = host::SWP_NOZORDER | host::SWP_NOACTIVATE;
    if (dpiChangeInProgress()) {
        // Every pixel changes with the DPI, whatever the logical bounds did;
        // a window being rescaled takes the rectangle its own handler was
        // given instead.
        if (!cDpiChangeRecords::isBeingRescaled(window))
            host::setWindowPos(window, nullptr, rect.left, rect.top, width, height, kPlace);
        return;
    }
    // Only what changed: a move must not resize (and repaint) the window,
    // a resize in place must not move it.
    host::RECT current;
    if (!windowRectInParent(window, current)) return;
    const bool sameSize = current.right - current.left == width && current.bottom - current.top == height;
    const bool samePlace = current.left == rect.left && current.top == rect.top;
    if (sameSize && samePlace) return;
    const host::UINT only = sameSize ? host::SWP_NOSIZE : samePlace ? host::SWP_NOMOVE : 0;
    host::setWindowPos(window, nullptr, rect.left, rect.top, width, height, kPlace | only);
}

}  // namespace zemUI::detail
