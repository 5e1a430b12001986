/*
 * Cuts the volume's box with a section plane and measures the cut along two in-plane axes, which
 * gives the rectangle an image of the plane has to cover. The plane is carried into the box's
 * space for the cut and the polygon's corners are carried back, so the rectangle comes out in the
 * space of the planes. sliceNeedsRefit compares such a rectangle with a slice's transform, laid
 * out as toTransform writes it.
 */
#include "scenes/fitPlaneRectangle.h"

#include "geometry/Intersections.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zemVolumeApp {

using zemMath::Quaternion;
using zemMath::RigidBodyTransformT;
using zemMath::Vector3;

zemMath::TransformT<float> sPlaneRectangle::toTransform() const {
    zemMath::TransformT<float> transform;
    transform.setOperationsOrder(zemMath::OperationsOrder::ScaleRotate);
    transform.setScaleFactor(Vector3<float>(width, height, 1.0f));
    transform.setTranslation(centre);
    transform.setRotation(rotation);
    return transform;
}

sPlaneFitVolume::sPlaneFitVolume(const RigidBodyTransformT<float>& volumeTransform, const Vector3<float>& centre,
                                 const zemMath::cBoundingBox<float>& bounds)
    : aboutCentre(RigidBodyTransformT<float>(centre, zemMath::IdentityRotation)
                      .multiply(volumeTransform)
                      .multiply(RigidBodyTransformT<float>(-centre, zemMath::IdentityRotation))),
      bounds(bounds) {}

sPlaneRectangle fitPlaneRectangle(const RigidBodyTransformT<float>& planes, const Quaternion& orientation,
                                  const sPlaneFitVolume& volume) {
    const Vector3<float> xAxis(1.0f, 0.0f, 0.0f), yAxis(0.0f, 1.0f, 0.0f), zAxis(0.0f, 0.0f, 1.0f);
    const Vector3<float>& origin = planes.getTranslation();
    const Vector3<float> normal = (planes.getRotation() * orientation).rotate(zAxis);
    // The fallback axis must stay well away from the normal, or the cross product below would
    // shrink towards zero length. A normal of (1, 0, 0) takes y and gives up = (0, 0, 1); a normal
    // of (0, 0, 1) takes x and gives up = (0, 1, 0).
    const bool nearX = std::abs(normal.x) >= 0.7f;
    const Vector3<float> fallback = nearX ? yAxis : xAxis;
    const Vector3<float> up = cross(normal, fallback).normalized();

    sPlaneRectangle rectangle;
    rectangle.rotation = zemMath::lookRotation(normal, up, fallback);
    const Vector3<float> u = rectangle.rotation.rotate(xAxis);
    const Vector3<float> v = rectangle.rotation.rotate(yAxis);

    const RigidBodyTransformT<float>& m = volume.aboutCentre;
    const RigidBodyTransformT<float> inverse = m.inverse();
    const auto polygon = ulkGeometry::intersectPlaneBox(m.getRotation().rotate(normal), m.transformPoint(origin),
                                                        volume.bounds.minimum, volume.bounds.maximum);
    constexpr float largest = std::numeric_limits<float>::max();
    // Inverted limits, so that the first corner sets all four.
    float a0 = largest, a1 = -largest, b0 = largest, b1 = -largest;
    for (std::uint64_t i = 0; i < polygon.count(); ++i) {
        const Vector3<float> offset = inverse.transformPoint(polygon.at(i)) - origin;
        const float a = dot(u, offset), b = dot(v, offset);
        a0 = std::min(a0, a);
        a1 = std::max(a1, a);
        b0 = std::min(b0, b);
        b1 = std::max(b1, b);
    }
    // Without corners the limits are still inverted, and the sides would overflow to minus
    // infinity.
    if (polygon.count() == 0) a0 = a1 = b0 = b1 = 0.0f;
    rectangle.width = a1 - a0;
    rectangle.height = b1 - b0;
    // The origin need not be the middle of the cut: extents of -10 to 30 along u give a width of
    // 40 and a centre 10 along u from the origin.
    rectangle.centre = origin + u * ((a0 + a1) / 2.0f) + v * ((b0 + b1) / 2.0f);
    return rectangle;
}

float rotationAngleBetween(const Quaternion& a, const Quaternion& b) {
    Quaternion inverseB = b;
    inverseB.invert();
    const Quaternion relative = a * inverseB;
    // For unit quaternions this is the sine of half the angle and w its cosine, so the arc tangent
    // of the quotient is half the angle.
    const float vectorLength =
        std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    return std::abs(2.0f * std::atan(vectorLength / relative.w));
}

bool sliceNeedsRefit(const sPlaneRectangle& rectangle, const zemMath::TransformT<float>& slice) {
    const Vector3<float> offset = rectangle.centre - slice.getTranslation();
    return std::sqrt(dot(offset, offset)) > 0.5f ||
           rotationAngleBetween(rectangle.rotation, slice.getRotation()) > 0.001f ||
           std::abs(rectangle.width - slice.getScaleFactor().x) > 5.0f ||
           std::abs(rectangle.height - slice.getScaleFactor().y) > 5.0f;
}

}  // namespace zemVolumeApp
