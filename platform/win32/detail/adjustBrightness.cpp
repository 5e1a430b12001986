#include "platform/win32/detail/adjustBrightness.h"

#include <cstdint>
#include <vector>

namespace zemUI::detail {

namespace {

constexpr host::BLENDFUNCTION kPerPixelAlpha{host::AC_SRC_OVER, 0, 255, host::AC_SRC_ALPHA};

// The rectangle's pixels as they stand.
std::unique_ptr<host::cGdiplusBitmap> copyOfRectangle(host::HDC dc, const host::RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const host::HDC memoryDC = host::createCompatibleDC(dc);
    const host::HBITMAP copy = host::createCompatibleBitmap(dc, width, height);
    std::unique_ptr<host::cGdiplusBitmap> image;
    if (memoryDC != nullptr && copy != nullptr) {
        const host::HGDIOBJ previous = host::selectObject(memoryDC, copy);
        host::alphaBlend(memoryDC, 0, 0, width, height, dc, rect.left, rect.top, width, height, kPerPixelAlpha);
        image = bitmapFromHBITMAP(copy, width, height);
        host::selectObject(memoryDC, previous);
    }
    if (copy != nullptr) host::deleteObject(copy);
    if (memoryDC != nullptr) host::deleteDC(memoryDC);
    return image;
}

}  // namespace

std::unique_ptr<host::cGdiplusBitmap> bitmapFromHBITMAP(host::HBITMAP bitmap, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> pixels(bytes);
    host::getBitmapBits(bitmap, static_cast<std::int32_t>(bytes), pixels.data());
    auto image = host::cGdiplusBitmap::withPixels(width, height, host::PixelFormat32bppPARGB, std::move(pixels));
    if (!image || image->stride() != width * 4) return nullptr;
    return image;
}

void adjustBrightness(host::HDC dc, const host::RECT& rect, host::HBITMAP bitmap, float amount) {
    if (host::isRectEmpty(rect)) return;
    const auto image = bitmap != nullptr ? bitmapFromHBITMAP(bitmap, rect.right, rect.bottom)
                                         : copyOfRectangle(dc, rect);
    host::fillRectangleCopy(dc, rect, 0x00FFFFFF);
    if (!image) return;
    host::ColorMatrix matrix{};
    for (int diagonal = 0; diagonal < 5; ++diagonal) matrix.m[diagonal][diagonal] = 1.0f;
    matrix.m[4][0] = amount;
    matrix.m[4][1] = amount;
    matrix.m[4][2] = amount;
    host::drawImageWithColorMatrix(dc, rect, *image, matrix);
}

}  // namespace zemUI::detail
