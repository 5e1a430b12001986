/*
 * Tests volumes that keep their voxels uncompressed in memory: the choice of a value for places
 * outside the data, addressing with and without the origin offset, and the refusal of bad kinds
 * and sizes. The outside-value cases run as a table through one parameterised test, which fills a
 * row of voxels, lets the volume choose and reads the choice back. Voxels go in and out as raw
 * bytes, so the tests cast or copy between those and 16-bit numbers. Errors are compared by their
 * exact message.
 */
#include "volume/cRawVolume.h"
#include "volume/cUncompressedVolume.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace zemImaging;
using zemCore::cExceptionBase;

namespace {

// Returns the message of a cExceptionBase, or a fixed text when nothing was thrown, so that a
// missing error shows in the comparison.
std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const cExceptionBase& error) {
        return error.message.utf8();
    }
    return "(nothing thrown)";
}

struct sOutsideCase {
    const char* name;
    // 0 is unsigned 16-bit and 1 is signed 16-bit. Colour has 3 bytes per voxel and does not fit
    // the 2-byte buffers used with these cases.
    std::int32_t kind;
    std::vector<std::int32_t> values;  // the first is the first voxel
    std::int32_t expected;             // -1 for "Unable to assign zero value."
};

class cChooseOutsideValueTest : public testing::TestWithParam<sOutsideCase> {};

// The same two bytes mean different numbers by kind: 0xFFFF is 65535 unsigned and -1 signed. The
// wider return type holds both ranges.
std::int32_t outsideOf(const cUncompressedVolume& volume) {
    std::uint8_t bytes[2];
    volume.getOutsideValue(bytes);
    if (volume.getVoxelKind() == cUncompressedVolume::Signed16) {
        std::int16_t value;
        std::memcpy(&value, bytes, 2);
        return value;
    }
    std::uint16_t value;
    std::memcpy(&value, bytes, 2);
    return value;
}

}  // namespace

TEST_P(cChooseOutsideValueTest, PicksAValueTheDataDoesNotUse) {
    const auto& c = GetParam();
    cUncompressedVolume volume(c.kind, {std::uint32_t(c.values.size()), 1, 1}, {}, {1, 1, 1});
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        // Keeps the low 16 bits, which suits both kinds: -32768 becomes 0x8000 and reads back as
        // -32768 from a signed volume.
        const auto bits = std::uint16_t(c.values[i]);
        volume.setVoxelRel(std::uint32_t(i), 0, 0, reinterpret_cast<const std::uint8_t*>(&bits));
    }
    // -1 can serve as the mark for failure because the values expected otherwise are the ends of a
    // range: 0, 65535, -32768 or 32767.
    if (c.expected == -1) {
        EXPECT_EQ(failureOf([&] { volume.chooseOutsideValue(); }), "Unable to assign zero value.");
        return;
    }
    volume.chooseOutsideValue();
    EXPECT_EQ(outsideOf(volume), c.expected);
}

// The lowest value of the kind is tried first, then the highest. When the data uses both, the
// choice fails even if values between are free, as with {0, 65535}. The cases with the used value
// in the first voxel check that it is not skipped. Names may hold only letters, digits and
// underscores, since they become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, cChooseOutsideValueTest,
    testing::Values(sOutsideCase{"UnsignedNeverZero", 0, {5, 700, 65535}, 0},
                    sOutsideCase{"UnsignedZeroNoMaximum", 0, {100, 0, 65534}, 65535},
                    sOutsideCase{"UnsignedBoth", 0, {0, 65535}, -1},
                    sOutsideCase{"UnsignedZeroIsTheFirstVoxel", 0, {0, 12}, 65535},
                    sOutsideCase{"SignedAboveMinimum", 1, {-32767, 32767}, -32768},
                    sOutsideCase{"SignedMinimumAnd100", 1, {100, -32768}, 32767},
                    sOutsideCase{"SignedMinimumIsTheFirstVoxel", 1, {-32768, 5}, 32767},
                    sOutsideCase{"SignedBoth", 1, {32767, -32768}, -1}),
    [](const testing::TestParamInfo<sOutsideCase>& info) { return info.param.name; });

TEST(cUncompressedVolumeTest, ColourKeepsBlackAsTheOutsideValue) {
    cUncompressedVolume volume(cUncompressedVolume::Colour24, {2, 1, 1}, {}, {1, 1, 1});
    const std::uint8_t white[3] = {255, 255, 255};
    volume.setVoxelRel(0, 0, 0, white);
    volume.chooseOutsideValue();
    // Starts at 9 so that a getter that wrote nothing could not pass for black.
    std::uint8_t outside[3] = {9, 9, 9};
    volume.getOutsideValue(outside);
    EXPECT_EQ(std::vector<std::uint8_t>(outside, outside + 3), (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_EQ(volume.getBytesPerVoxel(), 3u);
}

TEST(cUncompressedVolumeTest, AbsoluteAndRelativeCoordinatesMeetAtTheOffset) {
    // With the offset at 5, absolute x 5 to 7 is relative x 0 to 2; y and z are the same in both.
    cUncompressedVolume volume(cUncompressedVolume::Signed16, {3, 2, 2}, {5, 0, 0}, {1, 1, 1});
    const std::int16_t value = -1234;
    volume.setVoxel(5, 1, 1, reinterpret_cast<const std::uint8_t*>(&value));
    std::int16_t read = 0;
    ASSERT_TRUE(volume.getVoxelRel(0, 1, 1, reinterpret_cast<std::uint8_t*>(&read)));
    EXPECT_EQ(read, value);
    // Cleared so that the second getter has to deliver the value itself.
    read = 0;
    ASSERT_TRUE(volume.getVoxel(5, 1, 1, reinterpret_cast<std::uint8_t*>(&read)));
    EXPECT_EQ(read, value);
    // x fastest, then y, then z.
    std::memcpy(&read, volume.getVoxels() + ((1 * 2 + 1) * 3 + 0) * 2, 2);
    // Voxel (0, 1, 1) is number (1 * 2 + 1) * 3 + 0 = 9, so its two bytes start at byte 18.
    EXPECT_EQ(read, value);

    // Absolute x 4 is one before the first voxel. The getter returns false and leaves the caller's
    // bytes alone.
    std::int16_t untouched = 77;
    EXPECT_FALSE(volume.getVoxel(4, 0, 0, reinterpret_cast<std::uint8_t*>(&untouched)));
    EXPECT_EQ(untouched, 77);
    volume.setVoxel(8, 0, 0, reinterpret_cast<const std::uint8_t*>(&value));  // outside: nothing written
    // From here on the accesses that were refused quietly above throw instead, for reading and for
    // writing.
    volume.setThrowsOutside(true);
    EXPECT_EQ(failureOf([&] { volume.getVoxelRel(3, 0, 0, reinterpret_cast<std::uint8_t*>(&read)); }),
              "Specified voxel is outside the bounds of the volume (3 x 2 x 2).");
    EXPECT_EQ(failureOf([&] { volume.setVoxelRel(0, 2, 0, reinterpret_cast<const std::uint8_t*>(&value)); }),
              "Specified voxel is outside the bounds of the volume (3 x 2 x 2).");
}

TEST(cUncompressedVolumeTest, RefusesUnknownKindsAndSizesBeyondMemory) {
    EXPECT_EQ(failureOf([] { cUncompressedVolume(3, {1, 1, 1}, {}, {1, 1, 1}); }),
              "Unsupported voxel kind 3: expected 0 (unsigned 16-bit), 1 (signed 16-bit) or 2 (colour).");
    EXPECT_EQ(failureOf([] { cUncompressedVolume(-1, {1, 1, 1}, {}, {1, 1, 1}); }),
              "Unsupported voxel kind -1: expected 0 (unsigned 16-bit), 1 (signed 16-bit) or 2 (colour).");
    // The size check has to allow for overflow: in 64 bits this product wraps to 12884901887, far
    // below the true count.
    EXPECT_EQ(failureOf([] { cUncompressedVolume(2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}, {}, {1, 1, 1}); }),
              "A volume of 4294967295 x 4294967295 x 4294967295 voxels is too large.");
    // A size of 0 is accepted and gives a volume without voxel bytes.
    const cUncompressedVolume empty(0, {0, 5, 5}, {}, {1, 1, 1});
    EXPECT_EQ(empty.getVoxelByteCount(), 0u);
}

TEST(cRawVolumeTest, KeepsItsHeaderAndGeometry) {
    sRawVolumeHeader header;
    header.marker = 2;
    header.dataType = 2;
    header.size[0] = 4;
    header.size[1] = 3;
    header.size[2] = 2;
    header.originOffset[0] = 7;
    header.voxelSize[0] = header.voxelSize[1] = header.voxelSize[2] = 0.5f;
    // The kind comes from its own argument, while size, offset and voxel size come from the
    // header.
    const cRawVolume volume(cUncompressedVolume::Signed16, header);
    EXPECT_EQ(volume.getWidth(), 4u);
    EXPECT_EQ(volume.getOriginOffset().x, 7);
    EXPECT_EQ(volume.getVoxelSize().y, 0.5f);
    EXPECT_EQ(volume.getHeader().marker, 2);
    // 4 x 3 x 2 voxels of 2 bytes each make 48.
    EXPECT_EQ(volume.getVoxelByteCount(), 4u * 3 * 2 * 2);
}
