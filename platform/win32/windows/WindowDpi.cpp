/*
 * Finds a window's DPI and converts rectangles between logical pixels, counted at 96 DPI, and
 * device pixels. Both directions share one scaling helper and differ only in which DPI is the
 * numerator.
 */
#include "platform/win32/windows/WindowDpi.h"

#include "host/window/windowPos.h"

namespace zemUI {

unsigned getWindowDpi(host::HWND window) {
    const auto dpiForWindow = reinterpret_cast<host::GetDpiForWindowProc>(getUser32Proc("GetDpiForWindow"));
    return dpiForWindow ? dpiForWindow(window) : 96;
}

host::LookedUpProc getUser32Proc(const char* name) {
    return host::lookUpProc("User32.dll", name);
}

namespace {

zemMath::Rectangle<int> scaleRect(const zemMath::Rectangle<int>& rect, int numerator, int denominator) {
    const auto scaled = [&](int value) { return host::mulDiv(value, numerator, denominator); };
    // MulDiv answers -1 on overflow: the size is kept rather than lost.
    const auto size = [&](int value) {
        // At 144 DPI a width of 100 becomes 150, while INT_MAX overflows, gives -1 and is returned
        // as it came.
        const int result = scaled(value);
        return result == -1 ? value : result;
    };
    return {scaled(rect.x), scaled(rect.y), size(rect.width), size(rect.height)};
}

}  // namespace

zemMath::Rectangle<int> scaleRectToDpi(int dpi, const zemMath::Rectangle<int>& logical) {
    return scaleRect(logical, dpi, 96);
}

zemMath::Rectangle<int> scaleRectFromDpi(int dpi, const zemMath::Rectangle<int>& device) {
    return scaleRect(device, 96, dpi);
}

}  // namespace zemUI
