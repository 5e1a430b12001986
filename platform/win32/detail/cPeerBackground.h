#pragma once

#include "core/math/Color4.h"

#include <cstdint>

namespace zemUI::detail {

// What a peer keeps to erase its window: the solid brush of its background
// colour, made on first use and made again when the colour has changed (no
// caller deletes it), and whether the window made last has been erased
// yet. Also the process's stored theme background, which native panels take
// while no overlay theme is current. Main thread only.
class cPeerBackground {
public:
    cPeerBackground() = default;
    cPeerBackground(const cPeerBackground&) = delete;
    cPeerBackground& operator=(const cPeerBackground&) = delete;
    ~cPeerBackground();

    // The kept brush of the colour; a kept brush of another colour is
    // dropped first.
    std::uintptr_t brush(zemMath::Color4<unsigned char> colour);
    // Deletes the kept brush; nothing without one.
    void drop();

    // A new window has not been erased yet; true once after each arming.
    void armFirstErase() { mFirstErasePending = true; }
    bool takeFirstErase();

    // The overlay theme's background, opaque, while one is current; the
    // stored colour (made opaque) otherwise.
    static void setThemeColor(zemMath::Color4<unsigned char> color);
    static zemMath::Color4<unsigned char> themeColor();

private:
    std::uintptr_t mBrush = 0;
    zemMath::Color4<unsigned char> mBrushColour{0, 0, 0, 0};
    bool mFirstErasePending = true;
};

}  // namespace zemUI::detail
