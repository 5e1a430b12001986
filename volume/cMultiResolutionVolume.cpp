/*
 * Keeps the levels sorted from finest to coarsest, answers voxel reads from the front one and
 * passes each slice request to a level picked by pixel size. The constructor takes the geometry
 * from the level it is given, and levels added later change only the list. chooseLevel and
 * sampleSlice both rely on the sort order that addVolume keeps.
 */
#include "volume/cMultiResolutionVolume.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include <algorithm>
#include <cmath>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// A coarser level serves while a pixel still covers this share of its voxel.
constexpr float levelFootprintShare = 0.75f;

// The largest axis component, not the vector's length; absolute values let steps run backwards.
// Voxel size 0.5 on each axis with step (-2, 1, 0) gives 1.0.
float footprintOf(const zemMath::Vector3<float>& voxelSize, const zemMath::Vector3<float>& step) {
    return std::max({std::abs(voxelSize.x * step.x), std::abs(voxelSize.y * step.y), std::abs(voxelSize.z * step.z)});
}

}  // namespace

cMultiResolutionVolume::cMultiResolutionVolume(std::shared_ptr<c3DImage> firstLevel) {
    const c3DImage& level = *firstLevel;
    addVolume(firstLevel);
    setGeometry({level.getWidth(), level.getHeight(), level.getDepth()}, level.getOriginOffset(), level.getVoxelSize());
    const zemMath::Quaternion& turn = level.getOrientationTransform().getRotation();
    setAxes(turn.rotate({1.0f, 0.0f, 0.0f}), turn.rotate({0.0f, 1.0f, 0.0f}), turn.rotate({0.0f, 0.0f, 1.0f}));
}

void cMultiResolutionVolume::addVolume(std::shared_ptr<c3DImage> level) {
    const Vector3f& size = level->getVoxelSize();
    const float resolution = std::min({size.x, size.y, size.z});
    auto position = levels.begin();
    for (; position != levels.end(); ++position) {
        // An exact float comparison, so sizes that differ only by rounding count as separate
        // levels.
        if (position->resolution == resolution)
            throw cExceptionBase(cString("A volume with the same resolution already added."));
        if (position->resolution > resolution) break;
    }
    // The position is before the first coarser level, or the end when there is none.
    levels.insert(position, sSubVolume{std::move(level), resolution});
}

const c3DImage& cMultiResolutionVolume::finest() const {
    if (levels.empty()) throw cExceptionBase(cString("Index outside of array bounds"));
    return *levels.front().volume;
}

unsigned cMultiResolutionVolume::getBytesPerVoxel() const { return finest().getBytesPerVoxel(); }

bool cMultiResolutionVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    return finest().getVoxel(x, y, z, out);
}

bool cMultiResolutionVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    return finest().getVoxelRel(x, y, z, out);
}

void cMultiResolutionVolume::getOutsideValue(std::uint8_t* out) const { finest().getOutsideValue(out); }

std::size_t cMultiResolutionVolume::chooseLevel(const Vector3f& uStep, const Vector3f& vStep) const {
    if (levels.empty()) throw cExceptionBase(cString("Index outside of array bounds"));
    // The direction with the smaller footprint decides, so neither direction is undersampled for
    // the other's sake.
    const float footprint = std::min(footprintOf(voxelSize, uStep), footprintOf(voxelSize, vStep));
    // Walks from the coarsest level down. With resolutions 0.5, 1 and 2 and a footprint of 1, 1/2
    // = 0.5 fails and 1/1 = 1 passes, giving index 1. Level 0 is taken untested, and the negated
    // comparison sends a NaN ratio there too.
    std::size_t level = levels.size() - 1;
    while (level > 0 && !(footprint / levels[level].resolution >= levelFootprintShare)) --level;
    return level;
}

void cMultiResolutionVolume::sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin,
                                         const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                         unsigned firstRow, unsigned rowCount, int interpolation,
                                         const CancelFlag* cancel) const {
    const std::size_t level = chooseLevel(uStep, vStep);
    // Converts finest-level voxels to the chosen level's: from 0.5 to 1 the scale is 0.5, so a
    // coordinate of 100 becomes 50. Width and rows stay as they are, because the output grid does
    // not change.
    const float scale = levels.front().resolution / levels[level].resolution;
    levels[level].volume->sampleSlice(output, pixelBytes, origin * scale, uStep * scale, vStep * scale, outputWidth,
                                      firstRow, rowCount, interpolation, cancel);
}

}  // namespace zemImaging

