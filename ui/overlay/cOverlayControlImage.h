#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

// An overlay control that shows one image scaled into its bounds (icons,
// logos, thumbnails in panes), with no background, border or input of its
// own. It takes no focus and the controller does not fade it while
// inactive. Main thread only.
class cOverlayControlImage : public cOverlayControl {
public:
    cOverlayControlImage();
    ~cOverlayControlImage() override;

    const std::shared_ptr<zemImaging::cImage>& getImage() const { return mImage; }
    // A width or height of -1 in the bounds stands for the image's own; the
    // bounds then hold the number. None keeps the bounds and only repaints.
    void setImage(std::shared_ptr<zemImaging::cImage> image);

    bool acceptsFocus() override;
    void draw(cOverlayControlRenderer& renderer) override;
    bool fadesWhenInactive() override;

private:
    std::shared_ptr<zemImaging::cImage> mImage;
};

}  // namespace zemUI
