#include "platform/win32/detail/cPeerBackground.h"

#include "ui/overlay/cOverlayControlTheme.h"

#include "host/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zemUI::detail {

namespace {

constexpr OverlayThemeColorId kOverlayThemeBackgroundColor = 54;

unsigned char toThemeByte(float channel) {
    return static_cast<unsigned char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

zemMath::Color4<unsigned char>& themeBackground() {
    static zemMath::Color4<unsigned char> colour(240, 240, 240, 255);
    return colour;
}

}  // namespace

cPeerBackground::~cPeerBackground() {
    drop();
}

std::uintptr_t cPeerBackground::brush(zemMath::Color4<unsigned char> colour) {
    // The background mode and the parent's colour change without telling
    // the peer: a kept brush of another colour is stale.
    if (mBrush && colour != mBrushColour) drop();
    if (!mBrush) {
        mBrush = reinterpret_cast<std::uintptr_t>(host::createSolidBrush(host::rgb(colour.red, colour.green, colour.blue)));
        mBrushColour = colour;
    }
    return mBrush;
}

void cPeerBackground::drop() {
    if (!mBrush) return;
    host::deleteObject(reinterpret_cast<host::HGDIOBJ>(mBrush));
    mBrush = 0;
}

bool cPeerBackground::takeFirstErase() {
    return std::exchange(mFirstErasePending, false);
}

void cPeerBackground::setThemeColor(zemMath::Color4<unsigned char> color) {
    themeBackground() = zemMath::Color4<unsigned char>(color.red, color.green, color.blue, 255);
}

zemMath::Color4<unsigned char> cPeerBackground::themeColor() {
    // Native panels around overlay controls take the overlay theme's
    // background, so the two meet without a seam.
    if (getCurrentTheme()) {
        const zemMath::Color4<float> colour = getCurrentThemeColor(kOverlayThemeBackgroundColor);
        return {toThemeByte(colour.red), toThemeByte(colour.green), toThemeByte(colour.blue), 255};
    }
    return themeBackground();
}

}  // namespace zemUI::detail
