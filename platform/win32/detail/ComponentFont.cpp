#include "platform/win32/detail/ComponentFont.h"

#include "platform/win32/detail/messageFont.h"

#include "ui/cComponent.h"

#include "canvas/cFont.h"

#include <memory>

namespace zemUI {

host::HFONT componentFontHandle(const cComponent& component, unsigned dpi) {
    const float scale = static_cast<float>(dpi) / 96.0f;
    if (const auto font = component.getFont())
        if (const auto& native = font->nativeFont())
            if (const host::HFONT handle = native->fontHandle(scale)) return handle;
    const auto& native = detail::messageFont()->nativeFont();
    return native ? native->fontHandle(scale) : nullptr;
}

}  // namespace zemUI
