/*
 * Copies an icon's picture into a new 32-bit bitmap of the small icon size. One scan of the whole
 * picture comes first and decides whether transparency is read from the pixels or from the mask.
 */
#include "platform/win32/iconToAlphaBitmap.h"

#include "host/window/systemMetrics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace zemUI {

host::HBITMAP iconToAlphaBitmap(host::HICON icon) {
    const auto picture = host::getIconPicture(icon);
    if (!picture) return nullptr;
    const int width = host::getSystemMetrics(host::SM_CXSMICON);
    const int height = host::getSystemMetrics(host::SM_CYSMICON);
    host::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const host::HBITMAP bitmap = host::createDIBSection(nullptr, info, host::DIB_RGB_COLORS, &bits);
    if (!bitmap) return nullptr;
    // Without any alpha the picture's colour shows wherever the mask is clear.
    const bool hasAlpha =
        std::any_of(picture->pixels.begin(), picture->pixels.end(), [](std::uint32_t pixel) { return pixel >> 24; });
    auto* out = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
        // Integer division picks the source row: when 32 rows shrink to 16, row 5 reads row 10.
        const int fromY = y * picture->height / height;
        for (int x = 0; x < width; ++x) {
            const auto from = static_cast<std::size_t>(fromY) * picture->width + x * picture->width / width;
            std::uint32_t pixel = picture->pixels[from];
            // A set mask entry gives 0, fully transparent; a clear one keeps its colour with alpha
            // 255.
            if (!hasAlpha) pixel = picture->mask[from] ? 0 : (pixel | 0xFF000000u);
            out[static_cast<std::size_t>(y) * width + x] = pixel;
        }
    }
    return bitmap;
}

}  // namespace zemUI
