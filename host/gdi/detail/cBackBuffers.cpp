/*
 * Keeps a 32-bit pixel buffer for each top-level window asked about, made on demand and replaced
 * when the window's size changes. surfaceOf hands out the live pixels to draw on, while copyOf and
 * copyAreaOf return copies. They lock and then go through surfaceLocked, so even reading a window
 * not drawn yet creates its buffer, filled with zeros.
 */
#include "host/gdi/detail/cBackBuffers.h"

#include "host/window/messages.h"
#include "host/window/nativeDisplay.h"
#include "host/window/windowPos.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace host::detail {

cBackBuffers& cBackBuffers::instance() {
    static cBackBuffers& buffers = []() -> cBackBuffers& {
        // Being static, made can be used by the reader without a capture; the reader is registered
        // once, with the first call.
        static cBackBuffers made;
        // What a display shows of a window is read from here.
        setBackBufferReader([](HWND topLevel, RECT& area) { return made.copyAreaOf(topLevel, area); });
        return made;
    }();
    return buffers;
}

// Runs when a buffer is about to be added, with mLock already held.
void cBackBuffers::dropGoneWindows() {
    // Handles are never given out again, so a buffer whose window is gone can
    // never be asked for.
    std::erase_if(mBuffers, [](const auto& entry) { return !isWindow(entry.first); });
}

cBackBuffers::sHeldSurface cBackBuffers::surfaceOf(HWND topLevel) {
    std::lock_guard held(mLock);
    return surfaceLocked(topLevel);
}

// Expects mLock held. A window that is gone or has no area gives an empty result, with null
// pixels.
cBackBuffers::sHeldSurface cBackBuffers::surfaceLocked(HWND topLevel) {
    RECT rect;
    if (!getWindowRect(topLevel, rect))
        return {};
    const std::int32_t width = rect.right - rect.left;
    const std::int32_t height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0)
        return {};
    auto found = mBuffers.find(topLevel);
    if (found == mBuffers.end()) {
        dropGoneWindows();
        found = mBuffers.emplace(topLevel, sBuffer{}).first;
    }
    sBuffer& buffer = found->second;
    if (buffer.width != width || buffer.height != height) {
        // A fresh block, not a resize in place: surfaces handed out earlier share ownership of the
        // old pixels and stay valid, but drawing on them no longer reaches this buffer.
        auto pixels = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width) *
                                                                  static_cast<std::size_t>(height) * 4);
        const std::int32_t keptWidth = std::min(width, buffer.width);
        const std::int32_t keptHeight = std::min(height, buffer.height);
        // Rows are copied singly because their length changes. From 100 × 50 to 80 × 60, 80 × 50
        // pixels survive, row 1 moves from byte 400 to 320, and the ten new rows are zero.
        for (std::int32_t y = 0; y < keptHeight; ++y)
            std::memcpy(&(*pixels)[static_cast<std::size_t>(y) * width * 4],
                        &(*buffer.pixels)[static_cast<std::size_t>(y) * buffer.width * 4],
                        static_cast<std::size_t>(keptWidth) * 4);
        buffer = sBuffer{std::move(pixels), width, height};
    }
    return sHeldSurface{sPixelSurface{buffer.pixels->data(), width, height, width * 4}, buffer.pixels};
}

std::vector<std::uint8_t> cBackBuffers::copyOf(HWND topLevel, std::int32_t& width, std::int32_t& height) {
    std::lock_guard held(mLock);
    // The temporary owner ends with this statement; the map's own share keeps the pixels alive
    // while the lock is held.
    const sPixelSurface surface = surfaceLocked(topLevel).surface;
    if (surface.pixels == nullptr) {
        width = height = 0;
        return {};
    }
    width = surface.width;
    height = surface.height;
    return std::vector<std::uint8_t>(surface.pixels,
                                     surface.pixels + static_cast<std::size_t>(surface.stride) * surface.height);
}

std::vector<std::uint8_t> cBackBuffers::copyAreaOf(HWND topLevel, RECT& area) {
    std::lock_guard held(mLock);
    const sPixelSurface surface = surfaceLocked(topLevel).surface;
    if (surface.pixels == nullptr)
        return {};
    // The caller's area is cut to the window and describes the result: (90, 10)-(120, 30) in a 100
    // × 50 window becomes (90, 10)-(100, 30), returned as 20 rows of 40 bytes without padding.
    area = intersectRect(area, RECT{0, 0, surface.width, surface.height});
    if (isRectEmpty(area))
        return {};
    const auto rowBytes = static_cast<std::size_t>(area.right - area.left) * 4;
    std::vector<std::uint8_t> pixels(rowBytes * static_cast<std::size_t>(area.bottom - area.top));
    for (std::int32_t y = area.top; y < area.bottom; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y - area.top) * rowBytes],
                    surface.pixels + static_cast<std::ptrdiff_t>(y) * surface.stride +
                        static_cast<std::ptrdiff_t>(area.left) * 4,
                    rowBytes);
    return pixels;
}

}  // namespace host::detail
