#pragma once

#include "core/math/Dimension2.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/math/cBoundingBox.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace zemImaging {

// The abstract volume: a box of width x height x depth voxels of a few bytes
// each, placed in the world by its voxel size (millimetres), an origin offset
// (the first voxel's coordinates in a larger grid) and two rigid transforms.
// Subclasses hold the voxels; this class owns the geometry and turns planes
// through the volume into rows of image pixels.
//
// Absolute voxel coordinates include the origin offset, relative ones count
// from the first voxel. A voxel's value sits at its integer coordinate.
//
// Geometry is set once by the reader or owner; afterwards any number of
// worker threads may read voxels and sample slices at once (each subclass
// keeps its reads free of shared mutable state or guards it). The image
// transform may still be moved by the dataset on its own thread.
class c3DImage {
public:
    using Vector3f = zemMath::Vector3<float>;
    using Transform = zemMath::RigidBodyTransformT<float>;
    // The cancel byte that another thread sets to stop a sampler before its
    // next row; atomic so that the unguarded read is well defined.
    using CancelFlag = std::atomic<std::uint8_t>;

    enum Interpolation : int { Nearest = 0, Trilinear = 1, Majority = 2 };

    // Size 0, offset 0, voxel size 1, the default axes.
    c3DImage();
    c3DImage(const zemMath::Vector3<std::uint32_t>& size, const zemMath::Vector3<std::int32_t>& originOffset,
             const Vector3f& voxelSize);
    // Copies the geometry and throwsOutside, not the transforms' listeners;
    // the copy's fileVersion is 3.
    c3DImage(const c3DImage& other);
    c3DImage& operator=(const c3DImage&) = delete;
    virtual ~c3DImage();

    // A new volume of the same class, geometry and voxels, owned by the caller.
    virtual std::unique_ptr<c3DImage> clone() const;
    virtual std::uint32_t getWidth() const { return width; }
    virtual std::uint32_t getHeight() const { return height; }
    virtual std::uint32_t getDepth() const { return depth; }
    virtual unsigned getBytesPerVoxel() const = 0;
    // Copies the voxel's bytes (getBytesPerVoxel of them) to out; false, out
    // untouched, outside the volume (or the exception of checkVoxel).
    // Negative coordinates arrive as large unsigned values and are outside.
    virtual bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const = 0;
    virtual bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const = 0;
    // Region operations run z outermost, then y, then x; a voxel outside
    // leaves its bytes of the buffer as they were.
    virtual void getRegion(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                           std::uint32_t d, std::uint8_t* out) const;
    // Source voxel (i, j, k) becomes this volume's voxel (x + i, y + j, z + k).
    virtual void copyRegionFrom(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w,
                                std::uint32_t h, std::uint32_t d, const c3DImage& source);
    // This volume's voxel (x + i, y + j, z + k) becomes the target's (i, j, k).
    virtual void copyRegionTo(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w,
                              std::uint32_t h, std::uint32_t d, c3DImage& target) const;
    virtual void setVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in);
    virtual void setVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in);
    virtual void setRegion(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t w, std::uint32_t h,
                           std::uint32_t d, const std::uint8_t* in);
    // The value that stands for no data, getBytesPerVoxel bytes.
    virtual void getOutsideValue(std::uint8_t* out) const = 0;

    // Fills rows firstRow .. firstRow + rowCount - 1 of an image of
    // outputWidth pixels of pixelBytes bytes. origin is the absolute voxel
    // position of the first pixel of firstRow; uStep and vStep move one
    // pixel along a row and one row down. Each row is clipped to the pixels
    // that can reach the volume; pixels outside that span are never written,
    // so the caller clears the image first. A set cancel byte stops before
    // the next row (a class that walks planes in tiles of rows: before the
    // next band of them). Runs on worker threads, each on its own rows.
    virtual void sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin,
                             const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                             unsigned firstRow, unsigned rowCount, int interpolation,
                             const CancelFlag* cancel) const;
    // sampleSlice of a plane of size pixels centred on centre.
    virtual void sampleSliceAroundCenter(std::uint8_t* output, unsigned pixelBytes, const Vector3f& centre,
                                         const Vector3f& uStep, const Vector3f& vStep,
                                         const zemMath::Dimension2<unsigned>& size, unsigned firstRow,
                                         unsigned rowCount, int interpolation, const CancelFlag* cancel) const;
    // copyAxisSlice of a size-pixel plane centred on the relative voxel centre.
    virtual void copyAxisSliceAroundCenter(std::uint8_t* output, unsigned pixelBytes,
                                           const zemMath::Dimension2<unsigned>& size,
                                           const std::array<std::uint8_t, 2>& axes,
                                           const std::array<std::int8_t, 2>& steps,
                                           const std::array<std::int32_t, 3>& centreVoxel) const;
    // Copies voxels along two voxel axes (0 x, 1 y, 2 z) for columns and rows,
    // stepping by steps, from the relative voxel startVoxel at the first
    // pixel of firstRow; no resampling. Throws when a pixel is narrower than
    // a voxel.
    virtual void copyAxisSlice(std::uint8_t* output, unsigned pixelBytes, const zemMath::Dimension2<unsigned>& size,
                               const std::array<std::uint8_t, 2>& axes, const std::array<std::int8_t, 2>& steps,
                               unsigned firstRow, unsigned rowCount,
                               const std::array<std::int32_t, 3>& startVoxel) const;
    // Relative coordinates inside the volume (unsigned comparisons).
    virtual bool containsVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z) const;
    // As containsVoxel; outside with throwsOutside set it throws instead.
    virtual bool checkVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z) const;

    // Sets both transforms from the directions of the volume's axes: the
    // orientation turns voxel millimetres by them and moves the box into
    // the positive octant, the image transform maps voxel millimetres to
    // the world.
    void setAxes(const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f& zAxis);
    // Axes (1, 0, 0), (0, -1, 0), (0, 0, -1): the image transform is the identity.
    void setDefaultAxes();
    // A copy of the image transform without its listeners.
    Transform getTransform() const;
    // The image transform itself, for the owner that moves the volume.
    Transform& getImageTransform() { return imageTransform; }
    const Transform& getOrientationTransform() const { return orientationTransform; }
    Vector3f getCenter() const;
    // The box of the two extreme corners only: exact for turns by multiples
    // of 90 degrees.
    zemMath::cBoundingBox<float> getBounds() const;
    // World point to absolute voxel coordinates, and back.
    Vector3f worldToVoxel(const Vector3f& world) const;
    Vector3f voxelToWorld(const Vector3f& voxel) const;
    const Vector3f& getVoxelSize() const { return voxelSize; }
    const zemMath::Vector3<std::int32_t>& getOriginOffset() const { return originOffset; }
    // For a reader that learns the offset from where setAxes put the grid
    // (setAxes does not look at it).
    void setOriginOffset(const zemMath::Vector3<std::int32_t>& offset) { originOffset = offset; }
    std::uint8_t getFileVersion() const { return fileVersion; }
    void setFileVersion(std::uint8_t version) { fileVersion = version; }
    bool getThrowsOutside() const { return throwsOutside; }
    void setThrowsOutside(bool throws) { throwsOutside = throws; }

protected:
    // Sets size, offset and voxel size, for readers that learn them after
    // construction; the caller calls setAxes afterwards.
    void setGeometry(const zemMath::Vector3<std::uint32_t>& size, const zemMath::Vector3<std::int32_t>& offset,
                     const Vector3f& voxelSize);
    // copyAxisSlice's argument checks: throws for a pixel narrower than a
    // voxel and for axes other than 0, 1 and 2.
    void checkAxisCopy(unsigned pixelBytes, const std::array<std::uint8_t, 2>& axes) const;
    // The outside test of the voxel accessors: false, or the exception of
    // checkVoxel when throwsOutside is set.
    bool outsideResult() const;

    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t depth = 0;
    zemMath::Vector3<std::int32_t> originOffset;
    Vector3f voxelSize{1.0f, 1.0f, 1.0f};
    Transform orientationTransform;
    Transform imageTransform;
    std::uint8_t fileVersion = 3;
    bool throwsOutside = false;
};

}  // namespace zemImaging
