/*
 * Draws one image over an optional background fill, at a position and scale chosen by the scaling
 * mode. The viewer keeps its inherited conversion up to date: new bounds become the view rectangle
 * and a new image sets the image size. Changes of origin or scale come back as the conversion's
 * events and ask for a repaint. The placed mode takes its corner from that conversion, while
 * fitting works from the bounds and the image size alone.
 */
#include "ui/views/cImageViewer.h"

#include "canvas/cGraphics2D.h"
#include "canvas/image/cImage.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zemUI {

namespace {

// A coordinate truncated toward zero; none when it is no finite int (a zero
// scale or pixel aspect), so that nothing is drawn rather than a wrapped
// position.
std::optional<int> truncated(float value) {
    // This test has to come first for NaN, which would slip through the range test below because
    // its comparisons are false.
    if (!std::isfinite(value)) return std::nullopt;
    const float whole = std::trunc(value);
    // The upper bound is excluded because 2147483648 is one more than the largest int, while the
    // lower bound is itself a valid int. The largest int has no exact float, so the limit is
    // written as the next power of two.
    if (whole < -2147483648.0f || whole >= 2147483648.0f) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

cImageViewer::cImageViewer() {
    setBackgroundColor(Color4<unsigned char>{0, 0, 0, 255});
    // Taken over by hand because the handler connected below hears only of later changes.
    setViewRect(getBounds());
    const auto join = mOwnEvents.joining(this);
    join(boundsChanged, &cImageViewer::onBoundsChanged);
    join(displayableChanged, &cImageViewer::onDisplayableChanged);
    join(originChanged, &cImageViewer::onOriginChanged);
    join(scaleChanged, &cImageViewer::onScaleChanged);
}

cImageViewer::~cImageViewer() {
    // The component part outlives this one and still fires (displayable
    // false) as it goes.
    mOwnEvents.disconnectAll();
}

void cImageViewer::paint(zemGraphics::cGraphics2D& canvas) {
    if (getBackgroundMode() != kTransparentBackground) {
        const Color4<unsigned char> background = getBackgroundColor();
        // The stored bytes are spread over 0 to 1 for the canvas: 255 gives 1 and 0 gives 0.
        canvas.setColor({background.red / 255.0f, background.green / 255.0f, background.blue / 255.0f,
                         background.alpha / 255.0f});
        canvas.clear();
    }
    if (!mImage) return;

    std::optional<int> x;
    std::optional<int> y;
    float scale = getScale();
    switch (mScalingMode) {
        case ImageScalingMode::Placed: {
            // The image's top left corner in view coordinates. A 50 x 50 image at scale 2 and
            // origin (0, 0) in a 200 x 100 view lands at (50, 0).
            const Point2<float> corner = imageToView({0.0f, 0.0f});
            x = truncated(corner.x);
            y = truncated(corner.y);
            break;
        }
        case ImageScalingMode::FitAndCenter: {
            const int imageWidth = static_cast<int>(mImage->width());
            const int imageHeight = static_cast<int>(mImage->height());
            // An empty image has no scale that fits it.
            if (imageWidth <= 0 || imageHeight <= 0) return;
            const int viewWidth = getBounds().width;
            const int viewHeight = getBounds().height;
            // The smaller ratio wins, so the image fits on both axes. For a 400 x 300 image in a
            // 200 x 200 view the ratios are 0.5 and about 0.67; at 0.5 it shows as 200 x 150 and
            // is drawn at (0, 25). The conversion's own scale is not used here.
            scale = std::min(static_cast<float>(viewWidth) / static_cast<float>(imageWidth),
                             static_cast<float>(viewHeight) / static_cast<float>(imageHeight));
            const std::optional<int> shownWidth = truncated(static_cast<float>(imageWidth) * scale);
            const std::optional<int> shownHeight = truncated(static_cast<float>(imageHeight) * scale);
            if (shownWidth && shownHeight) {
                x = viewWidth / 2 - *shownWidth / 2;
                y = viewHeight / 2 - *shownHeight / 2;
            }
            break;
        }
        // The top left mode keeps the conversion's scale read above but ignores its origin.
        default:
            x = 0;
            y = 0;
            break;
    }
    // A coordinate left empty by truncated ends the paint with just the background drawn.
    if (!x || !y) return;
    canvas.drawImage(*mImage, *x, *y, scale, 1.0f);
}

void cImageViewer::setImage(std::shared_ptr<zemImaging::cImage> image) {
    mImage = std::move(image);
    // The size has to be set before updatePreferredSize, which reads it back through getImageSize.
    setImageSize(mImage ? Dimension2<int>{static_cast<int>(mImage->width()), static_cast<int>(mImage->height())}
                        : Dimension2<int>{0, 0});
    updatePreferredSize();
    repaint();
}

void cImageViewer::setScalingMode(ImageScalingMode mode) {
    if (mode == mScalingMode) return;
    mScalingMode = mode;
    updatePreferredSize();
    repaint();
}

void cImageViewer::updatePreferredSize() {
    setPreferredSize(mImage && mScalingMode == ImageScalingMode::Placed ? getImageSize() : Dimension2<int>{0, 0});
}

void cImageViewer::onBoundsChanged(const Rectangle<int>& bounds, const Rectangle<int>&) { setViewRect(bounds); }

void cImageViewer::onDisplayableChanged(bool displayable) {
    if (!displayable || getBackgroundMode() != kTransparentBackground) return;
    // A transparent viewer draws over what its parent painted in the window.
    if (const auto canvas = getGraphics()) canvas->setOffscreen(false);
}

void cImageViewer::onOriginChanged(const Point2<float>&) { repaint(); }

void cImageViewer::onScaleChanged(float) { repaint(); }

}  // namespace zemUI
