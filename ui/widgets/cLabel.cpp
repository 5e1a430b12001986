/*
 * Keeps a label's text and appearance settings and tells listeners about each real change, storing
 * the value before firing. Two helper functions build labels ready for use by running these same
 * setters on a new label.
 */
#include "ui/widgets/cLabel.h"

#include "ui/cNativePeerFactory.h"

#include <utility>

namespace zemUI {

cLabel::cLabel() : cLabel(cString()) {}

cLabel::cLabel(const cString& text) : cComponent(false), mText(text) {}

cLabel::~cLabel() = default;

std::shared_ptr<cNativeComponent> cLabel::createPeer() {
    return getNativePeerFactory().createLabelPeer(std::dynamic_pointer_cast<cLabel>(shared_from_this()));
}

void cLabel::setText(const cString& text) {
    if (text == mText) return;
    mText = text;
    textChanged.fire(mText);
}

void cLabel::setAlignment(zemGraphics::Alignment alignment) {
    if (alignment == mAlignment) return;
    mAlignment = alignment;
    alignmentChanged.fire(alignment);
}

void cLabel::setLineBreakMode(LineBreakMode mode) {
    if (mode == mLineBreakMode) return;
    mLineBreakMode = mode;
    lineBreakModeChanged.fire(mode);
}

void cLabel::setTransparent(bool transparent) {
    // The early return also skips the background mode: if that was changed separately on a
    // transparent label, passing true again does not restore it.
    if (transparent == mTransparent) return;
    mTransparent = transparent;
    transparentChanged.fire(transparent);
    // The background mode repaints as it changes.
    if (transparent) setBackgroundMode(kTransparentBackground);
}

void cLabel::setTextColor(const Color4<float>& color) {
    if (color == mTextColor) return;
    mTextColor = color;
    textColorChanged.fire(mTextColor);
}

void cLabel::setWordWrap(bool wordWrap) {
    if (wordWrap == mWordWrap) return;
    mWordWrap = wordWrap;
    wordWrapChanged.fire(wordWrap);
}

std::shared_ptr<cLabel> makeLabel(const cString& text, zemGraphics::Alignment alignment,
                                  std::shared_ptr<zemGraphics::cFont> font) {
    // Created through std::make_shared because createPeer() needs a shared owner. The setters run
    // before the caller has the label, so its own listeners miss these first events.
    auto label = std::make_shared<cLabel>(text);
    label->setAlignment(alignment);
    // A null font leaves the label with the font it already has.
    if (font) label->setFont(std::move(font));
    return label;
}

std::shared_ptr<cLabel> makeTransparentLabel(const cString& text, zemGraphics::Alignment alignment,
                                             std::shared_ptr<zemGraphics::cFont> font) {
    auto label = makeLabel(text, alignment, std::move(font));
    label->setTransparent(true);
    return label;
}

}  // namespace zemUI
