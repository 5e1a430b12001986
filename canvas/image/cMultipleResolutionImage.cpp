/*
 * Extends a copied image with a map of shared variants: addResolution fills it, imageForResolution
 * searches it without inserting, and neither changes the base picture.
 */
#include "canvas/image/cMultipleResolutionImage.h"

namespace zemImaging {

cMultipleResolutionImage::cMultipleResolutionImage(const cImage& base) : cImage(base) {}

void cMultipleResolutionImage::addResolution(int key, std::shared_ptr<cImage> image) {
    mResolutions.emplace(key, std::move(image));
}

std::shared_ptr<cImage> cMultipleResolutionImage::imageForResolution(int key) const {
    const auto found = mResolutions.find(key);
    return found == mResolutions.end() ? nullptr : found->second;
}

}  // namespace zemImaging
