/*
 * Keeps the pose of a camera node and converts points between camera space, world space and
 * viewport pixels. The pose maps camera space to world space, with the camera looking along its
 * own -Z. Calls that change the pose store it first, then fire `changed`, then the more specific
 * signals, and stay silent when the change is negligible. `translate` and `lookAt` also update the
 * focal distance, which the plain setters and the rotations leave alone. Projection, unprojection
 * and picking rays are all built on `projectionMatrix`, so a change there reaches all three.
 */
#include "scene/nodes/cCamera.h"

#include "core/text/cString.h"
#include "scene/nodes/detail/NodeText.h"

#include <cmath>

using zemCore::cString;
using zemMath::Dimension2;
using zemMath::Matrix4;
using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector2;
using zemMath::Vector3;

namespace zemGraphics {

namespace {

// The tolerance of setPosition, in world units on each axis.
constexpr float positionTolerance = 0.001f;

const char* projectionName(ProjectionType type) {
    return type == ProjectionType::Perspective ? "Perspective" : "Orthographic";
}

const char* policyName(ViewResizePolicy policy) {
    switch (policy) {
        case ViewResizePolicy::Height: return "Height";
        case ViewResizePolicy::Width: return "Width";
        // Also catches any value outside the enumeration, so the function never returns null.
        default: return "ShortestDimension";
    }
}

}  // namespace

cCamera::cCamera(ProjectionType projectionType, const cString& name)
    : cNode(NodeType::Camera, name), projectionType(projectionType) {
    hitTestingEnabled = false;
}

cCamera::~cCamera() = default;

std::shared_ptr<cCamera> cCamera::create(ProjectionType projectionType) {
    return std::make_shared<cCamera>(projectionType, cString());
}

// The inverse of the pose, so it takes world points to camera space: for an unrotated camera at
// (0, 0, 10) the world origin becomes (0, 0, -10).
RigidBodyTransformT<float> cCamera::viewTransform() const { return mPose.inverse(); }

void cCamera::setPosition(const Vector3<float>& position) {
    // Written so that a component that is not a number counts as a move.
    const Vector3<float>& current = mPose.getTranslation();
    if (std::abs(current.x - position.x) <= positionTolerance && std::abs(current.y - position.y) <= positionTolerance &&
        std::abs(current.z - position.z) <= positionTolerance)
        return;
    // Stored before the signals fire, so listeners that ask for the position get the new one.
    mPose.setTranslation(position);
    changed.fire(this);
    positionChanged.fire(this);
}

void cCamera::setOrientation(const Quaternion& orientation) {
    if (Quaternion::isEquivalent(mPose.getRotation(), orientation)) return;
    mPose.setRotation(orientation);
    changed.fire(this);
    orientationChanged.fire(this);
}

Vector3<float> cCamera::viewDirection() const { return mPose.getRotation().rotate({0.0f, 0.0f, -1.0f}); }

Vector3<float> cCamera::upVector() const { return mPose.getRotation().rotate({0.0f, 1.0f, 0.0f}); }

// An unrotated camera at (0, 0, 10) with a focal distance of 10 has its focal point at the world
// origin.
Vector3<float> cCamera::focalPoint() const { return position() + focalDistance * viewDirection(); }

// The camera's +Z points backwards, so the z part of a camera-space move is exactly what the focal
// distance gains: 2.5 forward is z = -2.5 and turns 10 into 7.5. Sideways moves leave it
// unchanged. Any `space` other than `WorldSpace` is taken as camera space.
void cCamera::translate(const Vector3<float>& delta, int space) {
    if (space == WorldSpace) {
        // A world-space move has to be turned into camera space to find its backward part. This is
        // a copy because `invert` works in place and must not touch the pose.
        Quaternion inverse = mPose.getRotation();
        inverse.invert();
        focalDistance += inverse.rotate(delta).z;
        setPosition(position() + delta);
    } else {
        focalDistance += delta.z;
        setPosition(position() + mPose.getRotation().rotate(delta));
    }
}

// Turns the camera on the spot, in its own axes, so no position signal is fired.
void cCamera::rotate(const Quaternion& q) {
    if (Quaternion::isEquivalent(q, zemMath::IdentityRotation)) return;
    mPose.rotate(q, RigidBodyTransformT<float>::LocalSpace);
    changed.fire(this);
    orientationChanged.fire(this);
}

// Unless the turn is an identity, the position signal fires even if the point is the camera's own
// position. The focal distance needs no update when turning about the focal point, as the distance
// to it is preserved.
void cCamera::rotateAbout(const Quaternion& q, const Vector3<float>& point) {
    if (Quaternion::isEquivalent(q, zemMath::IdentityRotation)) return;
    mPose.rotateAbout(point, q, RigidBodyTransformT<float>::LocalSpace);
    changed.fire(this);
    orientationChanged.fire(this);
    positionChanged.fire(this);
}

void cCamera::lookAt(const Vector3<float>& target, const Vector3<float>& up, const Vector3<float>& fallbackUp) {
    // Points from the target to the camera, because the camera looks along -Z and its +Z must
    // therefore face away from the target.
    const Vector3<float> backwards = position() - target;
    // Updated even when the orientation already fits, in which case no signal announces it.
    focalDistance = zemMath::length(backwards);
    setOrientation(zemMath::lookRotation(backwards.normalized(), up, fallbackUp));
}

// Returns the previous value and fires no signal. The floor depends on the far distance at the
// time of the call: with 100, a request for 0.05 becomes 0.1. `setFarDistance` does not reapply
// it, so set the far distance first.
float cCamera::setNearDistance(float distance) {
    const float previous = mNearDistance;
    if (projectionType == ProjectionType::Perspective) {
        // A near plane closer than this spends the depth buffer's precision
        // on the first thousandth of the view.
        const float least = mFarDistance * 0.001f;
        if (distance < least) distance = least;
    }
    mNearDistance = distance;
    return previous;
}

float cCamera::setFarDistance(float distance) {
    const float previous = mFarDistance;
    if (projectionType == ProjectionType::Perspective && distance <= 0.001f) distance = 0.001f;
    mFarDistance = distance;
    return previous;
}

void cCamera::setPerspectiveViewAngle(float angle) {
    if (angle == mPerspectiveViewAngle) return;
    mPerspectiveViewAngle = angle;
    // The angle has no effect on an orthographic image, so no signal is needed there, but the
    // value is kept for a later switch to perspective.
    if (projectionType == ProjectionType::Perspective) changed.fire(this);
}

void cCamera::setViewResizePolicy(ViewResizePolicy policy) {
    if (policy == mViewResizePolicy) return;
    mViewResizePolicy = policy;
    changed.fire(this);
}

// Decides which side of the viewport the view angle or orthographic size applies to; the other
// side follows from the aspect ratio. Under `ShortestDimension` a square viewport counts as
// width-fixed, since the comparison is strict.
bool cCamera::isHeightFixed(const Dimension2<int>& viewport) const {
    return mViewResizePolicy == ViewResizePolicy::Height ||
           (mViewResizePolicy == ViewResizePolicy::ShortestDimension && viewport.height < viewport.width);
}

// The fixed side is 1 and the other is relative to it: a height-fixed 65 x 49 viewport gives about
// (1.33, 1).
Vector2<float> cCamera::aspectScale(const Dimension2<int>& viewport) const {
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    if (isHeightFixed(viewport)) return {w / h, 1.0f};
    return {1.0f, h / w};
}

// Size of the visible area in world units, for perspective at the focal distance. An angle of 90
// degrees and a focal distance of 10 give 20 for the fixed side, so a height-fixed 65 x 49
// viewport shows about 26.5 x 20.
Vector2<float> cCamera::viewSize(const Dimension2<int>& viewport) const {
    const float s = projectionType == ProjectionType::Orthographic
                        ? orthographicViewSize
                        : 2.0f * std::tan(mPerspectiveViewAngle / 2.0f) * focalDistance;
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    if (isHeightFixed(viewport)) return {s * w / h, s};
    return {s, s * h / w};
}

Matrix4 cCamera::projectionMatrix(const Dimension2<int>& viewport) const {
    const bool orthographic = projectionType == ProjectionType::Orthographic;
    // Scale that takes the edge of the fixed side to 1. The other axis is scaled by the aspect
    // ratio below, so a unit covers equally many pixels both ways and circles stay round.
    const float e = orthographic ? 2.0f / orthographicViewSize : 1.0f / std::tan(mPerspectiveViewAngle / 2.0f);
    const float w = static_cast<float>(viewport.width);
    const float h = static_cast<float>(viewport.height);
    Matrix4 p;
    if (isHeightFixed(viewport)) {
        p(1, 1) = e;
        p(0, 0) = e * h / w;
    } else {
        p(0, 0) = e;
        p(1, 1) = e * w / h;
    }
    const float n = mNearDistance;
    const float f = mFarDistance;
    if (orthographic) {
        p(2, 2) = -1.0f / (f - n);
        p(2, 3) = -n / (f - n);
    } else {
        p(2, 2) = -f / (f - n);
        p(2, 3) = -f * n / (f - n);
        // Makes w equal to -z, the distance in front of the camera, so the division by w shrinks
        // distant things.
        p(3, 2) = -1.0f;
        p(3, 3) = 0.0f;
    }
    // Mirroring happens in the projection, not in the pose, so pixels passed to `unproject` and
    // `pixelRay` are mirrored consistently with the image. Flipping a single axis also reverses
    // the winding of triangles on screen.
    if (mirrorMode == MirrorMode::MirrorX || mirrorMode == MirrorMode::MirrorXY) p(0, 0) = -p(0, 0);
    if (mirrorMode == MirrorMode::MirrorY || mirrorMode == MirrorMode::MirrorXY) p(1, 1) = -p(1, 1);
    return p;
}

// Expects a point in camera space, so world points go through `viewTransform` first. Y is flipped
// because pixel rows count downwards: a point on the view axis lands at (32.5, 24.5) in a 65 x 49
// viewport.
Vector3<float> cCamera::project(const Vector3<float>& point, const Dimension2<int>& viewport) const {
    const Vector3<float> ndc = projectionMatrix(viewport).transformPoint(point);
    return {(ndc.x + 1.0f) / 2.0f * static_cast<float>(viewport.width),
            (1.0f - ndc.y) / 2.0f * static_cast<float>(viewport.height), (ndc.z + 1.0f) / 2.0f};
}

// Undoes `project` for the same viewport and camera settings; the result is in camera space, not
// world space.
Vector3<float> cCamera::unproject(float x, float y, float depth, const Dimension2<int>& viewport) const {
    Matrix4 inverse = projectionMatrix(viewport);
    inverse.invert();
    return inverse.transformPoint({2.0f * x / static_cast<float>(viewport.width) - 1.0f,
                                   1.0f - 2.0f * y / static_cast<float>(viewport.height), 2.0f * depth - 1.0f});
}

// Returns a vector that is not normalized, so a fraction of it reaches that fraction of the way
// from `origin` to the far plane. In a 64 x 48 viewport pixel (32, 24) maps to (0, 0), the view
// axis. Any `space` other than `WorldSpace` leaves both results in camera space.
Vector3<float> cCamera::pixelRay(int x, int y, const Dimension2<int>& viewport, Vector3<float>& origin,
                                 int space) const {
    // The pixel's own coordinates, as `project` gives them back: hit tests
    // and the pixel camera compare positions in those units.
    const float ndcX = 2.0f * static_cast<float>(x) / static_cast<float>(viewport.width) - 1.0f;
    const float ndcY = 1.0f - 2.0f * static_cast<float>(y) / static_cast<float>(viewport.height);
    Matrix4 inverse = projectionMatrix(viewport);
    inverse.invert();
    Vector3<float> start = inverse.transformPoint({ndcX, ndcY, -1.0f});
    Vector3<float> end = inverse.transformPoint({ndcX, ndcY, 1.0f});
    if (space == WorldSpace) {
        // Both ends are transformed as points; the pose's translation cancels in the subtraction
        // below, which leaves a pure direction.
        start = mPose.transformPoint(start);
        end = mPose.transformPoint(end);
    }
    origin = start;
    return end - start;
}

cString cCamera::describe(const char* indent, const cString& lineEnd) const {
    // Points into `lineEnd`, which outlives its use here.
    const char* end = lineEnd.utf8();
    const Vector3<float> p = position();
    cString text = cString::format("%s  projectionType:  %s%s", indent, projectionName(projectionType), end);
    text += cString::format("%s  viewResizePolicy:  %s%s", indent, policyName(mViewResizePolicy), end);
    text += cString::format("%s  position:  %s%s", indent, detail::vectorText(p).utf8(), end);
    text += cString::format("%s  orientation:  %s%s", indent, detail::quaternionText(orientation()).utf8(), end);
    text += cString::format("%s  viewResizePolicy:  %d%s", indent, static_cast<int>(mViewResizePolicy), end);
    text += cString::format("%s  near/far:  %f / %f%s", indent, mNearDistance, mFarDistance, end);
    text += cString::format("%s  perspectiveViewAngle:  %f%s", indent, mPerspectiveViewAngle, end);
    // The last entry carries no line end, so the caller decides what follows.
    text += cString::format("%s  orthographicViewSize:  %f", indent, orthographicViewSize);
    return text;
}

NodeProperties cCamera::properties(bool detailed) const {
    // The base node's entries come first, and the camera's are appended behind them.
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("projectionType", projectionName(projectionType));
    list.emplace_back("viewResizePolicy", policyName(mViewResizePolicy));
    list.emplace_back("position", detail::vectorText(position()));
    list.emplace_back("orientation", detail::quaternionText(orientation()));
    list.emplace_back("near", cString(mNearDistance));
    list.emplace_back("far", cString(mFarDistance));
    list.emplace_back("perspectiveViewAngle", cString(mPerspectiveViewAngle));
    list.emplace_back("orthographicViewSize", cString(orthographicViewSize));
    return list;
}

}  // namespace zemGraphics
