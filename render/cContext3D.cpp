/*
 * Stores a changed viewport size before firing the event, so listeners that call viewportSize()
 * already get the new one.
 */
#include "render/cContext3D.h"

namespace zemGraphics {

cContext3D::cContext3D() = default;

cContext3D::~cContext3D() = default;

void cContext3D::setViewportSize(const zemMath::Dimension2<int>& size) {
    if (size.width == mViewportSize.width && size.height == mViewportSize.height) return;
    mViewportSize = size;
    viewportSizeChanged.fire(mViewportSize);
}

}  // namespace zemGraphics
