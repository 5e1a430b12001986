/*
 * Fetches the system font on the first call and returns the same shared object afterwards.
 */
#include "platform/win32/detail/messageFont.h"

#include "canvas/cFont.h"

namespace zemUI::detail {

std::shared_ptr<zemGraphics::cFont> messageFont() {
    static const std::shared_ptr<zemGraphics::cFont> font = zemGraphics::cFont::systemFont(nullptr);
    return font;
}

}  // namespace zemUI::detail
