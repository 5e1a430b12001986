/*
 * Maps points between view and image in a chain: view to reference point, division by the scale,
 * shift by the origin, reference point to image; imageToView runs the inverse steps backwards. The
 * steps to and from the reference points are virtual, so the centred variant replaces just those
 * and shares the arithmetic. The setters that fire a changed event store the value first, so a
 * listener that reads the conversion sees the new state.
 */
#include "ui/views/cImageLocationConversion.h"

namespace zemUI {

namespace {

// Half of a size, in float as the centres are.
Point2<float> halfOf(int width, int height) {
    // Multiplying in float keeps the half of an odd size: a width of 5 gives 2.5, not 2.
    return {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
}

}  // namespace

cImageLocationConversion::~cImageLocationConversion() = default;

void cImageLocationConversion::setOrigin(Point2<float> origin) {
    if (origin == mOrigin) return;
    originWillChange.fire(origin);
    // Listeners got the local copy by reference, so this compares what they left in it. With a
    // current origin of (0, 0), a proposal of (5, 5) put back to (0, 0) ends here without
    // originChanged.
    if (origin == mOrigin) return;
    mOrigin = origin;
    originChanged.fire(mOrigin);
}

void cImageLocationConversion::setScale(float scale) {
    if (scale == mScale) return;
    mScale = scale;
    scaleChanged.fire(mScale);
}

void cImageLocationConversion::setPixelAspect(float x, float y) {
    if (x == mPixelAspect.x && y == mPixelAspect.y) return;
    mPixelAspect = {x, y};
    pixelAspectChanged.fire(mPixelAspect);
}

void cImageLocationConversion::setViewRect(const Rectangle<int>& viewRect) { mViewRect = viewRect; }

Point2<float> cImageLocationConversion::flipViewY(Point2<float> point) const {
    return {point.x, static_cast<float>(mViewRect.height) - point.y};
}

Point2<float> cImageLocationConversion::windowToImage(Point2<float> point) const {
    return viewToImage(flipViewY(point));
}

Point2<float> cImageLocationConversion::viewToImage(Point2<float> point) const {
    // Centred example with a 200 x 100 view, a 50 x 50 image, scale 2, aspect 1 and origin (0, 0):
    // (120, 60) becomes (20, 10) around the view's centre, (10, 5) after the division and (35, 30)
    // in the image.
    Point2<float> q = viewToReference(point);
    q.x = q.x / (mScale / mPixelAspect.x);
    q.y = q.y / (mScale / mPixelAspect.y);
    q.x += mOrigin.x;
    q.y += mOrigin.y;
    return referenceToImage(q);
}

Point2<float> cImageLocationConversion::imageToView(Point2<float> point) const {
    Point2<float> q = imageToReference(point);
    q.x -= mOrigin.x;
    q.y -= mOrigin.y;
    // The origin is in image units, so it is subtracted before scaling. A scale of 2 with a pixel
    // aspect of 2 gives one view unit per image unit on that axis.
    q.x = mScale / mPixelAspect.x * q.x;
    q.y = mScale / mPixelAspect.y * q.y;
    return referenceToView(q);
}

Point2<float> cImageLocationConversion::imageToReference(Point2<float> point) const { return point; }

Point2<float> cImageLocationConversion::referenceToImage(Point2<float> point) const { return point; }

Point2<float> cImageLocationConversion::viewToReference(Point2<float> point) const { return point; }

Point2<float> cImageLocationConversion::referenceToView(Point2<float> point) const { return point; }

Point2<float> cCenteredImageLocationConversion::imageToReference(Point2<float> point) const {
    const Dimension2<int>& size = getImageSize();
    if (size.width == 0 && size.height == 0) return point;
    const Point2<float> half = halfOf(size.width, size.height);
    return {point.x - half.x, point.y - half.y};
}

Point2<float> cCenteredImageLocationConversion::referenceToImage(Point2<float> point) const {
    const Dimension2<int>& size = getImageSize();
    if (size.width == 0 && size.height == 0) return point;
    const Point2<float> half = halfOf(size.width, size.height);
    return {point.x + half.x, point.y + half.y};
}

Point2<float> cCenteredImageLocationConversion::viewToReference(Point2<float> point) const {
    // No test for an empty view is needed: its half is (0, 0), which leaves the point as it is.
    const Point2<float> half = halfOf(getViewRect().width, getViewRect().height);
    return {point.x - half.x, point.y - half.y};
}

Point2<float> cCenteredImageLocationConversion::referenceToView(Point2<float> point) const {
    const Point2<float> half = halfOf(getViewRect().width, getViewRect().height);
    return {point.x + half.x, point.y + half.y};
}

}  // namespace zemUI
