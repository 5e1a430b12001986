#pragma once

// Painting a 2D view the way its peer does, on an offscreen canvas of
// 64 x 64 pixels at scale 1, and probing the pixels it left.

#include "ui/views/cGraphicsView2D.h"

#include "canvas/cD2DGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/image/PixelFormat.h"

#include <cstdint>
#include <memory>

namespace zemUITest {

constexpr int kCanvasSize = 64;

// Blue, green, red, alpha, as the canvas hands its pixels out.
struct sPainted {
    zemImaging::cImage image{zemImaging::RowOrder::TopDown, {kCanvasSize, kCanvasSize}, zemImaging::PixelFormat::BGRA,
                             0};

    // 0xRRGGBB of the pixel.
    std::uint32_t at(int x, int y) const {
        const std::uint8_t* p = image.data() + static_cast<std::size_t>(y) * image.rowBytes() + x * 4;
        return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
    }
    std::uint8_t alphaAt(int x, int y) const { return image.data()[static_cast<std::size_t>(y) * image.rowBytes() + x * 4 + 3]; }
};

// The view's paint in one frame over whatever `under` paints first.
template <typename Under>
sPainted paintView(zemUI::cGraphicsView2D& view, Under&& under) {
    auto canvas = zemGraphics::cD2DGraphics2D::create({kCanvasSize, kCanvasSize}, true);
    canvas->beginDraw({0, 0, kCanvasSize, kCanvasSize});
    under(*canvas);
    view.paint(*canvas);
    canvas->endDraw();
    sPainted painted;
    canvas->copyOffscreenOutputToImage(painted.image);
    return painted;
}

inline sPainted paintView(zemUI::cGraphicsView2D& view) {
    return paintView(view, [](zemGraphics::cGraphics2D&) {});
}

// An opaque picture of one colour (0xRRGGBB).
inline std::shared_ptr<zemImaging::cImage> solidImage(unsigned width, unsigned height, std::uint32_t rgb) {
    auto image = std::make_shared<zemImaging::cImage>(zemImaging::RowOrder::TopDown,
                                                      zemMath::Dimension2<unsigned>{width, height},
                                                      zemImaging::PixelFormat::RGBA, 0);
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                   static_cast<std::uint8_t>(rgb), 255};
    image->fill(pixel);
    return image;
}

}  // namespace zemUITest
