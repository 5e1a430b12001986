/*
 * Switches a window context between eyes and clears it to a fixed default.
 */
#include "render/cOnscreenContext3D.h"

namespace zemGraphics {

cOnscreenContext3D::cOnscreenContext3D() = default;

cOnscreenContext3D::~cOnscreenContext3D() = default;

void cOnscreenContext3D::setEye(unsigned newEye) {
    if (newEye == eye) return;
    eye = newEye;
    // Fired after eye is stored, so a handler that asks currentEye gets the new one.
    eyeChanged.fire(eye);
}

void cOnscreenContext3D::clearToDefault() {
    clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    clear(1.0f);
}

}  // namespace zemGraphics
