#pragma once

#include "host/gdi/gdi.h"
#include "host/window/handles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace host::detail {

// The back buffer of every top-level window that was drawn on: premultiplied
// BGRA of the window's size (its rectangle is in device pixels, so the buffer
// follows the window's DPI), what its paint and window DCs draw on and what
// snapshots read. A buffer follows its window's size when it is next asked
// for, keeping the pixels both sizes share; buffers of windows that are gone
// are dropped then too. A surface handed out stays valid while its holder
// keeps `pixels` alive: a DC kept over a resize draws on the old pixels,
// which nobody shows any more, never on freed memory.
// Any thread; one lock.
class cBackBuffers {
public:
    static cBackBuffers& instance();

    struct sHeldSurface {
        sPixelSurface surface;  // no pixels when `topLevel` is no window or has no area
        std::shared_ptr<const void> pixels;
    };
    [[nodiscard]] sHeldSurface surfaceOf(HWND topLevel);
    // A copy of the pixels, rows top-down without padding; empty when there is
    // no buffer.
    [[nodiscard]] std::vector<std::uint8_t> copyOf(HWND topLevel, std::int32_t& width, std::int32_t& height);

    // A copy of the pixels of `area` (window coordinates, clipped to the
    // buffer), rows top-down without padding; empty when nothing is left.
    [[nodiscard]] std::vector<std::uint8_t> copyAreaOf(HWND topLevel, RECT& area);

private:
    struct sBuffer {
        std::shared_ptr<std::vector<std::uint8_t>> pixels;
        std::int32_t width = 0;
        std::int32_t height = 0;
    };

    sHeldSurface surfaceLocked(HWND topLevel);  // needs mLock
    void dropGoneWindows();

    std::mutex mLock;
    std::map<HWND, sBuffer> mBuffers;
};

}  // namespace host::detail
