#pragma once

#include "ui/views/cGraphicsView2D.h"
#include "ui/views/cImageLocationConversion.h"

#include "core/cConnectionSet.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

// How an image viewer places its image.
enum class ImageScalingMode : int {
    // As large as fits the view, centred; the image sets no preferred size.
    FitAndCenter = 0,
    // At the top left, at the conversion's scale.
    TopLeft = 1,
    // Where the conversion puts it: centred at first, then panned and zoomed
    // through origin and scale.
    Placed = 2,
};

// The 2D view that shows one image over its background (opaque black at
// first; nothing is cleared with the transparent background mode). The
// viewer is its own centred location conversion, whose view rectangle
// follows the component's bounds and whose origin and scale repaint it, so
// points map between view and image coordinates as the image is shown.
// The image is shared and never changed here; a change of its pixels shows
// at the next repaint.
//
// Held by std::shared_ptr only; main thread only.
class cImageViewer : public cGraphicsView2D, public cCenteredImageLocationConversion {
public:
    cImageViewer();
    ~cImageViewer() override;

    // The background, then the image as the scaling mode places it.
    void paint(zemGraphics::cGraphics2D& canvas) override;

    // Also the conversion's image size ((0, 0) for none); repaints.
    void setImage(std::shared_ptr<zemImaging::cImage> image);
    const std::shared_ptr<zemImaging::cImage>& getImage() const { return mImage; }
    // Repaints when it changes.
    void setScalingMode(ImageScalingMode mode);
    ImageScalingMode getScalingMode() const { return mScalingMode; }
    // The preferred size becomes the image's size in the placed mode, else
    // (0, 0).
    void updatePreferredSize();

private:
    void onBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>& old);
    void onDisplayableChanged(bool displayable);
    void onOriginChanged(const Point2<float>& origin);
    void onScaleChanged(float scale);

    std::shared_ptr<zemImaging::cImage> mImage;
    ImageScalingMode mScalingMode = ImageScalingMode::Placed;

    zemCore::cConnectionSet mOwnEvents;
};

}  // namespace zemUI
