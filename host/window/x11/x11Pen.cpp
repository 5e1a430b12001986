#include "host/window/x11/x11Pen.h"

namespace host::x11 {

namespace {

// The X button masks (X.h's Button1Mask to Button3Mask), kept here so that
// this file needs no Xlib.
constexpr unsigned kTipMask = 1u << 8;
constexpr unsigned kBarrelMasks = (1u << 9) | (1u << 10);
// Beyond the small ids that touches take, as Windows keeps a pen's pointer
// id apart from theirs.
constexpr std::uint32_t kPenPointerId = 1024;

}  // namespace

std::optional<sTouchContact> cPenContact::button(unsigned button, unsigned held, bool down, POINT screen) {
    if (button == 2 || button == 3) {
        mBarrel = down || (held & kBarrelMasks & ~(1u << (7 + button))) != 0;
        if (!mDown)
            return std::nullopt;
        return sTouchContact{kPenPointerId, screen, TouchPhase::Move, mBarrel};
    }
    if (button != 1 || down == mDown)
        return std::nullopt;
    mDown = down;
    mBarrel = (held & kBarrelMasks) != 0;
    return sTouchContact{kPenPointerId, screen, down ? TouchPhase::Down : TouchPhase::Up, mBarrel};
}

std::optional<sTouchContact> cPenContact::motion(unsigned held, POINT screen) {
    // A release that did not come to us is found at the next move.
    if (mDown && (held & kTipMask) == 0) {
        mDown = false;
        return sTouchContact{kPenPointerId, screen, TouchPhase::Up, mBarrel};
    }
    if (!mDown)
        return std::nullopt;
    mBarrel = (held & kBarrelMasks) != 0;
    return sTouchContact{kPenPointerId, screen, TouchPhase::Move, mBarrel};
}

}  // namespace host::x11
