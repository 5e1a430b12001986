#include "scene/nodes/cStereoscopicCamera.h"

#include "core/text/cString.h"

#include <cmath>

using zemCore::cString;
using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector3;

namespace zemGraphics {

cStereoscopicCamera::cStereoscopicCamera(ProjectionType projectionType, const cString& name)
    : cCamera(projectionType, name) {}

cStereoscopicCamera::~cStereoscopicCamera() = default;

RigidBodyTransformT<float> cStereoscopicCamera::viewTransform() const {
    const RigidBodyTransformT<float> cameraView = cCamera::viewTransform();
    if (mStereoEye == StereoEye::Center) return cameraView;
    // The left eye stands at -d/2 on the camera's x axis, so the world moves
    // by +d/2 to reach it; each eye turns in by the angle under which it sees
    // the focal point off its own axis.
    const float shift = mStereoEye == StereoEye::Left ? interocularDistance / 2.0f : -interocularDistance / 2.0f;
    const float angle = std::atan(shift / focalDistance);
    const RigidBodyTransformT<float> eyeOffset({shift, 0.0f, 0.0f},
                                               Quaternion::fromAxisAngle(angle, {0.0f, 1.0f, 0.0f}));
    return eyeOffset.multiply(cameraView);
}

cString cStereoscopicCamera::describe(const char* indent, const cString& lineEnd) const {
    const char* eye = mStereoEye == StereoEye::Left ? "Left" : mStereoEye == StereoEye::Right ? "Right" : "Center";
    return cCamera::describe(indent, lineEnd) + lineEnd + cString::format("%s  stereoEye: %s", indent, eye);
}

NodeProperties cStereoscopicCamera::properties(bool detailed) const {
    NodeProperties list = cCamera::properties(detailed);
    list.emplace_back("interocularDistance", cString(interocularDistance));
    return list;
}

}  // namespace zemGraphics
