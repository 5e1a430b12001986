#pragma once

#include "canvas/image/cImage.h"
#include "host/gdi/gdi.h"

namespace zemImaging {

// An image with a GDI DIB section made from its pixels, for the bitmaps of
// native menu items. The section is a copy taken when it is made; later
// changes of the image do not reach it. Owns the section and deletes it
// with the image. Main thread only.
class cWIN32DIBImage : public cImage {
public:
    // 0 × 0 blue, green, red, top row first.
    cWIN32DIBImage();
    cWIN32DIBImage(const cWIN32DIBImage&) = delete;
    cWIN32DIBImage& operator=(const cWIN32DIBImage&) = delete;
    ~cWIN32DIBImage() override;

    // Makes the section from the pixels as they are now, when the rows fit
    // a DIB's 4-byte aligned rows (4 bytes a pixel, or rows a multiple of 4
    // bytes); top-down (negative height) when the image's rows are. Without
    // a fit, or when GDI refuses the layout, the handle stays empty. A
    // section made earlier is deleted first.
    void createDIBSection();

    // Empty until a section is made.
    host::HBITMAP dibSection() const { return mDibSection; }

private:
    host::HBITMAP mDibSection = nullptr;
};

}  // namespace zemImaging
