#include "platform/win32/detail/ComponentFont.h"

#include "ui/cComponent.h"

#include "canvas/cFont.h"

#include <memory>

namespace zemUI {

namespace {

// One message font for every component without a font of its own; its
// handles stay cached for the life of the process.
zemGraphics::cFont& messageFont() {
    static const std::shared_ptr<zemGraphics::cFont> font = zemGraphics::cFont::systemFont(nullptr);
    return *font;
}

}  // namespace

host::HFONT componentFontHandle(const cComponent& component, unsigned dpi) {
    const float scale = static_cast<float>(dpi) / 96.0f;
    if (const auto font = component.getFont())
        if (const auto& native = font->nativeFont())
            if (const host::HFONT handle = native->fontHandle(scale)) return handle;
    const auto& native = messageFont().nativeFont();
    return native ? native->fontHandle(scale) : nullptr;
}

}  // namespace zemUI
