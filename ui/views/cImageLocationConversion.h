#pragma once

#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Rectangle.h"

namespace zemUI {

using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Rectangle;

// Maps points between a view and an image shown in it. The image point
// `origin` is shown at the view's reference point, `scale` view units make
// one image unit (each axis divided by its pixel aspect). This plain
// conversion takes the top-left corners of image and view as reference
// points; cCenteredImageLocationConversion their centres. Only the width and
// height of the view rectangle count.
//
// A value type with events; main thread only.
class cImageLocationConversion {
public:
    // The proposed origin: listeners may change it, and setting it back to
    // the current origin cancels the change.
    zemCore::EventBase<Point2<float>&> originWillChange;
    zemCore::EventBase<const Point2<float>&> originChanged;
    zemCore::EventBase<float> scaleChanged;
    zemCore::EventBase<const Point2<float>&> pixelAspectChanged;

    cImageLocationConversion() = default;
    virtual ~cImageLocationConversion();

    virtual void setOrigin(Point2<float> origin);
    // Exact float comparison: an equal value changes nothing and fires nothing.
    virtual void setScale(float scale);
    virtual void setPixelAspect(float x, float y);
    // No event.
    virtual void setViewRect(const Rectangle<int>& viewRect);
    // Between a window's y-up coordinates and the view's y-down ones.
    [[nodiscard]] virtual Point2<float> flipViewY(Point2<float> point) const;
    // viewToImage of a point given with y up.
    [[nodiscard]] virtual Point2<float> windowToImage(Point2<float> point) const;
    [[nodiscard]] virtual Point2<float> viewToImage(Point2<float> point) const;
    [[nodiscard]] virtual Point2<float> imageToView(Point2<float> point) const;
    // Between image coordinates and coordinates around the image's
    // reference point; the same for the view. Identities here.
    [[nodiscard]] virtual Point2<float> imageToReference(Point2<float> point) const;
    [[nodiscard]] virtual Point2<float> referenceToImage(Point2<float> point) const;
    [[nodiscard]] virtual Point2<float> viewToReference(Point2<float> point) const;
    [[nodiscard]] virtual Point2<float> referenceToView(Point2<float> point) const;

    const Dimension2<int>& getImageSize() const { return mImageSize; }
    // In image units (pixels); no event: the owner of the image sets it.
    void setImageSize(const Dimension2<int>& size) { mImageSize = size; }
    const Point2<float>& getOrigin() const { return mOrigin; }
    float getScale() const { return mScale; }
    const Point2<float>& getPixelAspect() const { return mPixelAspect; }
    const Rectangle<int>& getViewRect() const { return mViewRect; }

private:
    Dimension2<int> mImageSize{0, 0};
    Point2<float> mOrigin{0.0f, 0.0f};
    float mScale = 1.0f;
    Point2<float> mPixelAspect{1.0f, 1.0f};
    Rectangle<int> mViewRect{0, 0, 0, 0};
};

// The conversion whose reference points are the centres of image and view,
// so that the default origin shows the image centred. While no image size is
// known, image and reference coordinates are the same.
class cCenteredImageLocationConversion : public cImageLocationConversion {
public:
    [[nodiscard]] Point2<float> imageToReference(Point2<float> point) const override;
    [[nodiscard]] Point2<float> referenceToImage(Point2<float> point) const override;
    [[nodiscard]] Point2<float> viewToReference(Point2<float> point) const override;
    [[nodiscard]] Point2<float> referenceToView(Point2<float> point) const override;
};

}  // namespace zemUI
