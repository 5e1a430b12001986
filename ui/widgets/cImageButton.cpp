/*
 * Holds the settings of a button with pictures and announces each change through its own event.
 * The setters shown here share one order: return on an equal value, store, then fire, so a
 * listener that sets the same value again ends there instead of looping.
 */
#include "ui/widgets/cImageButton.h"

#include "ui/cNativePeerFactory.h"

#include "canvas/imageset/cImageSet.h"

#include <utility>

namespace zemUI {

// Takes effect only for a plain image button; a derived class initialises the virtual base cButton
// itself, and this text is then ignored.
cImageButton::cImageButton(const cString& text) : cButton(text) {}

cImageButton::~cImageButton() = default;

std::shared_ptr<cNativeComponent> cImageButton::createPeer() {
    return getNativePeerFactory().createImageButtonPeer(std::dynamic_pointer_cast<cImageButton>(shared_from_this()));
}

void cImageButton::setImageSet(std::shared_ptr<cImageSet> imageSet) {
    // Compares pointers, not contents: passing the same set again after altering it announces
    // nothing.
    if (imageSet == mImageSet) return;
    mImageSet = std::move(imageSet);
    imageSetChanged.fire(mImageSet);
}

void cImageButton::setTextLocation(TextLocation location) {
    if (location == mTextLocation) return;
    mTextLocation = location;
    textLocationChanged.fire(location);
}

void cImageButton::setBordered(bool bordered) {
    if (bordered == mBordered) return;
    mBordered = bordered;
    borderedChanged.fire(bordered);
}

void cImageButton::setImageTextGap(int gap) {
    if (gap == mImageTextGap) return;
    mImageTextGap = gap;
    imageTextGapChanged.fire(gap);
}

void cImageButton::setShowsFocusRect(bool shows) {
    if (shows == mShowsFocusRect) return;
    mShowsFocusRect = shows;
    showsFocusRectChanged.fire(shows);
}

void cImageButton::setShowsMenuIndicator(bool shows) {
    if (shows == mShowsMenuIndicator) return;
    mShowsMenuIndicator = shows;
    showsMenuIndicatorChanged.fire(shows);
}

}  // namespace zemUI
