#include "volume/cMultiResolutionVolume.h"
#include "volume/cUncompressedVolume.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace zemImaging;

namespace {

using Vector3f = zemMath::Vector3<float>;

// A colour level of `edge` voxels per side whose every voxel holds `grey`.
std::shared_ptr<cUncompressedVolume> level(std::uint32_t edge, Vector3f voxelSize, std::uint8_t grey) {
    auto volume = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Colour24,
                                                        zemMath::Vector3<std::uint32_t>{edge, edge, edge},
                                                        zemMath::Vector3<std::int32_t>{}, voxelSize);
    std::fill(volume->getVoxels(), volume->getVoxels() + volume->getVoxelByteCount(), grey);
    return volume;
}

struct sLevelCase {
    float footprint;  // millimetres per pixel
    float expectedResolution;
};

}  // namespace

// Levels of 1, 2 and 4 mm: the coarsest level whose voxel the pixel covers
// to at least 0.75 serves (3 / 4 = 0.75; 1.4 / 2 = 0.7).
TEST(cMultiResolutionVolumeTest, ChoosesTheCoarsestLevelFineEnoughForThePixel) {
    cMultiResolutionVolume volume(level(16, {1, 1, 1}, 10));
    volume.addVolume(level(4, {4, 4, 4}, 40));
    volume.addVolume(level(8, {2, 2, 2}, 20));
    ASSERT_EQ(volume.getLevels().size(), 3u);
    EXPECT_EQ(volume.getLevels()[1].resolution, 2.0f);

    const sLevelCase cases[] = {{3.0f, 4}, {2.9f, 2}, {1.4f, 1}, {1.5f, 2}, {8.0f, 4}, {0.2f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.footprint << " mm");
        // Steps in the first level's voxels: the footprint is the larger
        // component of each step times the voxel size, the smaller of u and v.
        const Vector3f u(c.footprint, 0, 0);
        const Vector3f v(0, c.footprint * 1.5f, 0.1f);
        EXPECT_EQ(volume.getLevels()[volume.chooseLevel(u, v)].resolution, c.expectedResolution);
    }

    // The chosen level samples with origin and steps scaled into its voxels:
    // the 4 mm level at voxel (1, 1, 1) is where the first level's (4, 4, 4) is.
    std::uint8_t pixel[4] = {};
    volume.sampleSlice(pixel, 4, {4, 4, 4}, {3, 0, 0}, {0, 3, 0}, 1, 0, 1, c3DImage::Nearest, nullptr);
    EXPECT_EQ(pixel[0], 40);
    volume.sampleSlice(pixel, 4, {4, 4, 4}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, c3DImage::Nearest, nullptr);
    EXPECT_EQ(pixel[0], 10);
}

TEST(cMultiResolutionVolumeTest, RefusesASecondLevelOfTheSameResolution) {
    cMultiResolutionVolume volume(level(2, {2, 2, 2}, 1));
    try {
        volume.addVolume(level(2, {2, 3, 2}, 2));
        FAIL() << "a level of resolution 2 was added twice";
    } catch (const zemCore::cExceptionBase& error) {
        EXPECT_EQ(std::string(error.message.utf8()), "A volume with the same resolution already added.");
    }
}

TEST(cMultiResolutionVolumeTest, TakesTheFirstLevelsGeometryAndForwardsReads) {
    auto first = std::make_shared<cUncompressedVolume>(cUncompressedVolume::Signed16,
                                                       zemMath::Vector3<std::uint32_t>{3, 4, 5},
                                                       zemMath::Vector3<std::int32_t>{1, 2, 3}, Vector3f{0.5f, 0.5f, 0.5f});
    const std::int16_t value = 321;
    first->setVoxel(1, 2, 3, reinterpret_cast<const std::uint8_t*>(&value));
    cMultiResolutionVolume volume(first);
    EXPECT_EQ(volume.getWidth(), 3u);
    EXPECT_EQ(volume.getDepth(), 5u);
    EXPECT_EQ(volume.getOriginOffset().z, 3);
    EXPECT_EQ(volume.getBytesPerVoxel(), 2u);
    EXPECT_TRUE(volume.getTransform().isEqual(first->getTransform(), 1e-5f));
    std::int16_t read = 0;
    ASSERT_TRUE(volume.getVoxel(1, 2, 3, reinterpret_cast<std::uint8_t*>(&read)));
    EXPECT_EQ(read, value);
    ASSERT_TRUE(volume.getVoxelRel(0, 0, 0, reinterpret_cast<std::uint8_t*>(&read)));
    EXPECT_EQ(read, value);
}
