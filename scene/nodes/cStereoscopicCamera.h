#pragma once

#include "scene/nodes/cCamera.h"

#include <cstdint>

namespace zemGraphics {

enum class StereoEye : std::int32_t {
    Left = 0,
    Right = 1,
    Center = 2,
};

// A camera that looks from either eye in turn: the views set an eye before
// the work for it (drawing, picking) and Center again after it, and the view
// transform follows the eye in force. The eyes sit half the interocular
// distance to each side of the camera and turn in towards the focal point.
// Main thread only.
class cStereoscopicCamera : public cCamera {
public:
    cStereoscopicCamera(ProjectionType projectionType, const zemCore::cString& name);
    ~cStereoscopicCamera() override;

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    // World to the eye in force: the camera's own view for Center.
    zemMath::RigidBodyTransformT<float> viewTransform() const override;

    StereoEye stereoEye() const { return mStereoEye; }
    // No event: the eye is a setting of the work in progress, not of the view.
    void setStereoEye(StereoEye eye) { mStereoEye = eye; }

    // Distance between the eyes, in world units.
    float interocularDistance = 5.0f;

private:
    StereoEye mStereoEye = StereoEye::Center;
};

}  // namespace zemGraphics
