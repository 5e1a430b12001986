#include "ui/overlay/cOverlayControlImage.h"

#include "ui/overlay/cOverlayControlRenderer.h"

#include "canvas/image/cImage.h"

namespace zemUI {

cOverlayControlImage::cOverlayControlImage() : cOverlayControl(zemMath::Rectangle<int>(0, 0, 10, 10)) {}

cOverlayControlImage::~cOverlayControlImage() = default;

void cOverlayControlImage::setImage(std::shared_ptr<zemImaging::cImage> image) {
    mImage = std::move(image);
    if (mImage) {
        const zemMath::Rectangle<int>& b = getBounds();
        setBounds(zemMath::Rectangle<int>(b.x, b.y, b.width == -1 ? static_cast<int>(mImage->width()) : b.width,
                                          b.height == -1 ? static_cast<int>(mImage->height()) : b.height));
    }
    invalidate();
}

bool cOverlayControlImage::acceptsFocus() { return false; }

void cOverlayControlImage::draw(cOverlayControlRenderer& renderer) {
    renderer.color = {1, 1, 1, 1};
    if (mImage) renderer.drawImage(*mImage, 0, 0, getBounds().width, getBounds().height);
}

bool cOverlayControlImage::fadesWhenInactive() { return false; }

}  // namespace zemUI
