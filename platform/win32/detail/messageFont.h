#pragma once

#include <memory>

namespace zemGraphics {
class cFont;
}

namespace zemUI::detail {

// The desktop's message font, which Windows' own controls show without a
// font of their own; its handle follows the scale asked for. Made once and
// shared by every peer; main thread only.
std::shared_ptr<zemGraphics::cFont> messageFont();

}  // namespace zemUI::detail
