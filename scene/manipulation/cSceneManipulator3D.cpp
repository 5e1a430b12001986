#include "scene/manipulation/cSceneManipulator3D.h"

#include "scene/nodes/cCamera.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

using zemMath::Dimension2;
using zemMath::Point2;
using zemMath::Quaternion;
using zemMath::Vector2;
using zemMath::Vector3;
using zemUI::ManipulationEventArg;
using zemUI::MouseButton;

namespace zemGraphics {

namespace {

// The trackball's radius, in units of half the view's shorter side; inside
// d² < R²/2 the pointer lies on the sphere, outside on the hyperbolic sheet
// z = (R²/2) / d that meets it there without a crease.
constexpr float trackballRadius = 0.7f;
constexpr float radiusSquared = trackballRadius * trackballRadius;
constexpr float sheetStart = radiusSquared / 2.0f;

// Below these a touch step is taken as no twist, no pinch.
constexpr float smallestTwist = 1e-5f;
constexpr float smallestPinch = 1e-5f;
// A touch translation of at most one pixel on both axes is the fingers'
// jitter, not a pan.
constexpr float smallestTouchPan = 1.0f;

// A dolly step moves a tenth of the focal distance per notch (or pinch
// unit), but never less than a tenth of this many world units.
constexpr float leastDollyScale = 25.0f;

Vector3<float> liftOntoTrackball(float u, float v) {
    const float d2 = u * u + v * v;
    const float z = d2 < sheetStart ? std::sqrt(radiusSquared - d2) : sheetStart / std::sqrt(d2);
    return {u, v, z};
}

// Pixels as the trackball's 16-bit values; a fractional part is dropped
// toward zero, so a movement of less than a pixel is none.
constexpr short leastShort = std::numeric_limits<short>::min();
constexpr short mostShort = std::numeric_limits<short>::max();

short toShort(float value) {
    if (std::isnan(value)) return 0;
    return static_cast<short>(std::clamp<float>(value, leastShort, mostShort));
}

short toShort(int value) { return static_cast<short>(std::clamp<int>(value, leastShort, mostShort)); }

Quaternion rotationDegrees(const Vector3<float>& axis, float degrees) {
    return Quaternion::fromAxisAngle(degrees * std::numbers::pi_v<float> / 180.0f, axis);
}

Quaternion standardOrientation(const Quaternion& base, StandardView view) {
    const Vector3<float> xAxis{1.0f, 0.0f, 0.0f};
    const Vector3<float> yAxis{0.0f, 1.0f, 0.0f};
    const Vector3<float> zAxis{0.0f, 0.0f, 1.0f};
    switch (view) {
        case StandardView::LeftLateral: return base * rotationDegrees(yAxis, 90.0f);
        case StandardView::RightLateral: return base * rotationDegrees(yAxis, -90.0f);
        case StandardView::Anterior: return base;
        case StandardView::Posterior: return base * rotationDegrees(yAxis, 180.0f);
        case StandardView::Superior: return base * rotationDegrees(xAxis, -90.0f) * rotationDegrees(zAxis, 180.0f);
        case StandardView::Inferior: return base * rotationDegrees(xAxis, 90.0f);
    }
    return base;
}

}  // namespace

Vector2<float> normalized(const Vector2<float>& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length == 0.0f) return v;
    return {v.x / length, v.y / length};
}

cSceneManipulator3D::~cSceneManipulator3D() = default;

cCamera& cSceneManipulator3D::drivenCamera() const {
    assert(mCamera && "the view sets the camera before any input or command reaches the manipulator");
    return *mCamera;
}

Vector3<float> cSceneManipulator3D::pivotInCamera() const {
    return drivenCamera().transform().inverse().transformPoint(mPivotPoint);
}

void cSceneManipulator3D::setPivotPoint(const Vector3<float>& point, bool adjustFocalDistance) {
    const Vector3<float> old = mPivotPoint;
    mPivotPoint = point;
    if (adjustFocalDistance) {
        cCamera& camera = drivenCamera();
        camera.focalDistance = zemMath::length(point - camera.position());
    }
    pivotPointChanged.fire(mPivotPoint, old);
}

Quaternion cSceneManipulator3D::trackballRotation(Point2<short> position, Point2<short> delta,
                                                  const Dimension2<int>& size, bool constrained) {
    if (delta.x == 0 && delta.y == 0) return zemMath::IdentityRotation;

    const float w = static_cast<float>(size.width);
    const float h = static_cast<float>(size.height);
    const float m = std::min(w, h);
    // Pixel y grows downwards, trackball v upwards.
    const Vector2<float> current{(2.0f * position.x - w) / m, (h - 2.0f * position.y) / m};
    const Vector2<float> previous{current.x - 2.0f * delta.x / m, current.y + 2.0f * delta.y / m};
    const Vector3<float> c = liftOntoTrackball(current.x, current.y);
    const Vector3<float> p = liftOntoTrackball(previous.x, previous.y);

    Vector3<float> axis;
    if (constrained) {
        const Vector2<float> back = normalized({previous.x - current.x, previous.y - current.y});
        axis = {-back.y, back.x, 0.0f};
    } else {
        axis = zemMath::cross(c, p);
    }
    // A chord of the full diameter is half a turn.
    const float t = std::clamp(zemMath::length(p - c) / (2.0f * trackballRadius), 0.0f, 1.0f);
    return Quaternion::fromAxisAngle(2.0f * std::asin(t), axis);
}

void cSceneManipulator3D::drag(const ManipulationEventArg& event, Vector2<float> delta, DragMode mode,
                               const Dimension2<int>& size, MouseButton button) {
    if (delta.x * delta.x + delta.y * delta.y == 0.0f) return;
    switch (mode) {
        case DragMode::Pan: panByPixels(delta, size); break;
        case DragMode::Rotate: {
            if (mRotationMode == ManipulatorRotationMode::Horizontal) delta.y = 0.0f;
            if (mRotationMode == ManipulatorRotationMode::Vertical) delta.x = 0.0f;
            const bool constrained = button == MouseButton::None || mRotationMode != ManipulatorRotationMode::Free;
            const Quaternion q =
                trackballRotation({toShort(event.location.x), toShort(event.location.y)},
                                  {toShort(delta.x), toShort(delta.y)}, size, constrained);
            // rotateAbout passes identities by, with their events.
            drivenCamera().rotateAbout(q, pivotInCamera());
            break;
        }
    }
}

void cSceneManipulator3D::handleDrag(const ManipulationEventArg& event, DragMode mode, const Dimension2<int>& size) {
    drag(event, event.deltaTranslation, mode, size, event.button);
}

void cSceneManipulator3D::manipulate(const ManipulationEventArg& event, float rotation, Vector2<float> translation,
                                     float scale, const Dimension2<int>& size) {
    cCamera& camera = drivenCamera();
    const Vector3<float> direction = towardsCameraThrough(event.location.x, event.location.y, size);

    if (std::abs(rotation) > smallestTwist) {
        Quaternion toCamera = camera.orientation();
        toCamera.invert();
        camera.rotate(Quaternion::fromAxisAngle(rotation, toCamera.rotate(direction)));
    }

    const float pinch = scale - 1.0f;
    if (std::abs(pinch) > smallestPinch) dolly(direction, -std::max(leastDollyScale, camera.focalDistance) * pinch);

    if (std::abs(translation.x) > smallestTouchPan || std::abs(translation.y) > smallestTouchPan)
        panByPixels(translation, size);
}

void cSceneManipulator3D::handleManipulation(const ManipulationEventArg& event, const Dimension2<int>& size) {
    manipulate(event, event.deltaRotateAngle, event.deltaTranslation, event.deltaScale, size);
}

void cSceneManipulator3D::handleWheel(const ManipulationEventArg& event, const Dimension2<int>& size) {
    const float notches = event.deltaTranslation.y;
    if (notches == 0.0f) return;
    cCamera& camera = drivenCamera();

    Vector3<float> direction;
    if (camera.projectionType == ProjectionType::Perspective) {
        direction = towardsCameraThrough(event.location.x, event.location.y, size);
    } else {
        // The depth at which the near plane projects: depth 0 unprojects to
        // a point behind an orthographic camera, which would turn the
        // wheel's direction around.
        const float nearDepth = camera.project({0.0f, 0.0f, -camera.nearDistance()}, size).z;
        const Vector3<float> onNearPlane = camera.transform().transformPoint(camera.unproject(
            static_cast<float>(event.location.x), static_cast<float>(event.location.y), nearDepth, size));
        direction = (camera.position() - onNearPlane).normalized();
        if (camera.viewSize(size).y < 0.0f) direction = -direction;
    }
    dolly(direction, -(notches / 10.0f) * std::max(leastDollyScale, camera.focalDistance));
}

void cSceneManipulator3D::pan(const Vector2<float>& delta, const Dimension2<int>& size) {
    cCamera& camera = drivenCamera();
    camera.setPosition(camera.position() + camera.orientation().rotate({-delta.x, -delta.y, 0.0f}));
}

void cSceneManipulator3D::dolly(const Vector3<float>& direction, float amount) {
    // A zero amount would make the limit test below divide by zero and take
    // the limit itself as the step: a jump where no motion was asked for.
    if (amount == 0.0f) return;
    cCamera& camera = drivenCamera();
    const float limit = amount > 0.0f ? (camera.farDistance() - camera.focalDistance) * 0.9f
                                      : camera.nearDistance() * 0.1f - camera.focalDistance;
    if (limit / amount < 1.0f) amount = limit;
    camera.translate(amount * direction, cCamera::WorldSpace);
}

void cSceneManipulator3D::setStandardView(StandardView view) {
    cCamera& camera = drivenCamera();
    Quaternion turn = camera.orientation();
    turn.invert();
    camera.rotateAbout(turn * standardOrientation(mBaseOrientation, view), pivotInCamera());
    viewRotated.fire();
}

void cSceneManipulator3D::rotateAboutAxis(const Vector3<float>& axis, float turns) {
    const float angle = turns * 2.0f * std::numbers::pi_v<float>;
    drivenCamera().rotateAbout(Quaternion::fromAxisAngle(angle, axis), pivotInCamera());
    viewRotated.fire();
}

void cSceneManipulator3D::panByPixels(Vector2<float> delta, const Dimension2<int>& size) {
    const float worldPerPixel = drivenCamera().viewSize(size).y / static_cast<float>(size.height);
    pan({delta.x * worldPerPixel, -delta.y * worldPerPixel}, size);
}

Vector3<float> cSceneManipulator3D::towardsCameraThrough(int x, int y, const Dimension2<int>& size) const {
    Vector3<float> origin;
    return -drivenCamera().pixelRay(x, y, size, origin, cCamera::WorldSpace).normalized();
}

}  // namespace zemGraphics
