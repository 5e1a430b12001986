/*
 * Creates a texture node's device texture the first time it is applied, uploads it again on later
 * calls when the update mode is 2 or 3, and then binds it.
 */
#include "render/cContextTexture.h"

#include "canvas/image/PixelFormat.h"
#include "canvas/image/cImage.h"
#include "core/cExceptionBase.h"
#include "scene/nodes/cTexture.h"

namespace zemGraphics {

cContextTexture::cContextTexture(const std::shared_ptr<cTexture>& node) {
    if (!node || !node->image()) throw zemCore::cExceptionBase("Texture object must contain an image.");
    mTexture = node;
}

cContextTexture::~cContextTexture() = default;

void cContextTexture::apply(cContext3D& context, int unit) {
    const std::shared_ptr<cTexture> node = mTexture.lock();
    if (!node) return;
    const std::shared_ptr<zemImaging::cImage>& image = node->image();
    const bool hasPixels = image && image->width() != 0 && image->height() != 0;
    // An image emptied after its upload has no pixels left but still has a device texture, so only
    // the lack of both ends here.
    if (!hasPixels && !texture()) return;
    if (!texture()) {
        createSampler(context, *node);
        create(context, *node);
        // Shrinks the image to 0 x 0 only after create has run; render targets keep their pixels.
        if (node->updateMode == 0 && node->staticContent == 1 && !node->renderTarget && image)
            image->reshape({0, 0}, zemImaging::PixelFormat::BGRA, zemImaging::componentType8Bit, false);
    } else if (node->updateMode == 2 || node->updateMode == 3) {
        update(context, *node);
    }
    bind(context, unit);
}

}  // namespace zemGraphics
