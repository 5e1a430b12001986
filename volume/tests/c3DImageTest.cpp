/*
 * Checks a voxel volume in four areas: its placement in the world, its bounds checks, the copying
 * of boxes between volumes, and the cutting of slices in nearest, trilinear and majority mode.
 * Small volumes get voxels whose value follows from their coordinates, so an expected pixel can be
 * worked out by hand and a swapped axis shows up. Output buffers are first filled with a marker
 * byte, which lets a test tell a pixel that was skipped from one that was written as black or as
 * the outside value. Several slice tests run the same expectations through an accessor-based
 * volume and through cUncompressedVolume, since both must give the same picture.
 */
#include "volume/c3DImage.h"
#include "volume/cUncompressedVolume.h"
#include "volume/tests/VolumeTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using namespace zemImaging;
using zemCore::cExceptionBase;
using zemImagingTest::cVectorVolume;
using zemImagingTest::Vector3f;

namespace {

// Turns a thrown cExceptionBase into its text so that a test can compare it with EXPECT_EQ. An
// exception of another type is not caught and passes through to the test framework.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const cExceptionBase& error) {
        return error.message.utf8();
    }
    // This text matches none of the expected messages, so an action that fails to throw makes the
    // comparison fail and names the reason.
    return "(nothing thrown)";
}

// Compares each axis on its own with an absolute tolerance of 1e-4. The checks are non-fatal, so
// one bad axis does not hide the others.
void expectNear(const Vector3f& actual, const Vector3f& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A colour volume whose voxel (x, y, z) holds (x + 1, y + 1, z + 1) x 10.
cVectorVolume makeCountingColourVolume(zemMath::Vector3<std::uint32_t> size) {
    cVectorVolume volume(3, size);
    for (std::uint32_t z = 0; z < size.z; ++z)
        for (std::uint32_t y = 0; y < size.y; ++y)
            for (std::uint32_t x = 0; x < size.x; ++x) {
                // The value fits a byte for sides of up to 25 voxels: index 24 gives 250, while
                // index 25 would give 260 and wrap to 4.
                const std::uint8_t cell[3] = {std::uint8_t((x + 1) * 10), std::uint8_t((y + 1) * 10),
                                              std::uint8_t((z + 1) * 10)};
                volume.setVoxelRel(x, y, z, cell);
            }
    return volume;
}

}  // namespace

TEST(c3DImageGeometryTest, DefaultAxesGiveTheIdentityAndTheBoxCentre) {
    cVectorVolume volume(2, {10, 20, 30});
    const auto transform = volume.getTransform();
    expectNear(transform.getTranslation(), {0, 0, 0});
    EXPECT_TRUE(zemMath::Quaternion::isEquivalent(transform.getRotation(), zemMath::IdentityRotation));
    expectNear(volume.getCenter(), {5, 10, 15});
    expectNear(volume.voxelToWorld({3, 4, 5}), {3, 4, 5});
}

TEST(c3DImageGeometryTest, BoundsAndConversionsFollowOffsetAndVoxelSize) {
    // The offset counts voxels, not world units. With 2 units per voxel the box begins at 10 x 2 =
    // 20 on x and ends at (10 + 10) x 2 = 40, so its centre is at 30.
    cVectorVolume volume(2, {10, 10, 10}, {10, 0, 0}, {2, 2, 2});
    const auto bounds = volume.getBounds();
    expectNear(bounds.minimum, {20, 0, 0});
    expectNear(bounds.maximum, {40, 20, 20});
    // Absolute voxel coordinates: the offset stays in.
    expectNear(volume.worldToVoxel({30, 4, 6}), {15, 2, 3});
    expectNear(volume.voxelToWorld({15, 2, 3}), {30, 4, 6});
    expectNear(volume.getCenter(), {30, 10, 10});
}

TEST(c3DImageGeometryTest, OtherAxesTurnTheBoxAndKeepItsVoxelsInPlace) {
    // A z axis along x: the box of 4 x 2 x 3 voxels of 1 mm lands turned,
    // with the same three extents, and world and voxel coordinates convert
    // both ways.
    cVectorVolume volume(2, {4, 2, 3});
    volume.setAxes({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
    const auto bounds = volume.getBounds();
    std::vector<float> extents{bounds.maximum.x - bounds.minimum.x, bounds.maximum.y - bounds.minimum.y,
                               bounds.maximum.z - bounds.minimum.z};
    // Either corner may come out larger after the turn, hence the absolute value. Rounding to
    // thousandths removes float noise so that the vectors can be compared exactly, and the sort
    // below makes the test independent of which extent lands on which world axis.
    for (float& extent : extents) extent = std::round(std::abs(extent) * 1000.0f) / 1000.0f;
    std::sort(extents.begin(), extents.end());
    EXPECT_EQ(extents, (std::vector<float>{2, 3, 4}));
    // The third position is fractional on purpose: a conversion that snapped to whole voxels would
    // pass the first two and fail here.
    for (const Vector3f voxel : {Vector3f(0, 0, 0), Vector3f(3, 1, 2), Vector3f(1.5f, 0.25f, 2)})
        expectNear(volume.worldToVoxel(volume.voxelToWorld(voxel)), voxel);
    // A z axis that does not point down takes the look rotation: the default
    // axes turned upside down still give a box of the same size.
    volume.setAxes({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    for (const Vector3f voxel : {Vector3f(0, 0, 0), Vector3f(3, 1, 2)})
        expectNear(volume.worldToVoxel(volume.voxelToWorld(voxel)), voxel);
}

TEST(c3DImageGeometryTest, CopyTakesGeometryButNotTheFileVersion) {
    cVectorVolume volume(3, {4, 5, 6}, {1, 2, 3}, {0.5f, 1, 2});
    volume.setAxes({0, 1, 0}, {1, 0, 0}, {0, 0, -1});
    volume.setFileVersion(4);
    volume.setThrowsOutside(true);
    const cVectorVolume copy(volume);
    // The source was set to 4, yet the copy reports 3. The flag for throwing outside, set right
    // beside it, does carry over.
    EXPECT_EQ(copy.getFileVersion(), 3);
    EXPECT_TRUE(copy.getThrowsOutside());
    EXPECT_TRUE(copy.getTransform().isEqual(volume.getTransform(), 1e-6f));
    expectNear(copy.getCenter(), volume.getCenter());
}

TEST(c3DImageTest, BaseOperationsNameWhatIsMissing) {
    cVectorVolume volume(2, {2, 2, 2});
    const std::uint8_t cell[2] = {1, 2};
    // The qualified call switches off virtual dispatch, so the base class body runs even where the
    // derived volume overrides the method.
    EXPECT_EQ(messageOf([&] { volume.c3DImage::clone(); }), "c3DImage: Derived class does not override clone function.");
    EXPECT_EQ(messageOf([&] { volume.c3DImage::setVoxel(0, 0, 0, cell); }), "Method setVoxel() not implemented.");
    EXPECT_EQ(messageOf([&] { volume.c3DImage::setVoxelRel(0, 0, 0, cell); }), "Method setVoxelRel() not implemented.");
}

TEST(c3DImageTest, CheckVoxelThrowsOnlyWhenAsked) {
    cVectorVolume volume(2, {10, 20, 30});
    EXPECT_TRUE(volume.checkVoxel(9, 19, 29));
    EXPECT_FALSE(volume.checkVoxel(10, 0, 0));
    // A coordinate of -1 arrives as 4294967295 in an unsigned parameter and has to be refused like
    // one past the far end.
    EXPECT_FALSE(volume.checkVoxel(std::uint32_t(-1), 0, 0));
    volume.setThrowsOutside(true);
    // With the flag set, a voxel outside raises an exception instead of returning false. Index 20
    // on y is the first one past a side of 20, and the message names the size of the whole volume.
    EXPECT_EQ(messageOf([&] { volume.checkVoxel(0, 20, 0); }),
              "Specified voxel is outside the bounds of the volume (10 x 20 x 30).");
}

TEST(c3DImageTest, RegionsCopyBetweenVolumesAndLeaveOutsideBytesAlone) {
    cUncompressedVolume source(cUncompressedVolume::Unsigned16, {3, 3, 3}, {}, {1, 1, 1});
    std::vector<std::uint8_t> values(27 * 2);
    // Two bytes per voxel, of which only the first is set. Voxel (x, y, z) has index x + 3y + 9z
    // and holds that index plus 1: (1, 1, 1) is index 13 and holds 14, (2, 2, 2) is index 26 and
    // holds 27.
    for (std::size_t i = 0; i < 27; ++i) values[2 * i] = std::uint8_t(i + 1);
    source.setRegion(0, 0, 0, 3, 3, 3, values.data());

    // A box reaching past the far corner: the bytes of the voxels outside stay.
    std::vector<std::uint8_t> region(8 * 2, 0xEE);
    source.getRegion(1, 1, 1, 2, 2, 2, region.data());
    EXPECT_EQ(region[0], 14);   // (1, 1, 1)
    EXPECT_EQ(region[14], 27);  // (2, 2, 2)
    // The marker has to be restored, because the previous read filled the whole buffer. The next
    // box is two voxels wide from x = 2, so its second voxel, x = 3, is outside and bytes 2 and 3
    // must keep 0xEE.
    std::fill(region.begin(), region.end(), 0xEE);
    source.getRegion(2, 2, 2, 2, 1, 1, region.data());
    EXPECT_EQ(region[0], 27);
    EXPECT_EQ(region[2], 0xEE);

    cUncompressedVolume target(cUncompressedVolume::Unsigned16, {4, 4, 4}, {}, {1, 1, 1});
    // The box position refers to the target, and the source is read from its own origin. Source
    // (0, 0, 0) therefore lands on (1, 0, 0) and source (2, 2, 2) on (3, 2, 2).
    target.copyRegionFrom(1, 0, 0, 3, 3, 3, source);
    std::uint8_t cell[2] = {};
    ASSERT_TRUE(target.getVoxel(1, 0, 0, cell));
    EXPECT_EQ(cell[0], 1);
    ASSERT_TRUE(target.getVoxel(3, 2, 2, cell));
    EXPECT_EQ(cell[0], 27);

    cUncompressedVolume back(cUncompressedVolume::Unsigned16, {2, 2, 2}, {}, {1, 1, 1});
    // Here the position refers to the volume being read. Target (2, 1, 1) received source (1, 1,
    // 1), so the value 14 must arrive at the origin of the small volume.
    target.copyRegionTo(2, 1, 1, 2, 2, 2, back);
    ASSERT_TRUE(back.getVoxel(0, 0, 0, cell));
    EXPECT_EQ(cell[0], 14);
}

// Both sampling paths: the generic one through the accessors and the
// uncompressed volume's own, on the same voxels (all 1).
TEST(c3DImageSliceTest, RowsEntirelyOutsideWriteNothingAndZeroStepsDoNotShorten) {
    cVectorVolume generic(2, {4, 4, 4});
    // The outside value differs from both the voxel value 1 and the marker 0xAB, so a pixel
    // sampled outside counts as written but not as inside.
    generic.outside[0] = 0xFF;
    generic.outside[1] = 0x7F;
    cUncompressedVolume direct(cUncompressedVolume::Unsigned16, {4, 4, 4}, {0, 0, 0}, {1.0f, 1.0f, 1.0f});
    const std::uint8_t one[2] = {1, 0};
    for (std::uint32_t i = 0; i < 64; ++i) {
        // Unfolds the running index into x, y and z with x fastest: i = 27 gives (3, 2, 1).
        generic.setVoxelRel(i % 4, i / 4 % 4, i / 16, one);
        direct.setVoxelRel(i % 4, i / 4 % 4, i / 16, one);
    }
    direct.chooseOutsideValue();
    const unsigned width = 8;
    // The last two members have defaults, so a row names them only when it departs from two-byte
    // pixels or nearest sampling.
    struct sRowCase {
        const char* name;
        Vector3f origin;
        Vector3f u;
        int written;  // pixels changed from the sentinel
        int inside;   // pixels holding a voxel's value
        unsigned pixelBytes = 2;
        int interpolation = c3DImage::Nearest;
    };
    // A row that meets the volume also writes one pixel beyond it on each side. With start -2 and
    // step 1 the eight pixels lie at x = -2 .. 5: 0 .. 3 are inside, -1 and 4 bring the written
    // count to 6, and -2 and 5 stay untouched. With start -10 and step 2, x = 0 and 2 are inside
    // and -2 and 4 are the extra ones, giving 4 and 2. One-byte pixels cannot hold a two-byte
    // voxel, so nothing is written for them.
    const sRowCase cases[] = {
        {"beside the volume, zero step on y", {0, -5, 1}, {1, 0, 0}, 0, 0},
        {"past the far end", {9, 1, 1}, {1, 0, 0}, 0, 0},
        {"before the start, walking away", {-3, 1, 1}, {-1, 0, 0}, 0, 0},
        {"through the volume", {-2, 1, 1}, {1, 0, 0}, 6, 4},
        {"zero step inside", {1, 1, 1}, {0, 0, 0}, 8, 8},
        {"zero steps on y and z, x through", {-10, 2, 2}, {2, 0, 0}, 4, 2},
        {"1-byte pixels, nearest", {-2, 1, 1}, {1, 0, 0}, 0, 0, 1},
        {"1-byte pixels, trilinear", {-2, 1, 1}, {1, 0, 0}, 0, 0, 1, c3DImage::Trilinear},
        // The second pixel lies at 2^32, which as 32 bits would be voxel 0.
        {"a position of 2^32, nearest", {-2, 1, 1}, {4294967296.0f, 0, 0}, 2, 0},
        {"a position of 2^32, trilinear", {-2, 1, 1}, {4294967296.0f, 0, 0}, 2, 0, 2, c3DImage::Trilinear},
        {"a position beyond every integer", {-2, 1, 1}, {1e30f, 0, 0}, 2, 0},
        {"a position beyond every integer, trilinear", {-2, 1, 1}, {1e30f, 0, 0}, 2, 0, 2, c3DImage::Trilinear},
    };
    // The casts give both list elements one type, which the braced list needs, and make every call
    // go through the base class interface.
    for (const c3DImage* volume : {static_cast<const c3DImage*>(&generic), static_cast<const c3DImage*>(&direct)}) {
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << row.name << (volume == &generic ? ", generic" : ", uncompressed"));
            const unsigned bytes = row.pixelBytes;
            std::vector<std::uint8_t> image(width * bytes, 0xAB);
            volume->sampleSlice(image.data(), bytes, row.origin, row.u, {0, 1, 0}, width, 0, 1, row.interpolation,
                                nullptr);
            int written = 0;
            int inside = 0;
            for (unsigned i = 0; i < width; ++i) {
                const std::uint8_t* pixel = &image[i * bytes];
                written += std::any_of(pixel, pixel + bytes, [](std::uint8_t b) { return b != 0xAB; });
                // The size test has to come first: for one-byte pixels, pixel[1] of the last pixel
                // would lie beyond the end of the image.
                inside += bytes == 2 && pixel[0] == 1 && pixel[1] == 0;
            }
            EXPECT_EQ(written, row.written);
            EXPECT_EQ(inside, row.inside);
        }
    }
}

TEST(c3DImageSliceTest, NearestOutsideGivesTransparentBlackOrTheOutsideValue) {
    cVectorVolume colour(3, {2, 2, 2});
    std::fill(colour.voxels.begin(), colour.voxels.end(), 200);
    std::uint8_t pixels[3 * 4];
    std::fill(std::begin(pixels), std::end(pixels), 0x55);
    // Pixels at x = -2, -1, 0: the first is clipped away, the second is
    // sampled outside, the third inside.
    colour.sampleSlice(pixels, 4, {-2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3, 0, 1, c3DImage::Nearest, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + 12),
              (std::vector<std::uint8_t>{0x55, 0x55, 0x55, 0x55, 0, 0, 0, 0, 200, 200, 200, 255}));

    // Two-byte pixels have no alpha to mark a miss, so the pixel at x = -1 must carry the volume's
    // outside value. The one at x = 0 shows the 0 of a voxel that was never set.
    cVectorVolume labels(2, {2, 2, 2});
    labels.outside[0] = 0xFF;
    labels.outside[1] = 0x7F;
    std::uint8_t label[2 * 2] = {};
    labels.sampleSlice(label, 2, {-1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, 1, c3DImage::Nearest, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(label, label + 4), (std::vector<std::uint8_t>{0xFF, 0x7F, 0, 0}));
}

TEST(c3DImageSliceTest, TrilinearColourDoesNotDarkenAtTheEdgeOfTheData) {
    // One coloured voxel in black: halfway to it the colour is its own, not
    // half of it; where all eight corners are black alpha is 0.
    cVectorVolume volume(3, {4, 4, 4});
    const std::uint8_t red[3] = {200, 40, 10};
    volume.setVoxelRel(1, 1, 1, red);
    std::uint8_t pixels[2 * 4];
    // The first pixel lies at x = 0.5, between black voxel 0 and red voxel 1. Black corners are
    // left out of the average, so the full 200, 40, 10 remains with alpha 255. The second pixel,
    // at x = 2.5, has only black corners.
    volume.sampleSlice(pixels, 4, {0.5f, 1, 1}, {2, 0, 0}, {0, 1, 0}, 2, 0, 1, c3DImage::Trilinear, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + 4), (std::vector<std::uint8_t>{200, 40, 10, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(pixels + 4, pixels + 8), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // Three bytes per pixel: no alpha, and black corners count as black.
    std::uint8_t plain[3];
    // The same position without alpha is a plain average with weight one half for each side: 200,
    // 40, 10 becomes 100, 20, 5.
    volume.sampleSlice(plain, 3, {0.5f, 1, 1}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, c3DImage::Trilinear, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(plain, plain + 3), (std::vector<std::uint8_t>{100, 20, 5}));
}

// Trilinear rows at the faces of a 4^3 volume whose voxels count along each
// axis (16-bit: 100 + x + 4 y + 16 z; colour: 40 more a voxel on the axis'
// channel): two rows of x from -0.875 to 3.875, the first a quarter voxel
// below the lowest y and above the highest z, the second the other way
// round. Where the nearest voxel is inside, a corner beyond a face takes the
// face's voxel, on the low sides as on the high ones; where it is outside,
// the pixel is the nearest sample's, so that a refined slice covers what the
// nearest one does. Through the accessors and through the array alike.
TEST(c3DImageSliceTest, TrilinearFacesShowTheFaceVoxelsWhereNearestShowsAny) {
    // Fills either kind of volume through the common setter, so the accessor and array cases hold
    // identical voxels.
    const auto counting = [](c3DImage& volume, bool colour) {
        for (std::uint32_t z = 0; z < 4; ++z)
            for (std::uint32_t y = 0; y < 4; ++y)
                for (std::uint32_t x = 0; x < 4; ++x) {
                    // Steps of 1, 4 and 16 give each of the 64 voxels a value of its own, from 100
                    // to 163, so a corner taken from the wrong row or layer changes the result.
                    const auto value = static_cast<std::int16_t>(100 + x + 4 * y + 16 * z);
                    std::uint8_t cell[3];
                    if (colour) {
                        // The channels start at 40 rather than 0 so that no voxel is black,
                        // because black corners are dropped from a trilinear average when the
                        // pixel has alpha.
                        cell[0] = static_cast<std::uint8_t>(40 + 40 * x);
                        cell[1] = static_cast<std::uint8_t>(40 + 40 * y);
                        cell[2] = static_cast<std::uint8_t>(40 + 40 * z);
                    } else {
                        std::memcpy(cell, &value, 2);
                    }
                    volume.setVoxelRel(x, y, z, cell);
                }
    };
    cVectorVolume genericShort(2, {4, 4, 4});
    // These two bytes form a negative number as a little-endian 16-bit value, which no voxel or
    // blend of voxels in this volume can equal.
    genericShort.outside[0] = 0x34;
    genericShort.outside[1] = 0x82;
    counting(genericShort, false);
    cUncompressedVolume arrayShort(cUncompressedVolume::Signed16, {4, 4, 4}, {0, 0, 0}, {1.0f, 1.0f, 1.0f});
    counting(arrayShort, false);
    arrayShort.chooseOutsideValue();
    cVectorVolume genericColour(3, {4, 4, 4});
    counting(genericColour, true);
    cUncompressedVolume arrayColour(cUncompressedVolume::Colour24, {4, 4, 4}, {0, 0, 0}, {1.0f, 1.0f, 1.0f});
    counting(arrayColour, true);
    const struct {
        const char* name;
        const c3DImage& volume;
        unsigned pixelBytes;
    } cases[] = {{"16-bit, accessors", genericShort, 2},
                 {"16-bit, array", arrayShort, 2},
                 {"colour, accessors", genericColour, 4},
                 {"colour, array", arrayColour, 4},
                 {"colour without alpha, array", arrayColour, 3}};
    constexpr unsigned width = 20;
    for (const auto& face : cases) {
        SCOPED_TRACE(face.name);
        std::vector<std::uint8_t> image(width * 2 * face.pixelBytes, 0xAB);
        face.volume.sampleSlice(image.data(), face.pixelBytes, {-0.875f, -0.25f, 3.25f}, {0.25f, 0.0f, 0.0f},
                                {0.0f, 3.5f, -3.5f}, width, 0, 2, c3DImage::Trilinear, nullptr);
        // Colour pixels outside are expected to be zero in every byte, alpha included. For 16-bit
        // pixels the value is asked of the volume, since the array volume picks its own in
        // chooseOutsideValue.
        std::uint8_t outside[4] = {0, 0, 0, 0};
        if (face.pixelBytes == 2) face.volume.getOutsideValue(outside);
        for (unsigned row = 0; row < 2; ++row)
            for (unsigned i = 0; i < width; ++i) {
                SCOPED_TRACE(testing::Message() << "row " << row << ", pixel " << i);
                // The start and the step are exact in binary, so the positions carry no rounding
                // error and the bytes can be compared for equality.
                const float x = -0.875f + 0.25f * static_cast<float>(i);
                const float y = row == 0 ? 0.0f : 3.0f, z = row == 0 ? 3.0f : 0.0f;
                std::vector<std::uint8_t> expected(outside, outside + face.pixelBytes);
                // The nearest voxel is floor(x + 0.5), which is 0 from x = -0.5 and still 3 just
                // below x = 3.5. Pixels 2 (x = -0.375) to 17 (x = 3.375) therefore show data, and
                // two pixels at either end show the outside value.
                if (x >= -0.5f && x < 3.5f) {
                    // Clamping stands for repeating the face voxel: x = -0.375 counts as 0 and x =
                    // 3.375 as 3.
                    const float along = std::clamp(x, 0.0f, 3.0f);
                    if (face.pixelBytes == 2) {
                        // The fraction is cut off, not rounded. In row 0, where y = 0 and z = 3,
                        // pixel 7 lies at x = 0.875 and gives 100 + 0.875 + 48 = 148.875, stored
                        // as 148.
                        const auto value = static_cast<std::int16_t>(100.0f + along + 4.0f * y + 16.0f * z);
                        std::memcpy(expected.data(), &value, 2);
                    } else {
                        expected[0] = static_cast<std::uint8_t>(40.0f + 40.0f * along);
                        expected[1] = static_cast<std::uint8_t>(40.0f + 40.0f * y);
                        expected[2] = static_cast<std::uint8_t>(40.0f + 40.0f * z);
                        if (face.pixelBytes == 4) expected[3] = 255;
                    }
                }
                const std::uint8_t* pixel = &image[(row * width + i) * face.pixelBytes];
                EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + face.pixelBytes), expected);
            }
    }
}

TEST(c3DImageSliceTest, MajorityTakesTheMostFrequentAndTheFirstOnATie) {
    const cVectorVolume counting = makeCountingColourVolume({5, 5, 1});
    // Nine different values: the first sample, at (-1, -1) steps, wins.
    std::uint8_t pixel[4] = {0, 0, 0, 0x77};
    // The nine samples are the pixel's position and its neighbours one step along u and v, here x
    // and y from 1 to 3. The first is voxel (1, 1, 0) with 20, 20, 10. The fourth byte keeps 0x77,
    // so this mode leaves alpha alone.
    counting.sampleSlice(pixel, 4, {2, 2, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, c3DImage::Majority, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(pixel, pixel + 4), (std::vector<std::uint8_t>{20, 20, 10, 0x77}));

    // Labels: value 7 in four of the nine, value 9 in five.
    cVectorVolume labels(2, {3, 3, 1});
    const std::uint8_t seven[2] = {7, 0};
    const std::uint8_t nine[2] = {9, 0};
    // The first four voxels in reading order get 7, among them the first sample. A result of 9
    // therefore shows that the count decides and that order matters only on a tie.
    for (std::uint32_t i = 0; i < 9; ++i) labels.setVoxelRel(i % 3, i / 3, 0, i < 4 ? seven : nine);
    std::uint8_t label[2] = {};
    labels.sampleSlice(label, 2, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1, c3DImage::Majority, nullptr);
    EXPECT_EQ(label[0], 9);
}

TEST(c3DImageSliceTest, RowCountZeroAndTheCancelByte) {
    cVectorVolume volume(2, {4, 4, 4});
    std::fill(volume.voxels.begin(), volume.voxels.end(), 1);
    std::vector<std::uint8_t> image(4 * 4 * 2, 0xAB);
    // The two numbers after the width are the first row and the row count; a count of 0 must leave
    // the whole image untouched.
    volume.sampleSlice(image.data(), 2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 0, 0, c3DImage::Nearest, nullptr);
    EXPECT_EQ(image, std::vector<std::uint8_t>(4 * 4 * 2, 0xAB));

    // A cancel byte set beforehand stops before the first row; one set while
    // a row is written stops before the next and keeps what was written.
    c3DImage::CancelFlag cancel{1};
    volume.sampleSlice(image.data(), 2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 0, 4, c3DImage::Nearest, &cancel);
    EXPECT_EQ(image, std::vector<std::uint8_t>(4 * 4 * 2, 0xAB));

    // Raises the cancel byte from inside a voxel read, which places the cancellation in the middle
    // of row 1 without needing a second thread.
    struct cCancellingVolume : cVectorVolume {
        using cVectorVolume::cVectorVolume;
        bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override {
            // The method is const, but that protects only the pointer and not the byte it points
            // to. The null test lets the volume be read before a flag is attached.
            if (y == 1 && flag != nullptr) flag->store(1);
            return cVectorVolume::getVoxelRel(x, y, z, out);
        }
        c3DImage::CancelFlag* flag = nullptr;
    } cancelling(2, {4, 4, 4});
    c3DImage::CancelFlag late{0};
    cancelling.flag = &late;
    cancelling.sampleSlice(image.data(), 2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 0, 4, c3DImage::Nearest, &late);
    // A row is 4 pixels x 2 bytes = 8 bytes. Byte 14 begins the last pixel of row 1 and holds the
    // 0 of an unset voxel; byte 16 begins row 2 and still holds the marker.
    EXPECT_EQ(image[2 * 4 * 2 - 2], 0);     // row 1 finished
    EXPECT_EQ(image[2 * 4 * 2], 0xAB);      // row 2 never started
}

TEST(c3DImageSliceTest, CentredSamplingIsRightForAnyFirstRow) {
    const cVectorVolume volume = makeCountingColourVolume({6, 6, 2});
    const zemMath::Dimension2<unsigned> size(4, 4);
    const Vector3f centre(2.5f, 2.5f, 1);
    std::vector<std::uint8_t> whole(4 * 4 * 4, 0);
    volume.sampleSliceAroundCenter(whole.data(), 4, centre, {1, 0, 0}, {0, 1, 0}, size, 0, 4, c3DImage::Nearest,
                                   nullptr);
    std::vector<std::uint8_t> split(4 * 4 * 4, 0);
    // Both calls pass the start of the whole image and its full size, and the sampler finds its
    // own place from the first row. Moving the pointer to row 2, or centring on the two rows of a
    // call, would make the halves differ from the image cut in one go.
    volume.sampleSliceAroundCenter(split.data(), 4, centre, {1, 0, 0}, {0, 1, 0}, size, 0, 2, c3DImage::Nearest,
                                   nullptr);
    volume.sampleSliceAroundCenter(split.data(), 4, centre, {1, 0, 0}, {0, 1, 0}, size, 2, 2, c3DImage::Nearest,
                                   nullptr);
    EXPECT_EQ(split, whole);
    // The corner pixel samples centre - (2, 2): voxel (1, 1, 1), floor(0.5 + 0.5).
    EXPECT_EQ(whole[0], 20);
    EXPECT_EQ(whole[1], 20);
}

TEST(c3DImageSliceTest, AxisCopiesCoverTheSameVoxelsInBothDirections) {
    const cVectorVolume volume = makeCountingColourVolume({6, 6, 2});
    const zemMath::Dimension2<unsigned> size(4, 2);
    std::vector<std::uint8_t> forward(4 * 2 * 4);
    std::vector<std::uint8_t> backward(4 * 2 * 4);
    volume.copyAxisSliceAroundCenter(forward.data(), 4, size, {0, 1}, {1, 1}, {3, 3, 1});
    // An even width has no middle column, so the reversed walk must be shifted to match. Forward
    // starts at 3 - 4 / 2 = 1 and covers x = 1 .. 4; going down from 3 + 2 = 5 would cover 5 .. 2
    // instead of the same voxels mirrored.
    volume.copyAxisSliceAroundCenter(backward.data(), 4, size, {0, 1}, {-1, 1}, {3, 3, 1});
    for (unsigned row = 0; row < 2; ++row)
        for (unsigned column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            const std::uint8_t* f = &forward[(row * 4 + column) * 4];
            const std::uint8_t* b = &backward[(row * 4 + 3 - column) * 4];
            EXPECT_EQ(std::vector<std::uint8_t>(f, f + 4), std::vector<std::uint8_t>(b, b + 4));
        }
    // Columns x = 1 .. 4 of rows y = 2, 3 at z = 1.
    EXPECT_EQ(forward[0], 20);
    EXPECT_EQ(forward[1], 30);
    EXPECT_EQ(forward[3], 255);
    // Byte 28 is the red channel of the last column in the second row: x = 4 gives (4 + 1) x 10 =
    // 50.
    EXPECT_EQ(forward[(1 * 4 + 3) * 4], 50);

    // Outside voxels become black with alpha 0.
    std::vector<std::uint8_t> edge(4 * 1 * 4, 0x99);
    // The walk starts at x = 4 in a volume 6 wide, so columns 0 and 1 show voxels 4 and 5 while
    // columns 2 and 3, bytes 8 to 15, lie outside. They are overwritten with zeros, unlike clipped
    // pixels in sampleSlice, which keep their old bytes.
    volume.copyAxisSlice(edge.data(), 4, {4, 1}, {0, 1}, {1, 1}, 0, 1, {4, 0, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(edge.begin() + 8, edge.end()), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}));

    // Three-byte voxels do not fit two-byte pixels. This method reports that with an exception,
    // where sampleSlice with pixels that are too small writes nothing.
    EXPECT_EQ(messageOf([&] { volume.copyAxisSlice(edge.data(), 2, {4, 1}, {0, 1}, {1, 1}, 0, 1, {0, 0, 0}); }),
              "Target image pixel size less than voxel size.");
}
