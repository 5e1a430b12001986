#pragma once

#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/math/Matrix4.h"
#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <memory>

namespace zemGraphics {

enum class ProjectionType : std::int32_t {
    Perspective = 0,
    Orthographic = 1,
};

// Which extent of the view volume stays when the viewport changes shape.
// ShortestDimension keeps the extent along the viewport's shorter side.
enum class ViewResizePolicy : std::int32_t {
    Height = 0,
    Width = 1,
    ShortestDimension = 2,
};

enum class MirrorMode : std::int32_t {
    NoMirror = 0,
    MirrorX = 1,
    MirrorY = 2,
    MirrorXY = 3,
};

// How a scene is looked at: the pose in the world, the projection, the near
// and far distances, the focal distance that orbiting and zooming turn
// about, and how the view volume follows the viewport's shape.
//
// Camera space is right-handed: the camera looks along its -Z axis, +Y is up,
// +X to the right. Projected depth runs from 0 at the near plane to 1 at the
// far plane; pixel y grows downwards. Made by the views, driven by the 3D
// manipulator, the saved states and the classroom; main thread only. Never
// hit-tested.
class cCamera : public cNode {
public:
    // The space arguments of translate and pixelRay.
    static constexpr int CameraSpace = 0;
    static constexpr int WorldSpace = 1;

    cCamera(ProjectionType projectionType, const zemCore::cString& name);
    ~cCamera() override;

    // A camera without a name.
    static std::shared_ptr<cCamera> create(ProjectionType projectionType);

    zemCore::cString describe(const char* indent, const zemCore::cString& lineEnd) const override;
    NodeProperties properties(bool detailed) const override;

    // The world-to-camera transform: the inverse of the pose.
    virtual zemMath::RigidBodyTransformT<float> viewTransform() const;

    zemMath::Vector3<float> position() const { return mPose.getTranslation(); }
    // Ignores a move of at most 0.001 on every axis; otherwise fires changed,
    // then positionChanged.
    void setPosition(const zemMath::Vector3<float>& position);
    zemMath::Quaternion orientation() const { return mPose.getRotation(); }
    // Ignores an equivalent rotation; otherwise fires changed, then
    // orientationChanged.
    void setOrientation(const zemMath::Quaternion& orientation);
    // A copy of the pose, without its listeners.
    zemMath::RigidBodyTransformT<float> transform() const { return mPose; }

    zemMath::Vector3<float> viewDirection() const;
    zemMath::Vector3<float> upVector() const;
    zemMath::Vector3<float> focalPoint() const;

    // Moves by delta, in world axes for WorldSpace and in camera axes
    // otherwise; the focal distance follows the move along the camera's z
    // axis without an event, the position goes through setPosition.
    void translate(const zemMath::Vector3<float>& delta, int space);
    // Turns in camera axes (orientation becomes orientation × q); nothing
    // for a rotation equivalent to the identity.
    void rotate(const zemMath::Quaternion& q);
    // As rotate, moving the position so that the point (camera axes) keeps
    // its place in the world; fires changed, orientationChanged and
    // positionChanged.
    void rotateAbout(const zemMath::Quaternion& q, const zemMath::Vector3<float>& point);
    // Faces the target from where the camera stands, which becomes the focal
    // distance; fallbackUp serves when up is parallel to the line of sight.
    void lookAt(const zemMath::Vector3<float>& target, const zemMath::Vector3<float>& up,
                const zemMath::Vector3<float>& fallbackUp);

    // No event: the caller asks for the redraw.
    void setFocalDistance(float distance) { focalDistance = distance; }

    float nearDistance() const { return mNearDistance; }
    // A perspective camera keeps the near plane at least a thousandth of the
    // far distance away. Returns the previous value; no event.
    float setNearDistance(float distance);
    float farDistance() const { return mFarDistance; }
    // A perspective camera keeps the far plane at least 0.001 away. Returns
    // the previous value; no event.
    float setFarDistance(float distance);
    float perspectiveViewAngle() const { return mPerspectiveViewAngle; }
    // Fires changed only for a perspective camera, whose picture it changes.
    void setPerspectiveViewAngle(float angle);
    ViewResizePolicy viewResizePolicy() const { return mViewResizePolicy; }
    void setViewResizePolicy(ViewResizePolicy policy);

    // (w / h, 1) while the height is the fixed extent, (1, h / w) otherwise.
    zemMath::Vector2<float> aspectScale(const zemMath::Dimension2<int>& viewport) const;
    // Width and height of the view volume at the focal distance.
    zemMath::Vector2<float> viewSize(const zemMath::Dimension2<int>& viewport) const;
    // Camera space to clip space, for column vectors.
    zemMath::Matrix4 projectionMatrix(const zemMath::Dimension2<int>& viewport) const;
    // A camera-space point to (pixel x, pixel y, depth).
    zemMath::Vector3<float> project(const zemMath::Vector3<float>& point, const zemMath::Dimension2<int>& viewport) const;
    // The camera-space point of (pixel x, pixel y, depth): project undone.
    zemMath::Vector3<float> unproject(float x, float y, float depth, const zemMath::Dimension2<int>& viewport) const;
    // The ray through the point that project maps to pixel (x, y), from normalised depth -1
    // (for a perspective camera between the camera and its near plane) to
    // the far plane: writes its start to origin and returns the (not
    // normalised) way to its end, in world axes for WorldSpace and in camera
    // axes otherwise.
    zemMath::Vector3<float> pixelRay(int x, int y, const zemMath::Dimension2<int>& viewport,
                                     zemMath::Vector3<float>& origin, int space) const;

    // Each with the camera.
    zemCore::EventBase<cCamera*> changed;
    zemCore::EventBase<cCamera*> positionChanged;
    zemCore::EventBase<cCamera*> orientationChanged;

    // Read and written directly by the views, the manipulator and the saved
    // states; a change here fires nothing.
    ProjectionType projectionType;
    MirrorMode mirrorMode = MirrorMode::NoMirror;
    float focalDistance = 5.0f;
    // Full size of the orthographic view volume across the fixed extent.
    float orthographicViewSize = 2.0f;

private:
    // Whether the viewport's height is the extent that stays.
    bool isHeightFixed(const zemMath::Dimension2<int>& viewport) const;

    zemMath::RigidBodyTransformT<float> mPose;
    // Full angle in radians across the fixed extent.
    float mPerspectiveViewAngle = 0.7853982f;
    float mNearDistance = 0.5f;
    float mFarDistance = 10.0f;
    ViewResizePolicy mViewResizePolicy = ViewResizePolicy::Height;
};

}  // namespace zemGraphics
