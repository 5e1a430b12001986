#pragma once

#include "core/math/Dimension2.h"
#include "core/EventBase.h"
#include "core/ManipulationEventArg.h"
#include "core/math/Point2.h"
#include "core/math/Quaternion.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace zemGraphics {

class cCamera;

// Which components of a drag turn the camera: both, or only the horizontal
// or only the vertical one (the other is taken as 0).
enum class ManipulatorRotationMode : std::int32_t {
    Free = 0,
    Horizontal = 1,
    Vertical = 2,
};

// The six anatomical views; each is a turn of the base orientation, which is
// the Anterior view.
enum class StandardView : std::int32_t {
    LeftLateral = 0,
    RightLateral = 1,
    Anterior = 2,
    Posterior = 3,
    Superior = 4,
    Inferior = 5,
};

// What a drag does: move the camera parallel to its image plane, or orbit
// it about the pivot point. Any other value does nothing.
enum class DragMode : std::int32_t {
    Pan = 0,
    Rotate = 1,
};

// The unit vector of v; a zero vector stays zero.
zemMath::Vector2<float> normalized(const zemMath::Vector2<float>& v);

// Turns drags, wheel steps and touch manipulations into motions of one
// camera: a virtual trackball that orbits the pivot point, a pan parallel to
// the image plane, a dolly along the ray under the pointer that stops short
// of the near plane and of the far plane, and a twist about the line of sight
// under the fingers; besides these, the six standard views and turns by a
// fraction of a full turn. Every motion goes through the camera's own
// operations, so the camera's events tell the views to redraw.
//
// The 3D graphics view inherits it and feeds it the recogniser's records with
// its own size; the product's scene views wrap the three handlers. It keeps
// no gesture state: each call works from its record and the camera's current
// pose. The view owns it and sets the camera before input arrives. UI thread
// only.
class cSceneManipulator3D {
public:
    cSceneManipulator3D() = default;
    cSceneManipulator3D(const cSceneManipulator3D&) = delete;
    cSceneManipulator3D& operator=(const cSceneManipulator3D&) = delete;
    virtual ~cSceneManipulator3D();

    std::shared_ptr<cCamera> camera() const { return mCamera; }
    // Nothing else changes and nothing fires.
    void setCamera(std::shared_ptr<cCamera> camera) { mCamera = std::move(camera); }

    // World coordinates.
    zemMath::Vector3<float> pivotPoint() const { return mPivotPoint; }
    // Fires pivotPointChanged (new, old) even when the point stays. With
    // adjustFocalDistance the camera's focal distance becomes the distance
    // to the point, without a camera event.
    virtual void setPivotPoint(const zemMath::Vector3<float>& point, bool adjustFocalDistance);

    // The camera orientation of the Anterior view; the camera does not move.
    void setBaseOrientation(const zemMath::Quaternion& orientation) { mBaseOrientation = orientation; }
    void setRotationMode(ManipulatorRotationMode mode) { mRotationMode = mode; }
    ManipulatorRotationMode getRotationMode() const { return mRotationMode; }

    // Turns the camera about the pivot point into the view, keeping its
    // distance to the pivot and the pivot's place on the screen; then fires
    // viewRotated.
    void setStandardView(StandardView view);
    // Turns the camera about the pivot point by turns full turns about an
    // axis in camera axes (a zero axis turns nothing); then fires
    // viewRotated. The arrow keys turn by 1/72 (5 degrees).
    void rotateAboutAxis(const zemMath::Vector3<float>& axis, float turns);

    // The rotation of a drag by delta pixels ending at position on a view of
    // the size: a virtual trackball of radius 0.7 (in units of half the
    // view's shorter side) whose rim turns into a hyperbolic sheet. The angle
    // is at most 180 degrees. Constrained, the axis lies in the image plane,
    // perpendicular to the drag. A zero delta gives the identity.
    static zemMath::Quaternion trackballRotation(zemMath::Point2<short> position, zemMath::Point2<short> delta,
                                                 const zemMath::Dimension2<int>& size, bool constrained);

    // Pans or orbits by delta pixels. A rotating drag without a mouse button
    // (a drag of the fingers), or in a rotation mode other than Free, turns
    // about an axis in the image plane; a rotating drag of less than a pixel
    // on both axes turns nothing.
    virtual void drag(const zemUI::ManipulationEventArg& event, zemMath::Vector2<float> delta, DragMode mode,
                      const zemMath::Dimension2<int>& size, zemUI::MouseButton button);
    // drag with the record's step translation and button.
    virtual void handleDrag(const zemUI::ManipulationEventArg& event, DragMode mode,
                            const zemMath::Dimension2<int>& size);
    // A touch step: twist (radians) about the line of sight through the
    // record's position, then pinch (scale, 1 is none) along it, then pan by
    // translation pixels when it exceeds a pixel on either axis.
    virtual void manipulate(const zemUI::ManipulationEventArg& event, float rotation,
                            zemMath::Vector2<float> translation, float scale, const zemMath::Dimension2<int>& size);
    // manipulate with the record's step rotation, translation and scale.
    virtual void handleManipulation(const zemUI::ManipulationEventArg& event, const zemMath::Dimension2<int>& size);
    // A wheel step of (0, notches): each notch forward dollies towards the
    // point under the pointer by a tenth of the focal distance (at least 2.5
    // world units), before the dolly's limits.
    virtual void handleWheel(const zemUI::ManipulationEventArg& event, const zemMath::Dimension2<int>& size);
    // Moves the camera parallel to its image plane by delta, in world units
    // at the focal distance, so that the scene follows it; the focal distance
    // stays. The size is not used.
    virtual void pan(const zemMath::Vector2<float>& delta, const zemMath::Dimension2<int>& size);
    // Moves the camera by amount along direction (world axes): a negative
    // amount at most until the focal distance would reach a tenth of the near
    // distance, a positive one at most 90 % of the way from the focal point
    // to the far plane. A zero amount does nothing.
    virtual void dolly(const zemMath::Vector3<float>& direction, float amount);

    // Fired at the end of setStandardView and rotateAboutAxis.
    zemCore::EventBase<> viewRotated;
    // The new point, then the old one.
    zemCore::EventBase<const zemMath::Vector3<float>&, const zemMath::Vector3<float>&> pivotPointChanged;

private:
    cCamera& drivenCamera() const;
    // The pivot point in the camera's axes.
    zemMath::Vector3<float> pivotInCamera() const;
    // Pans by a drag of delta pixels, one pixel's worth of world units at the
    // focal distance per pixel.
    void panByPixels(zemMath::Vector2<float> delta, const zemMath::Dimension2<int>& size);
    // From the scene back to the camera through pixel (x, y), world axes.
    zemMath::Vector3<float> towardsCameraThrough(int x, int y, const zemMath::Dimension2<int>& size) const;

    std::shared_ptr<cCamera> mCamera;
    zemMath::Vector3<float> mPivotPoint;
    ManipulatorRotationMode mRotationMode = ManipulatorRotationMode::Free;
    zemMath::Quaternion mBaseOrientation;
};

}  // namespace zemGraphics
