/*
 * Turns a plane's draw state, clip state and opacity into display modes and transparency on the
 * two branches of the base slice visualisation. Both state setters ignore a repeat, store the new
 * value and only then fire their event, so a listener that reads the plane back sees the new
 * state. Draw state and opacity meet in the colour material, whose transparency is 1 minus the
 * opacity when Filled and 0 when Outlined. The clip state touches no branch and looks at the draw
 * state only at the moment it is set.
 */
#include "scenes/cPlane.h"

#include "scene/nodes/cMaterial.h"

using zemGraphics::SliceDisplayMode;

namespace zemVolumeApp {

// The base takes axis, not mAxis, because it is built before the members.
cPlane::cPlane(std::int32_t axis, const zemMath::Color4<float>& color, const zemCore::cString& name,
               const zemCore::cString& shaderName)
    : cSliceVisualization(shaderName, axisNameForAxis(axis)), mAxis(axis), mName(name) {
    // Set directly, since setDrawState(Hidden) would return at once: mDrawState already starts as
    // Hidden.
    setDisplayMode(kColorBranch, SliceDisplayMode::Hidden);
    setDisplayMode(kImageBranch, SliceDisplayMode::Hidden);
    planeColor = {color.red, color.green, color.blue};
    // A hidden branch keeps its material as it was, so the colour goes there
    // by hand; the colour modes set it again.
    materials[kColorBranch]->setColor(planeColor);
    // Only stored: the transparency follows the opacity once Filled.
    mOpacity = color.alpha;
}

cPlane::~cPlane() = default;

void cPlane::setDrawState(PlaneDrawState state) {
    if (state == mDrawState) return;
    const PlaneDrawState old = mDrawState;
    mDrawState = state;

    zemGraphics::cMaterial& material = *materials[kColorBranch];
    switch (state) {
        case PlaneDrawState::Hidden:
        case PlaneDrawState::Image: setDisplayMode(kColorBranch, SliceDisplayMode::Hidden); break;
        case PlaneDrawState::Filled:
            setDisplayMode(kColorBranch, SliceDisplayMode::Filled);
            // Written on every change to Filled, because Outlined leaves 0 here and setOpacity may
            // only have stored its value. Opacity 0.25 gives transparency 0.75.
            material.setTransparency(1.0f - mOpacity);
            break;
        case PlaneDrawState::Outlined:
            setDisplayMode(kColorBranch, SliceDisplayMode::Outlined);
            material.setTransparency(0.0f);
            break;
    }
    setDisplayMode(kImageBranch,
                   state == PlaneDrawState::Image ? SliceDisplayMode::Textured : SliceDisplayMode::Hidden);
    drawStateChanged.fire(*this, state, old);
}

void cPlane::setClipState(PlaneClipState state) {
    if (state == mClipState) return;
    // Disabled passes in every draw state, so clipping can still be switched off after the plane
    // has left Image.
    if (state != PlaneClipState::Disabled && mDrawState != PlaneDrawState::Image) return;
    const PlaneClipState old = mClipState;
    mClipState = state;
    clipStateChanged.fire(*this, state, old);
}

void cPlane::setOpacity(float opacity) {
    mOpacity = opacity;
    // Skipped while Outlined, whose border stays opaque whatever the opacity.
    if (mDrawState == PlaneDrawState::Filled) materials[kColorBranch]->setTransparency(1.0f - opacity);
}

zemCore::cString axisNameForAxis(std::int32_t axis) {
    switch (axis) {
        case 0: return zemCore::cString("sagittal");
        case 1: return zemCore::cString("coronal");
        case 2: return zemCore::cString("transverse");
        default: return zemCore::cString();
    }
}

zemMath::Color4<float> planeColorForAxis(std::int32_t axis) {
    switch (axis) {
        case 0: return {1.0f, 0.0f, 0.0f, 1.0f};
        case 1: return {0.0f, 1.0f, 0.0f, 1.0f};
        default: return {0.0f, 0.0f, 1.0f, 1.0f};
    }
}

}  // namespace zemVolumeApp
