#pragma once

#include "scenes/PlaneStates.h"

#include "render/cSliceVisualization.h"
#include "core/EventBase.h"
#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>

namespace zemVolumeApp {

// One of a dataset's three orthogonal section planes as the 3D scene shows
// it: the slice visualisation's quad hidden, outlined or filled in the plane
// colour, or showing the slice image, and clipping the models only while it
// shows the image. Branch 0 of the base is the colour representation,
// branch 1 the image representation. The plane never moves its quad: the
// 3D scene sets the base's transform and puts the branches in its planes
// node.
//
// The application's plane manager makes the three planes with make_shared
// at start-up and keeps them to the end of the process. Main thread only,
// like the scene graph it changes.
class cPlane : public zemGraphics::cSliceVisualization {
public:
    // (plane, new state, old state), for every real change.
    zemCore::EventBase<cPlane&, PlaneDrawState, PlaneDrawState> drawStateChanged;
    zemCore::EventBase<cPlane&, PlaneClipState, PlaneClipState> clipStateChanged;

    // Hidden and not clipping, with the colour's alpha as opacity; fires
    // nothing. The nodes are named after axisNameForAxis(axis); an empty
    // shader name selects the slice visualisation's built-in program.
    cPlane(std::int32_t axis, const zemMath::Color4<float>& color, const zemCore::cString& name,
           const zemCore::cString& shaderName);
    virtual ~cPlane();

    std::int32_t getAxis() const { return mAxis; }
    zemCore::cString getName() const { return mName; }

    PlaneDrawState getDrawState() const { return mDrawState; }
    // Reconfigures both branches and fires drawStateChanged, unless the
    // state is the current one. The clip state stays as it is.
    void setDrawState(PlaneDrawState state);

    PlaneClipState getClipState() const { return mClipState; }
    // Ignored when the state is the current one, and for any state but
    // Disabled while the plane does not show its image.
    void setClipState(PlaneClipState state);

    float getOpacity() const { return mOpacity; }
    // Kept in every state; reaches the colour branch's transparency only
    // while Filled, otherwise at the next change to Filled.
    void setOpacity(float opacity);

    bool isShown() const { return mDrawState != PlaneDrawState::Hidden; }
    bool isClipping() const { return mClipState != PlaneClipState::Disabled; }

private:
    static constexpr std::size_t kColorBranch = 0;
    static constexpr std::size_t kImageBranch = 1;

    std::int32_t mAxis;
    zemCore::cString mName;
    float mOpacity = 1.0f;
    PlaneDrawState mDrawState = PlaneDrawState::Hidden;
    PlaneClipState mClipState = PlaneClipState::Disabled;
};

// "sagittal", "coronal" or "transverse" for axes 0, 1 and 2; empty for any
// other number.
zemCore::cString axisNameForAxis(std::int32_t axis);
// Red, green and blue (opaque) for axes 0, 1 and 2; blue for any other
// number.
zemMath::Color4<float> planeColorForAxis(std::int32_t axis);

}  // namespace zemVolumeApp
