#include "platform/win32/nativeRoutines.h"

#include "host/window/windows.h"

#include <cstdint>

namespace zemUI {

namespace {

// The product in 32-bit arithmetic, divided in single precision and truncated
// toward zero.
int scaledSide(int a, int b, int divisor) {
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    return static_cast<int>(static_cast<float>(product) / static_cast<float>(divisor));
}

}  // namespace

Dimension2<int> fitSize(int mode, const Dimension2<int>& source, const Dimension2<int>& target) {
    if (mode < 0 || mode > 3) return source;
    if (mode == 0) return target;
    if (source.width == 0 || source.height == 0) return {0, 0};
    const Dimension2<int> byWidth{target.width, scaledSide(target.width, source.height, source.width)};
    const Dimension2<int> byHeight{scaledSide(target.height, source.width, source.height), target.height};
    if (mode == 1) return byWidth;
    if (mode == 2) return byHeight;
    return byWidth.height <= target.height ? byWidth : byHeight;
}

cString pointerKindName(int kind) {
    switch (kind) {
    case 0:
        return cString("Pen");
    case 1:
        return cString("Touch");
    default:
        return cString("Mouse");
    }
}

std::u16string getWindowClassName(host::HWND window) {
    std::u16string name(255, u'\0');
    const int count = host::getClassName(window, name.data(), 255);
    name.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return name;
}

}  // namespace zemUI
