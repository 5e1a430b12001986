#include "host/window/x11/x11Pen.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace host::x11 {

namespace {

// The X button masks (X.h's Button1Mask to Button3Mask), kept here so that
// this file needs no Xlib.
constexpr unsigned kTipMask = 1u << 8;
constexpr unsigned kBarrelMasks = (1u << 9) | (1u << 10);
// Beyond the small ids that touches take, as Windows keeps a pen's pointer
// id apart from theirs.
constexpr std::uint32_t kPenPointerId = 1024;
constexpr double kMostPressure = 1024;

}  // namespace

sTouchContact cPenContact::contact(POINT screen, TouchPhase phase) const {
    return sTouchContact{kPenPointerId, screen, phase, mBarrel, mPressure};
}

std::optional<sTouchContact> cPenContact::button(unsigned button, unsigned held, bool down, POINT screen) {
    if (button == 2 || button == 3) {
        mBarrel = down || (held & kBarrelMasks & ~(1u << (7 + button))) != 0;
        if (!mDown)
            return std::nullopt;
        return contact(screen, TouchPhase::Move);
    }
    if (button != 1 || down == mDown)
        return std::nullopt;
    mDown = down;
    mBarrel = (held & kBarrelMasks) != 0;
    return contact(screen, down ? TouchPhase::Down : TouchPhase::Up);
}

std::optional<sTouchContact> cPenContact::motion(unsigned held, POINT screen) {
    // A release that did not come to us is found at the next move.
    if (mDown && (held & kTipMask) == 0) {
        mDown = false;
        return contact(screen, TouchPhase::Up);
    }
    if (!mDown)
        return std::nullopt;
    mBarrel = (held & kBarrelMasks) != 0;
    return contact(screen, TouchPhase::Move);
}

std::optional<sValuatorAxis> pressureAxisOf(const std::vector<sValuatorAxis>& axes) {
    const auto found = std::find_if(axes.begin(), axes.end(), [](const sValuatorAxis& axis) {
        return axis.label == "Abs Pressure" && axis.max > axis.min;
    });
    return found != axes.end() ? std::optional(*found) : std::nullopt;
}

std::optional<double> valuatorValueOf(std::span<const unsigned char> mask, const double* values, int number) {
    const auto byte = static_cast<std::size_t>(number / 8);
    if (number < 0 || byte >= mask.size() || (mask[byte] & (1u << (number % 8))) == 0)
        return std::nullopt;
    std::size_t index = 0;
    for (std::size_t i = 0; i < byte; ++i)
        index += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(mask[i])));
    index += static_cast<std::size_t>(std::popcount(mask[byte] & ((1u << (number % 8)) - 1u)));
    return values[index];
}

std::uint32_t penPressureOf(const sValuatorAxis& axis, double value) {
    const double share = std::clamp((value - axis.min) / (axis.max - axis.min), 0.0, 1.0);
    return static_cast<std::uint32_t>(std::lround(share * kMostPressure));
}

}  // namespace host::x11
