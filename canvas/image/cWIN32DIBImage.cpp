/*
 * Copies an image's pixels into a GDI bitmap that the object owns and replaces on each call of
 * createDIBSection.
 */
#include "canvas/image/cWIN32DIBImage.h"

namespace zemImaging {

cWIN32DIBImage::cWIN32DIBImage()
    : cImage(RowOrder::TopDown, zemMath::Dimension2<unsigned>(0, 0), PixelFormat::BGR, componentType8Bit) {}

cWIN32DIBImage::~cWIN32DIBImage() {
    if (mDibSection) host::deleteObject(mDibSection);
}

void cWIN32DIBImage::createDIBSection() {
    if (mDibSection) {
        host::deleteObject(mDibSection);
        // Cleared at once, because the early return below would otherwise leave a deleted handle
        // for the destructor to delete again.
        mDibSection = nullptr;
    }
    // Three-byte pixels fit only at some widths: 4 pixels make 12 bytes, 5 make 15 and are turned
    // away.
    if (bytesPerPixel() != 4 && rowBytes() % 4 != 0) return;
    host::BITMAPINFO info;
    host::BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = 40;
    header.biWidth = static_cast<std::int32_t>(width());
    const auto rows = static_cast<std::int32_t>(height());
    header.biHeight = rowOrder() == RowOrder::TopDown ? -rows : rows;
    header.biPlanes = 1;
    header.biBitCount = static_cast<std::uint16_t>(bytesPerPixel() * 8);
    header.biCompression = host::BI_RGB;
    header.biSizeImage = bufferSize();
    void* bits = nullptr;
    mDibSection = host::createDIBSection(nullptr, info, host::DIB_RGB_COLORS, &bits);
    if (mDibSection && bits) getPixels(static_cast<std::uint8_t*>(bits));
}

}  // namespace zemImaging
