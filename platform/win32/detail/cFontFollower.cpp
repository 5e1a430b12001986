#include "platform/win32/detail/cFontFollower.h"

#include "canvas/cFont.h"

namespace zemUI::detail {

void cFontFollower::follow(const std::shared_ptr<zemGraphics::cFont>& font) {
    stop();
    if (!font) return;
    const auto join = mFontEvents.joining(font, this);
    join(font->boldChanged, &cFontFollower::onBoldChanged);
    join(font->familyChanged, &cFontFollower::onFamilyChanged);
    join(font->italicChanged, &cFontFollower::onItalicChanged);
    join(font->sizeChanged, &cFontFollower::onSizeChanged);
}

void cFontFollower::onBoldChanged(bool) {
    mChanged();
}

void cFontFollower::onFamilyChanged(const zemCore::cString&) {
    mChanged();
}

void cFontFollower::onItalicChanged(bool) {
    mChanged();
}

void cFontFollower::onSizeChanged(int) {
    mChanged();
}

}  // namespace zemUI::detail
