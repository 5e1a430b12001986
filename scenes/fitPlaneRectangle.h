#pragma once

#include "core/math/Quaternion.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/TransformT.h"
#include "core/math/Vector3.h"
#include "core/math/cBoundingBox.h"

namespace zemVolumeApp {

// Where one section plane's rectangle lies: the part of the plane inside
// the colour volume, seen along the plane's normal. Sizes in world units.
struct sPlaneRectangle {
    zemMath::Vector3<float> centre;
    zemMath::Quaternion rotation;
    float width = 0.0f;
    float height = 0.0f;

    // Scale then rotate, the sides as the scale factor (width, height, 1):
    // the transform that turns the unit square of a plane's geometry into
    // this rectangle.
    zemMath::TransformT<float> toTransform() const;
};

// The colour volume as the planes are fitted into it: its world box, and
// its transform taken about its centre (translation by the centre, the
// volume transform, translation back), which places the box in the planes'
// space.
struct sPlaneFitVolume {
    zemMath::RigidBodyTransformT<float> aboutCentre;
    zemMath::cBoundingBox<float> bounds;

    sPlaneFitVolume(const zemMath::RigidBodyTransformT<float>& volumeTransform, const zemMath::Vector3<float>& centre,
                    const zemMath::cBoundingBox<float>& bounds);
};

// The rectangle of the plane that the planes' transform and the axis'
// orientation give: its normal is the orientation turned by the transform;
// its in-plane axes come from a look rotation whose up is taken from x, or
// from y for a normal close to x, so that the sagittal plane keeps an
// upright image. A plane that misses the box gets a rectangle of size 0
// about the planes' origin.
sPlaneRectangle fitPlaneRectangle(const zemMath::RigidBodyTransformT<float>& planes,
                                  const zemMath::Quaternion& orientation, const sPlaneFitVolume& volume);

// Whether a generator sampling the slice (translation, rotation, scale
// factor's x and y as its sides) is far enough from the rectangle to be
// worth a new image: its centre more than 0.5 away, its orientation turned
// more than 0.001 rad, or a side more than 5 longer or shorter. Smaller
// changes keep the image, which is expensive to make.
bool sliceNeedsRefit(const sPlaneRectangle& rectangle, const zemMath::TransformT<float>& slice);

// The angle in radians between the two rotations, from 0 to pi / 2 for the
// usual small turns; q and -q are the same rotation, with angle 0.
float rotationAngleBetween(const zemMath::Quaternion& a, const zemMath::Quaternion& b);

}  // namespace zemVolumeApp
