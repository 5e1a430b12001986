#include "ui/input/cCustomMouseCursor.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"

#include <cstdint>
#include <vector>

namespace zemUI {

cCustomMouseCursor::cCustomMouseCursor(const std::shared_ptr<zemImaging::cImage>& image, const Point2<int>& hotPoint) {
    if (!image) return;
    const auto format = image->pixelFormat();
    if (format != zemImaging::PixelFormat::RGBA && format != zemImaging::PixelFormat::BGRA) return;
    // Four bytes a pixel is what the cursor takes; a picture of wider
    // components would not fit it.
    if (image->componentType() != zemImaging::componentType8Bit) return;
    const zemMath::Dimension2<int> size = image->dimensions();
    if (size.width <= 0 || size.height <= 0) return;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(image->rowBytes()) * size.height);
    image->getPixels(pixels.data());
    pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
    const auto cursor = host::makeCustomCursor(size.width, size.height, std::move(pixels), hotPoint.x, hotPoint.y);
    if (cursor) mHandle = cursor->handle;
}

cCustomMouseCursor::~cCustomMouseCursor() {
    if (mHandle != 0) host::destroyCustomCursor(mHandle);
}

}  // namespace zemUI
