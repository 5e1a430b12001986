#pragma once

#include "host/gdi/gdi.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The pure colours the tests draw and look for.
inline constexpr host::COLORREF black = host::rgb(0, 0, 0);
inline constexpr host::COLORREF red = host::rgb(255, 0, 0);
inline constexpr host::COLORREF green = host::rgb(0, 255, 0);
inline constexpr host::COLORREF blue = host::rgb(0, 0, 255);

// A 64 × 64 premultiplied BGRA surface cleared to one opaque colour, and
// pixel probes on it.
struct sTestSurface {
    static constexpr int size = 64;
    std::vector<std::uint8_t> pixels;

    explicit sTestSurface(host::COLORREF clear = host::rgb(0, 0, 0)) : pixels(size * size * 4) {
        for (int i = 0; i < size * size; ++i) {
            pixels[i * 4 + 0] = host::getBValue(clear);
            pixels[i * 4 + 1] = host::getGValue(clear);
            pixels[i * 4 + 2] = host::getRValue(clear);
            pixels[i * 4 + 3] = 255;
        }
    }

    host::sPixelSurface surface() { return {pixels.data(), size, size, size * 4}; }

    host::COLORREF at(int x, int y) const {
        const std::uint8_t* pixel = &pixels[(y * size + x) * 4];
        return host::rgb(pixel[2], pixel[1], pixel[0]);
    }

    std::uint8_t alphaAt(int x, int y) const { return pixels[(y * size + x) * 4 + 3]; }

    // How many pixels of the surface have the colour.
    int count(host::COLORREF color) const {
        int found = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) found += at(x, y) == color;
        return found;
    }

    // The bounds of the pixels of a colour; empty when there are none.
    host::RECT boundsOf(host::COLORREF color) const {
        host::RECT bounds{size, size, 0, 0};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (at(x, y) == color) {
                    bounds.left = std::min(bounds.left, x);
                    bounds.top = std::min(bounds.top, y);
                    bounds.right = std::max(bounds.right, x + 1);
                    bounds.bottom = std::max(bounds.bottom, y + 1);
                }
        if (bounds.right == 0) return {};
        return bounds;
    }
};

// A whole-surface DC; deleted with the holder.
class cSurfaceDC {
public:
    explicit cSurfaceDC(sTestSurface& surface, host::POINT origin = {},
                        host::RECT clip = {-1000, -1000, 1000, 1000})
        : mDc(host::createSurfaceDC(surface.surface(), origin, clip)) {}
    cSurfaceDC(const cSurfaceDC&) = delete;
    cSurfaceDC& operator=(const cSurfaceDC&) = delete;
    ~cSurfaceDC() { host::deleteDC(mDc); }
    operator host::HDC() const { return mDc; }

private:
    host::HDC mDc;
};
