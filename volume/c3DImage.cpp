/*
 * Implements the volume's geometry and the slow but general way to its voxels, which subclasses
 * may override with faster ones. Region copies and slice sampling go voxel by voxel through the
 * virtual accessors, the slices by handing sVirtualVoxelFetch to the row loops of sliceSampling.
 * The placing in the world rests on setAxes, which derives both transforms from size and voxel
 * size and so has to run after these are known. The conversions between voxel and world then use
 * the image transform alone.
 */
#include "volume/c3DImage.h"

#include "volume/detail/SliceSampler.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;
using zemMath::Quaternion;
using zemMath::Vector3;

namespace {

// Reads through the virtual accessors: the sampler of every class that has
// no faster way to its voxels.
struct sVirtualVoxelFetch {
    // Held by reference: the fetch is a temporary built for one sampler call and must not outlive
    // the volume.
    const c3DImage& volume;
    bool read(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
        return volume.getVoxelRel(x, y, z, out);
    }
    void outside(std::uint8_t* out) const { volume.getOutsideValue(out); }
};

// 180 degrees about the x axis, as the axes' algorithm builds it.
Quaternion halfTurnAboutX() {
    // In float, cos(half) comes out near -4.4e-8 instead of 0, so results of this turn are exact
    // only up to rounding.
    const float half = std::numbers::pi_v<float> / 2.0f;
    return {std::sin(half), 0.0f, 0.0f, std::cos(half)};
}

Vector3<float> perAxis(const Vector3<float>& a, const Vector3<float>& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

}  // namespace

c3DImage::c3DImage() { setDefaultAxes(); }

c3DImage::c3DImage(const Vector3<std::uint32_t>& size, const Vector3<std::int32_t>& originOffset,
                   const Vector3f& voxelSize)
    : width(size.x), height(size.y), depth(size.z), originOffset(originOffset), voxelSize(voxelSize) {
    setDefaultAxes();
}

// The transforms are copied as they stand and not rebuilt with setAxes, so a volume that was moved
// after loading keeps its place in the copy.
c3DImage::c3DImage(const c3DImage& other)
    : width(other.width),
      height(other.height),
      depth(other.depth),
      originOffset(other.originOffset),
      voxelSize(other.voxelSize),
      throwsOutside(other.throwsOutside) {
    orientationTransform.setTranslation(other.orientationTransform.getTranslation());
    orientationTransform.setRotation(other.orientationTransform.getRotation());
    imageTransform.setTranslation(other.imageTransform.getTranslation());
    imageTransform.setRotation(other.imageTransform.getRotation());
}

c3DImage::~c3DImage() = default;

std::unique_ptr<c3DImage> c3DImage::clone() const {
    throw cExceptionBase(cString("c3DImage: Derived class does not override clone function."));
}

// A class that is only read need not override this. The base setRegion and copyRegionFrom end here
// too, so on such a class they throw at their first voxel, while an empty region passes without
// effect.
void c3DImage::setVoxel(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    throw cExceptionBase(cString("Method setVoxel() not implemented."));
}

void c3DImage::setVoxelRel(std::uint32_t, std::uint32_t, std::uint32_t, const std::uint8_t*) {
    throw cExceptionBase(cString("Method setVoxelRel() not implemented."));
}

// The buffer pointer advances whether or not getVoxel succeeds, so each voxel keeps its fixed
// place. In a region 4 wide and 3 high with 2 bytes per voxel, voxel (1, 2, 0) lands at byte (2 *
// 4 + 1) * 2 = 18. The unsigned sums may wrap: a start of -2 arrives as 4294967294 and reaches
// coordinate 0 at i = 2.
void c3DImage::getRegion(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                         std::uint32_t d, std::uint8_t* out) const {
    const unsigned bytes = getBytesPerVoxel();
    for (std::uint32_t k = 0; k < d; ++k)
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i, out += bytes) getVoxel(x + i, y + j, z + k, out);
}

void c3DImage::setRegion(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                         std::uint32_t d, const std::uint8_t* in) {
    const unsigned bytes = getBytesPerVoxel();
    for (std::uint32_t k = 0; k < d; ++k)
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i, in += bytes) setVoxel(x + i, y + j, z + k, in);
}

void c3DImage::copyRegionFrom(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                              std::uint32_t d, const c3DImage& source) {
    // Room for one voxel, so neither volume may have voxels wider than four bytes. The bytes pass
    // through unconverted, so both volumes need the same voxel format.
    std::uint8_t cell[4] = {0, 0, 0, 0};
    for (std::uint32_t k = 0; k < d; ++k)
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i) {
                source.getVoxel(i, j, k, cell);
                setVoxel(x + i, y + j, z + k, cell);
            }
}

void c3DImage::copyRegionTo(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                            std::uint32_t d, c3DImage& target) const {
    // The same four-byte limit holds here, and the target's class must implement setVoxel or the
    // first voxel throws.
    std::uint8_t cell[4] = {0, 0, 0, 0};
    for (std::uint32_t k = 0; k < d; ++k)
        for (std::uint32_t j = 0; j < h; ++j)
            for (std::uint32_t i = 0; i < w; ++i) {
                getVoxel(x + i, y + j, z + k, cell);
                target.setVoxel(i, j, k, cell);
            }
}

void c3DImage::sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin, const Vector3f& uStep,
                           const Vector3f& vStep, unsigned outputWidth, unsigned firstRow, unsigned rowCount,
                           int interpolation, const CancelFlag* cancel) const {
    const std::uint32_t size[3] = {width, height, depth};
    // The sampler counts from the first voxel, as getVoxelRel does, so the offset comes off here:
    // with an x offset of 10, an origin at 12.5 becomes 2.5. The steps are differences between
    // positions and need no shift.
    const Vector3f relative = origin - Vector3f(static_cast<float>(originOffset.x), static_cast<float>(originOffset.y),
                                                static_cast<float>(originOffset.z));
    sliceSampling::sampleRows(sVirtualVoxelFetch{*this}, size, output, pixelBytes, relative, uStep, vStep, outputWidth,
                              firstRow, rowCount, interpolation, cancel);
}

void c3DImage::sampleSliceAroundCenter(std::uint8_t* output, unsigned pixelBytes, const Vector3f& centre,
                                       const Vector3f& uStep, const Vector3f& vStep,
                                       const zemMath::Dimension2<unsigned>& size, unsigned firstRow,
                                       unsigned rowCount, int interpolation, const CancelFlag* cancel) const {
    // Half the plane back from the centre along both steps. For 4 x 2 pixels with unit steps along
    // x and y, centre (10, 10, 0) gives corner (8, 9, 0), and a call with firstRow 1 starts at (8,
    // 10, 0).
    const Vector3f corner = centre - (static_cast<float>(size.width) * uStep +
                                      static_cast<float>(size.height) * vStep) * 0.5f;
    // The origin is that of the first row filled, so any first row lands
    // where it belongs in the centred plane.
    sampleSlice(output, pixelBytes, corner + static_cast<float>(firstRow) * vStep, uStep, vStep, size.width, firstRow,
                rowCount, interpolation, cancel);
}

void c3DImage::copyAxisSliceAroundCenter(std::uint8_t* output, unsigned pixelBytes,
                                         const zemMath::Dimension2<unsigned>& size,
                                         const std::array<std::uint8_t, 2>& axes,
                                         const std::array<std::int8_t, 2>& steps,
                                         const std::array<std::int32_t, 3>& centreVoxel) const {
    // Tested here as well as in copyAxisSlice, because the axes index the start array before that
    // call is made.
    if (axes[0] > 2 || axes[1] > 2)
        throw cExceptionBase(cString::format("Slice axes %u and %u are not voxel axes.", axes[0], axes[1]));
    std::array<std::int32_t, 3> start = centreVoxel;
    const std::int64_t extents[2] = {size.width, size.height};
    for (int k = 0; k < 2; ++k) {
        // Computed in 64 bits, since an unsigned extent times a step may not fit in 32. With
        // centre 10 and 4 pixels, step 1 starts at 10 - 2 = 8 and covers 8 to 11.
        std::int64_t coordinate = start[axes[k]] - steps[k] * extents[k] / 2;
        // Going backwards, the same 4 pixels would start at 10 + 2 = 12. One less gives 11, 10, 9,
        // 8: the same voxels mirrored.
        if (steps[k] < 0) coordinate -= 1;
        start[axes[k]] = static_cast<std::int32_t>(coordinate);
    }
    copyAxisSlice(output, pixelBytes, size, axes, steps, 0, size.height, start);
}

void c3DImage::copyAxisSlice(std::uint8_t* output, unsigned pixelBytes, const zemMath::Dimension2<unsigned>& size,
                             const std::array<std::uint8_t, 2>& axes, const std::array<std::int8_t, 2>& steps,
                             unsigned firstRow, unsigned rowCount,
                             const std::array<std::int32_t, 3>& startVoxel) const {
    // Has to come first, as the row copy takes the axes as indices and writes into pixels of the
    // given width.
    checkAxisCopy(pixelBytes, axes);
    // The byte count handed on is at most 3, even for four-byte voxels, although the check above
    // still demands a pixel as wide as the whole voxel.
    sliceSampling::copyAxisRows(sVirtualVoxelFetch{*this}, output, pixelBytes, std::min(getBytesPerVoxel(), 3u),
                                size.width, axes, steps, firstRow, rowCount, startVoxel);
}

void c3DImage::checkAxisCopy(unsigned pixelBytes, const std::array<std::uint8_t, 2>& axes) const {
    // A wider pixel is accepted: 4 bytes for a 2-byte voxel passes, 1 byte throws.
    if (pixelBytes < getBytesPerVoxel()) throw cExceptionBase(cString("Target image pixel size less than voxel size."));
    if (axes[0] > 2 || axes[1] > 2)
        throw cExceptionBase(cString::format("Slice axes %u and %u are not voxel axes.", axes[0], axes[1]));
}

bool c3DImage::containsVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
    // One comparison per axis covers both ends, since -1 arrives as 4294967295. A volume with a
    // zero dimension contains no voxel.
    return x < width && y < height && z < depth;
}

bool c3DImage::checkVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
    if (containsVoxel(x, y, z)) return true;
    return outsideResult();
}

// Kept apart from checkVoxel so that an accessor that has done its own bounds test can still
// follow throwsOutside.
bool c3DImage::outsideResult() const {
    if (throwsOutside)
        throw cExceptionBase(cString::format("Specified voxel is outside the bounds of the volume (%g x %g x %g).",
                                             static_cast<double>(width), static_cast<double>(height),
                                             static_cast<double>(depth)));
    return false;
}

void c3DImage::setGeometry(const Vector3<std::uint32_t>& size, const Vector3<std::int32_t>& offset,
                           const Vector3f& voxels) {
    // The transforms still belong to the old size after this, because setAxes works its
    // translation out from width, height, depth and voxelSize.
    width = size.x;
    height = size.y;
    depth = size.z;
    originOffset = offset;
    voxelSize = voxels;
}

// Turns the box's far corner, shifts the result so that no coordinate is negative, then gives the
// image transform a further half turn about the box's middle. Take an extent of (2, 3, 4) mm with
// the default axes: the corner turns to (2, -3, -4), low is (0, -3, -4) and the translation (0, 3,
// 4), so y becomes 3 - y and z becomes 4 - z. The half turn about (1, 1.5, 2) reverses both again,
// which leaves the identity.
void c3DImage::setAxes(const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f& zAxis) {
    // The half turn stands for the default axes only: any other axes with z
    // along -z (a grid turned about z) need the rotation made of them.
    const Quaternion rotation = zAxis.z <= -1.0f && yAxis.y <= -1.0f ? halfTurnAboutX()
                                                                     : zemMath::lookRotation(zAxis, yAxis, xAxis);
    orientationTransform.setRotation(rotation);
    const Vector3f extent = perAxis(Vector3f(static_cast<float>(width), static_cast<float>(height),
                                             static_cast<float>(depth)),
                                    voxelSize);
    const Vector3f turned = rotation.rotate(extent);
    const Vector3f origin = rotation.rotate(zemMath::ZeroVector);
    const Vector3f low(std::min({origin.x, turned.x, 0.0f}), std::min({origin.y, turned.y, 0.0f}),
                       std::min({origin.z, turned.z, 0.0f}));
    orientationTransform.setTranslation(-low);
    // The turned diagonal gives the true box size only when the axes lie along the world's, in
    // either direction.
    const Vector3f box(std::abs(turned.x), std::abs(turned.y), std::abs(turned.z));
    // Starts over from the orientation, so any move made through getImageTransform before this
    // call is lost.
    imageTransform.setTranslation(orientationTransform.getTranslation());
    imageTransform.setRotation(orientationTransform.getRotation());
    // ParentSpace matters: the pivot, box * 0.5f, is a point of the already turned and shifted box
    // and not of the voxel grid.
    imageTransform.rotateAbout(box * 0.5f, halfTurnAboutX(), Transform::ParentSpace);
}

void c3DImage::setDefaultAxes() { setAxes({1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f}); }

c3DImage::Transform c3DImage::getTransform() const { return imageTransform; }

c3DImage::Vector3f c3DImage::getCenter() const {
    // Half the size plus the offset, in voxels: width 4 at offset 10 gives 12. Scaling to
    // millimetres comes before the transform, as in voxelToWorld.
    const Vector3f middle(static_cast<float>(width) * 0.5f + static_cast<float>(originOffset.x),
                          static_cast<float>(height) * 0.5f + static_cast<float>(originOffset.y),
                          static_cast<float>(depth) * 0.5f + static_cast<float>(originOffset.z));
    return imageTransform.transformPoint(perAxis(middle, voxelSize));
}

zemMath::cBoundingBox<float> c3DImage::getBounds() const {
    const float big = 3.4028235e38f;
    // Starts inside out, with the largest finite float as minimum, so the first corner replaces
    // all six values.
    zemMath::cBoundingBox<float> box({big, big, big}, {-big, -big, -big});
    const Vector3f first(static_cast<float>(originOffset.x), static_cast<float>(originOffset.y),
                         static_cast<float>(originOffset.z));
    // One past the last voxel: width 4 at offset 10 spans 10 to 14.
    const Vector3f beyond = first + Vector3f(static_cast<float>(width), static_cast<float>(height),
                                             static_cast<float>(depth));
    for (const Vector3f& corner : {first, beyond}) {
        const Vector3f p = imageTransform.transformPoint(perAxis(corner, voxelSize));
        // Both corners go through both tests, because a rotation can turn the first corner into
        // the larger one on some axis.
        box.minimum = {std::min(box.minimum.x, p.x), std::min(box.minimum.y, p.y), std::min(box.minimum.z, p.z)};
        box.maximum = {std::max(box.maximum.x, p.x), std::max(box.maximum.y, p.y), std::max(box.maximum.z, p.z)};
    }
    return box;
}

c3DImage::Vector3f c3DImage::worldToVoxel(const Vector3f& world) const {
    // A copy, as invert works in place and the transform itself must stay as it is.
    Quaternion inverse = imageTransform.getRotation();
    inverse.invert();
    // Rotating point and translation separately equals rotating their difference, which undoes the
    // transform's turn followed by shift.
    const Vector3f local = inverse.rotate(world) - inverse.rotate(imageTransform.getTranslation());
    // No component of the voxel size may be 0. The offset isn't subtracted, so the result is
    // absolute and voxelToWorld takes it back unchanged, up to rounding.
    return {local.x / voxelSize.x, local.y / voxelSize.y, local.z / voxelSize.z};
}

c3DImage::Vector3f c3DImage::voxelToWorld(const Vector3f& voxel) const {
    return imageTransform.transformPoint(perAxis(voxel, voxelSize));
}

}  // namespace zemImaging
