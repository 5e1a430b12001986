#pragma once

#include "canvas/image/cImage.h"

#include <map>
#include <memory>

namespace zemImaging {

// A picture with other resolutions of itself by key; key 0 is the
// double-resolution variant that the canvases draw above a scale of 1.
// Owned like any image (shared by the controls and image sets that show it).
class cMultipleResolutionImage : public cImage {
public:
    // A deep copy of base without other resolutions.
    explicit cMultipleResolutionImage(const cImage& base);
    ~cMultipleResolutionImage() override = default;

    // Keeps an existing entry under the key.
    void addResolution(int key, std::shared_ptr<cImage> image);
    // Empty when the key has no picture.
    std::shared_ptr<cImage> imageForResolution(int key) const;

private:
    std::map<int, std::shared_ptr<cImage>> mResolutions;
};

}  // namespace zemImaging
