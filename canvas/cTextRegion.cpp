/*
 * Keeps the look, text and placement of one drawn text and tells listeners when they change. A
 * setter compares first, stores next and fires last, so a listener reading back through the
 * getters finds the new value, and setting an equal value stays silent. The font is shared by
 * pointer with whoever set it, while copying a region clones it. One default region, built on
 * first use, serves two accessor functions.
 */
#include "canvas/cTextRegion.h"

#include <utility>

namespace zemGraphics {

using zemCore::cString;
using zemMath::Color4;
using zemMath::Rectangle;

// Joining two enumerators gives an int (1 | 32 = 33), hence the cast back to Alignment.
cTextRegion::cTextRegion() : cTextRegion(static_cast<Alignment>(Left | Bottom)) {}

cTextRegion::cTextRegion(Alignment alignment) : mFont(std::make_shared<cFont>()), mAlignment(alignment) {}

// Dereferencing the other font needs no check: the constructors create one and setFont refuses
// null, so mFont is never null.
cTextRegion::cTextRegion(const cTextRegion& other)
    : mBackgroundColor(other.mBackgroundColor),
      mBorderColor(other.mBorderColor),
      mVisible(other.mVisible),
      mFont(std::make_shared<cFont>(*other.mFont)),
      mWordWrap(other.mWordWrap),
      mBounds(other.mBounds),
      mFixedSize(other.mFixedSize),
      mText(other.mText),
      mAlignment(other.mAlignment),
      mTextColor(other.mTextColor),
      mTrimming(other.mTrimming) {}

cTextRegion::~cTextRegion() = default;

void cTextRegion::setBackgroundColor(const Color4<float>& color) {
    if (color == mBackgroundColor) return;
    mBackgroundColor = color;
    backgroundColorChanged.fire(mBackgroundColor);
    changed.fire();
}

void cTextRegion::setBorderColor(const Color4<float>& color) {
    if (color == mBorderColor) return;
    mBorderColor = color;
    borderColorChanged.fire(mBorderColor);
    changed.fire();
}

void cTextRegion::setTextColor(const Color4<float>& color) {
    if (color == mTextColor) return;
    mTextColor = color;
    textColorChanged.fire(mTextColor);
    changed.fire();
}

void cTextRegion::setVisible(bool visible) {
    if (visible == mVisible) return;
    mVisible = visible;
    visibleChanged.fire(visible);
    changed.fire();
}

void cTextRegion::setWordWrap(bool wordWrap) {
    if (wordWrap == mWordWrap) return;
    mWordWrap = wordWrap;
    wordWrapChanged.fire(wordWrap);
    changed.fire();
}

void cTextRegion::setAlignment(Alignment alignment) {
    if (alignment == mAlignment) return;
    mAlignment = alignment;
    alignmentChanged.fire(alignment);
    changed.fire();
}

void cTextRegion::setTrimming(TextTrimming trimming) {
    if (trimming == mTrimming) return;
    mTrimming = trimming;
    trimmingChanged.fire(trimming);
    changed.fire();
}

void cTextRegion::setText(const cString& text) {
    if (text == mText) return;
    mText = text;
    textChanged.fire(mText);
    changed.fire();
}

void cTextRegion::setFont(std::shared_ptr<cFont> font) {
    // Fonts are compared by pointer, so a different object with the same family and size still
    // counts as a change.
    if (!font || font == mFont) return;
    // The local `old` keeps the previous font alive until both events have fired, even if the
    // region was its last owner.
    auto old = std::exchange(mFont, std::move(font));
    fontChanged.fire(mFont, old);
    changed.fire();
}

void cTextRegion::setBounds(const Rectangle<float>& bounds, bool fixedSize) {
    if (bounds.x == static_cast<float>(mBounds.x) && bounds.y == static_cast<float>(mBounds.y) &&
        bounds.width == static_cast<float>(mBounds.width) && bounds.height == static_cast<float>(mBounds.height) &&
        fixedSize == mFixedSize)
        return;
    // Components must be finite and fit an int, as the cast is undefined otherwise.
    mBounds = Rectangle<int>(static_cast<int>(bounds.x), static_cast<int>(bounds.y), static_cast<int>(bounds.width),
                             static_cast<int>(bounds.height));
    mFixedSize = fixedSize;
    // Listeners receive the stored whole numbers, not the argument: an x of 10.7 arrives as 10,
    // and -0.5 as 0.
    boundsChanged.fire(Rectangle<float>(static_cast<float>(mBounds.x), static_cast<float>(mBounds.y),
                                        static_cast<float>(mBounds.width), static_cast<float>(mBounds.height)));
    changed.fire();
}

cTextRegion& defaultLabelRegion() {
    // The lambda runs once, on the first call, and later calls return the same object with
    // whatever has been set on it since.
    static cTextRegion region = [] {
        cTextRegion made(static_cast<Alignment>(Left | VCenter));
        made.setFont(std::make_shared<cFont>(cString("Arial"), 24, true, false));
        made.setTextColor(Color4<float>(1, 1, 1, 1));
        made.setBorderColor(Color4<float>(0, 0, 0, 0));
        return made;
    }();
    return region;
}

cTextRegion& defaultTextRegion() { return defaultLabelRegion(); }

// Zero alpha alone is not enough: (1, 1, 1, 0) gives false.
bool isTransparent(const Color4<float>& color) {
    return color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0;
}

}  // namespace zemGraphics
