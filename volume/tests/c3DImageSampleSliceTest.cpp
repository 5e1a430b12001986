#include "volume/c3DImage.h"
#include "volume/cUncompressedVolume.h"
#include "volume/loadVolumeFile.h"
#include "volume/testing/VolumeFileWriter.h"
#include "volume/tests/VolumeTestSupport.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace zemImaging;
using zemImagingTest::cVectorVolume;
using zemImagingTest::fillRandomVoxels;
using zemImagingTest::Vector3f;

namespace {

// The sampling rules written out plainly: every pixel of every row, one
// getVoxelRel per corner or sample, positions P + i * u with P advancing by
// v per row. Only majority sampling is clipped, since its nine samples can
// reach the volume from a pixel whose own position cannot.
class cReferenceSampler {
public:
    cReferenceSampler(const c3DImage& volume, unsigned pixelBytes) : volume(volume), pixelBytes(pixelBytes) {}

    void sample(std::vector<std::uint8_t>& image, const Vector3f& origin, const Vector3f& u, const Vector3f& v,
                unsigned width, unsigned firstRow, unsigned rowCount, int interpolation) const {
        const auto& offset = volume.getOriginOffset();
        Vector3f p = origin - Vector3f(float(offset.x), float(offset.y), float(offset.z));
        for (unsigned row = firstRow; row < firstRow + rowCount; ++row) {
            for (unsigned i = 0; i < width; ++i) {
                if (interpolation == c3DImage::Majority && !insideMajorityClip(p, u, width, i)) continue;
                std::uint8_t* pixel = &image[(std::size_t(row) * width + i) * pixelBytes];
                const Vector3f x = p + float(i) * u;
                if (interpolation == c3DImage::Trilinear)
                    trilinear(x, pixel);
                else if (interpolation == c3DImage::Majority)
                    majority(x, u, v, pixel);
                else
                    nearest(x, pixel);
            }
            p += v;
        }
    }

private:
    static std::uint32_t coordinate(double value) { return std::uint32_t(std::int64_t(value)); }

    bool read(std::int64_t x, std::int64_t y, std::int64_t z, std::uint8_t* cell) const {
        return volume.getVoxelRel(std::uint32_t(x), std::uint32_t(y), std::uint32_t(z), cell);
    }

    // The clip rule: the open box (-1, n) per axis, floor of the lower bound,
    // ceiling of the upper one; a zero step leaves the axis unbounded when
    // the row lies inside on it and empty when outside.
    bool insideMajorityClip(const Vector3f& p, const Vector3f& u, unsigned width, unsigned i) const {
        const float position[3] = {p.x, p.y, p.z};
        const float step[3] = {u.x, u.y, u.z};
        const float size[3] = {float(volume.getWidth()), float(volume.getHeight()), float(volume.getDepth())};
        float start = -1e30f;
        float end = 1e30f;
        for (int a = 0; a < 3; ++a) {
            if (step[a] == 0.0f) {
                if (!(position[a] > -1.0f && position[a] < size[a])) return false;
                continue;
            }
            const float one = (-1.0f - position[a]) / step[a];
            const float other = (size[a] - position[a]) / step[a];
            start = std::max(start, std::min(one, other));
            end = std::min(end, std::max(one, other));
        }
        if (end <= 0.0f) return false;
        const float first = start > 0.0f ? std::floor(start) : 0.0f;
        const float last = std::min(std::ceil(end), float(width - 1));
        return float(i) >= first && float(i) <= last;
    }

    void corners(const Vector3f& x, std::uint8_t (&cells)[8][4], float (&f)[3]) const {
        const std::int64_t x0 = std::int64_t(std::floor(x.x));
        const std::int64_t y0 = std::int64_t(std::floor(x.y));
        const std::int64_t z0 = std::int64_t(std::floor(x.z));
        f[0] = x.x - float(x0);
        f[1] = x.y - float(y0);
        f[2] = x.z - float(z0);
        const std::int64_t at[8][3] = {{x0, y0, z0},         {x0 + 1, y0, z0},         {x0, y0 + 1, z0},
                                       {x0 + 1, y0 + 1, z0}, {x0, y0, z0 + 1},         {x0 + 1, y0, z0 + 1},
                                       {x0, y0 + 1, z0 + 1}, {x0 + 1, y0 + 1, z0 + 1}};
        // A corner beyond a face takes the voxel on it.
        const std::int64_t last[3] = {std::int64_t(volume.getWidth()) - 1, std::int64_t(volume.getHeight()) - 1,
                                      std::int64_t(volume.getDepth()) - 1};
        for (int c = 0; c < 8; ++c) {
            std::memset(cells[c], 0, 4);
            read(std::clamp<std::int64_t>(at[c][0], 0, last[0]), std::clamp<std::int64_t>(at[c][1], 0, last[1]),
                 std::clamp<std::int64_t>(at[c][2], 0, last[2]), cells[c]);
        }
    }

    // The nearest voxel lies inside: elsewhere a trilinear sample is the nearest one.
    bool nearestInside(const Vector3f& x) const {
        const double at[3] = {std::floor(x.x + 0.5f), std::floor(x.y + 0.5f), std::floor(x.z + 0.5f)};
        return at[0] >= 0.0 && at[0] < volume.getWidth() && at[1] >= 0.0 && at[1] < volume.getHeight() &&
               at[2] >= 0.0 && at[2] < volume.getDepth();
    }

    static float lerp8(const float (&value)[8], const float (&f)[3]) {
        const float x00 = value[0] + (value[1] - value[0]) * f[0];
        const float x10 = value[2] + (value[3] - value[2]) * f[0];
        const float x01 = value[4] + (value[5] - value[4]) * f[0];
        const float x11 = value[6] + (value[7] - value[6]) * f[0];
        const float y0 = x00 + (x10 - x00) * f[1];
        const float y1 = x01 + (x11 - x01) * f[1];
        return y0 + (y1 - y0) * f[2];
    }

    void trilinear(const Vector3f& x, std::uint8_t* pixel) const {
        if (!nearestInside(x)) {
            nearest(x, pixel);
            return;
        }
        std::uint8_t cells[8][4];
        float f[3];
        corners(x, cells, f);
        if (pixelBytes >= 3) {
            if (pixelBytes >= 4) {
                const auto black = [](const std::uint8_t* c) { return c[0] == 0 && c[1] == 0 && c[2] == 0; };
                int lastColoured = -1;
                for (int c = 0; c < 8; ++c)
                    if (!black(cells[c])) lastColoured = c;
                pixel[3] = lastColoured < 0 ? 0 : 255;
                if (lastColoured >= 0)
                    for (auto& cell : cells)
                        if (black(cell)) std::memcpy(cell, cells[lastColoured], 3);
            }
            for (int channel = 0; channel < 3; ++channel) {
                float value[8];
                for (int c = 0; c < 8; ++c) value[c] = cells[c][channel];
                pixel[channel] = std::uint8_t(lerp8(value, f));
            }
            return;
        }
        float value[8];
        for (int c = 0; c < 8; ++c) {
            std::int16_t s;
            std::memcpy(&s, cells[c], 2);
            value[c] = s;
        }
        const std::int16_t result = std::int16_t(std::int32_t(lerp8(value, f)));
        std::memcpy(pixel, &result, 2);
    }

    void majority(const Vector3f& x, const Vector3f& u, const Vector3f& v, std::uint8_t* pixel) const {
        const unsigned bytes = pixelBytes >= 3 ? 3 : 2;
        std::vector<std::pair<std::vector<std::uint8_t>, int>> seen;
        for (int k = -1; k <= 1; ++k)
            for (int l = -1; l <= 1; ++l) {
                const Vector3f s = x + float(k) * v + float(l) * u;
                std::uint8_t cell[4] = {0, 0, 0, 0};
                if (!read(std::int64_t(std::trunc(s.x)), std::int64_t(std::trunc(s.y)), std::int64_t(std::trunc(s.z)),
                          cell))
                    volume.getOutsideValue(cell);
                std::vector<std::uint8_t> value(cell, cell + bytes);
                bool counted = false;
                for (auto& entry : seen)
                    if (entry.first == value) {
                        ++entry.second;
                        counted = true;
                    }
                if (!counted) seen.push_back({value, 1});
            }
        std::size_t best = 0;
        for (std::size_t i = 1; i < seen.size(); ++i)
            if (seen[i].second > seen[best].second) best = i;
        std::memcpy(pixel, seen[best].first.data(), bytes);
    }

    void nearest(const Vector3f& x, std::uint8_t* pixel) const {
        std::uint8_t cell[4] = {0, 0, 0, 0};
        const bool inside = read(std::int64_t(std::floor(x.x + 0.5f)), std::int64_t(std::floor(x.y + 0.5f)),
                                 std::int64_t(std::floor(x.z + 0.5f)), cell);
        if (pixelBytes >= 3) {
            std::memcpy(pixel, cell, 3);
            if (pixelBytes >= 4) pixel[3] = (cell[0] | cell[1] | cell[2]) != 0 ? 255 : 0;
            return;
        }
        if (!inside) volume.getOutsideValue(cell);
        std::memcpy(pixel, cell, 2);
    }

    const c3DImage& volume;
    unsigned pixelBytes;
};

// The image a caller prepares: every pixel the volume's outside value, so
// that pixels the clip leaves alone match what the reference samples there.
std::vector<std::uint8_t> clearedImage(const c3DImage& volume, unsigned pixelBytes, unsigned width, unsigned rows) {
    std::uint8_t outside[32] = {};
    volume.getOutsideValue(outside);
    std::vector<std::uint8_t> image(std::size_t(width) * rows * pixelBytes);
    for (std::size_t i = 0; i < image.size(); i += pixelBytes) std::memcpy(&image[i], outside, pixelBytes);
    return image;
}

struct sVolumeCase {
    std::string name;
    std::function<std::unique_ptr<c3DImage>(std::mt19937&)> make;
};

std::unique_ptr<c3DImage> uncompressed(std::int32_t kind, zemMath::Vector3<std::uint32_t> size,
                                       zemMath::Vector3<std::int32_t> offset, std::mt19937& random) {
    auto volume = std::make_unique<cUncompressedVolume>(kind, size, offset, Vector3f(1.0f, 1.0f, 1.0f));
    fillRandomVoxels(*volume, random);
    if (kind != cUncompressedVolume::Colour24) volume->chooseOutsideValue();
    return volume;
}

std::unique_ptr<c3DImage> generic(unsigned bytes, zemMath::Vector3<std::uint32_t> size,
                                  zemMath::Vector3<std::int32_t> offset, std::mt19937& random) {
    auto volume = std::make_unique<cVectorVolume>(bytes, size, offset);
    fillRandomVoxels(*volume, random);
    if (bytes == 2) volume->outside[0] = 0x34, volume->outside[1] = 0x82;
    return volume;
}

// What an action throws, empty when it throws nothing.
std::string thrownMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const zemCore::cExceptionBase& error) {
        return error.message.utf8();
    }
    return {};
}

// A colour volume of 6-bit palette bricks of 8^3 voxels as a file holds it
// (a size that leaves the last bricks partly outside), each brick of a
// random palette of its own, black in it now and then, or of one colour.
std::unique_ptr<c3DImage> colourBricks(zemMath::Vector3<std::uint32_t> size, zemMath::Vector3<std::int32_t> offset,
                                       std::mt19937& random) {
    using namespace zemImagingTest;
    sHeaderFields header;
    header.type = "Color6BitBrickVolume";
    header.size[0] = size.x, header.size[1] = size.y, header.size[2] = size.z;
    header.offset[0] = offset.x, header.offset[1] = offset.y, header.offset[2] = offset.z;
    Bytes file = typedHeader(header);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> paletteSize(1, 12);
    const std::uint32_t bricks = ((size.x + 7) / 8) * ((size.y + 7) / 8) * ((size.z + 7) / 8);
    for (std::uint32_t brick = 0; brick < bricks; ++brick) {
        std::vector<sColour> palette(std::size_t(paletteSize(random)));
        for (auto& colour : palette)
            colour = {std::uint8_t(byte(random)), std::uint8_t(byte(random)), std::uint8_t(byte(random))};
        if (palette.size() > 1 && byte(random) < 96) palette[0] = {0, 0, 0};
        std::uniform_int_distribution<std::size_t> entry(0, palette.size() - 1);
        std::vector<sColour> voxels(512);
        for (auto& voxel : voxels) voxel = palette[entry(random)];
        append(file, colourBrick(palette.size() > 1 ? voxels : std::vector<sColour>{}, palette));
    }
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    buffer->resize(int(file.size()));
    std::copy(file.begin(), file.end(), buffer->data());
    return loadVolumeFile(std::make_shared<zemIO::cBufferInputStream>(buffer), nullptr);
}

class cSampleSliceAgainstReference : public testing::TestWithParam<sVolumeCase> {};

}  // namespace

// Random planes whose rows start inside, across and outside small volumes of
// odd sizes with origin offsets: every pixel the same as the reference's, in
// every interpolation and pixel width.
TEST_P(cSampleSliceAgainstReference, EveryPixelMatchesThePlainRules) {
    std::mt19937 random(20240617);
    const std::unique_ptr<c3DImage> volume = GetParam().make(random);
    const auto& offset = volume->getOriginOffset();
    const Vector3f size(float(volume->getWidth()), float(volume->getHeight()), float(volume->getDepth()));
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_int_distribution<int> zeroStep(0, 5);
    // Image sizes that are no multiples of the tiles of a tiled walk (a
    // part of an image starts at any row), with several tiles a row.
    const unsigned sizes[][2] = {{23, 17}, {70, 37}};
    for (int plane = 0; plane < 60; ++plane) {
        const unsigned width = sizes[plane % 2][0];
        const unsigned rows = sizes[plane % 2][1];
        Vector3f origin(offset.x + size.x * (0.5f + 1.2f * unit(random)), offset.y + size.y * (0.5f + 1.2f * unit(random)),
                        offset.z + size.z * (0.5f + 1.2f * unit(random)));
        Vector3f u(unit(random), unit(random), unit(random));
        Vector3f v(unit(random), unit(random), unit(random));
        // Some planes with rows along one voxel axis (x, y or z in turn, either
        // way, some at half a voxel a pixel, some with steps of rounding size
        // on the other axes, as a plane turned by quarter turns has them): a
        // zero step must not shorten a row, and the rows along an axis take
        // the same voxels as any other.
        if (zeroStep(random) == 0) {
            const float step = (plane % 2 ? 1.0f : -1.0f) * (plane % 5 == 0 ? 0.5f : 1.0f);
            const int axis = (plane / 2) % 3;
            const float drift = plane % 3 == 1 ? 3e-7f : 0.0f;
            u = Vector3f(axis == 0 ? step : drift, axis == 1 ? step : -drift, axis == 2 ? step : drift);
        }
        if (zeroStep(random) == 0) v = Vector3f(0.0f, 0.0f, plane % 3 ? 0.5f : -1.0f);
        // The widths the generators ask for: one 16-bit channel of 16-bit
        // volumes, three or four bytes of colour volumes.
        const std::vector<unsigned> widths =
            volume->getBytesPerVoxel() == 2 ? std::vector<unsigned>{2} : std::vector<unsigned>{3, 4};
        for (unsigned pixelBytes : widths) {
            for (int interpolation : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << "plane " << plane << ", " << pixelBytes << " bytes, interpolation "
                                                << interpolation);
                const unsigned firstRow = unsigned(plane % 4);
                auto expected = clearedImage(*volume, pixelBytes, width, rows);
                auto actual = expected;
                cReferenceSampler(*volume, pixelBytes)
                    .sample(expected, origin, u, v, width, firstRow, rows - firstRow, interpolation);
                volume->sampleSlice(actual.data(), pixelBytes, origin, u, v, width, firstRow, rows - firstRow,
                                    interpolation, nullptr);
                ASSERT_EQ(expected, actual);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, cSampleSliceAgainstReference,
    testing::Values(
        sVolumeCase{"UncompressedUnsigned", [](std::mt19937& r) { return uncompressed(0, {7, 5, 3}, {0, 0, 0}, r); }},
        sVolumeCase{"UncompressedSignedOffset",
                    [](std::mt19937& r) { return uncompressed(1, {5, 9, 4}, {3, -2, 7}, r); }},
        sVolumeCase{"UncompressedColourOffset",
                    [](std::mt19937& r) { return uncompressed(2, {9, 4, 6}, {-4, 11, 2}, r); }},
        sVolumeCase{"UncompressedSignedLarger",
                    [](std::mt19937& r) { return uncompressed(1, {37, 29, 19}, {0, 0, 0}, r); }},
        sVolumeCase{"UncompressedColourLarger",
                    [](std::mt19937& r) { return uncompressed(2, {31, 26, 23}, {1, 2, 3}, r); }},
        sVolumeCase{"ColourBricksOffset",
                    [](std::mt19937& r) { return colourBricks({19, 13, 10}, {-3, 4, 1}, r); }},
        sVolumeCase{"GenericShort", [](std::mt19937& r) { return generic(2, {6, 3, 5}, {1, 1, 1}, r); }},
        sVolumeCase{"GenericColour", [](std::mt19937& r) { return generic(3, {3, 7, 5}, {0, -5, 0}, r); }},
        sVolumeCase{"SingleVoxel", [](std::mt19937& r) { return uncompressed(2, {1, 1, 1}, {2, 2, 2}, r); }}),
    [](const testing::TestParamInfo<sVolumeCase>& info) { return info.param.name; });

// The planes the views cut, each through the middle of a small volume and
// past its faces: every pixel of the array's walks (rows along an axis,
// tiles, places kept ahead of their reads) the same as the reference's, for
// 16-bit and colour voxels, in every interpolation. Rows of 70 pixels are
// longer than a ring of places and than several tiles.
TEST(c3DImageSampleSliceTest, TheWalksOfEachOrientationMatchThePlainRules) {
    std::mt19937 random(31);
    const struct {
        const char* name;
        Vector3f u;
        Vector3f v;
    } planes[] = {
        {"axial", {0.5f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}},
        {"coronal", {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}},
        {"sagittal", {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.5f}},
        {"sagittal, mirrored", {0.0f, -0.5f, 0.0f}, {0.0f, 0.0f, -0.5f}},
        {"sagittal at a voxel a pixel", {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"rows along z", {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f}},
        {"oblique", {0.44f, 0.21f, -0.12f}, {-0.08f, 0.31f, 0.37f}},
        {"oblique, steep", {0.05f, -0.47f, 0.16f}, {0.49f, 0.02f, 0.09f}},
    };
    for (std::int32_t kind : {cUncompressedVolume::Signed16, cUncompressedVolume::Colour24}) {
        const auto volume = uncompressed(kind, {23, 19, 21}, {0, 0, 0}, random);
        const std::vector<unsigned> widths =
            kind == cUncompressedVolume::Signed16 ? std::vector<unsigned>{2} : std::vector<unsigned>{3, 4};
        for (const auto& plane : planes) {
            // The middle pixel of the image on the volume's centre.
            const Vector3f centre(11.0f, 9.0f, 10.0f);
            const Vector3f origin = centre - 35.0f * plane.u - 20.0f * plane.v;
            for (unsigned pixelBytes : widths)
                for (int interpolation : {c3DImage::Nearest, c3DImage::Trilinear, c3DImage::Majority}) {
                    SCOPED_TRACE(testing::Message() << plane.name << ", kind " << kind << ", " << pixelBytes
                                                    << " bytes, interpolation " << interpolation);
                    auto expected = clearedImage(*volume, pixelBytes, 70, 40);
                    auto actual = expected;
                    cReferenceSampler(*volume, pixelBytes)
                        .sample(expected, origin, plane.u, plane.v, 70, 0, 40, interpolation);
                    volume->sampleSlice(actual.data(), pixelBytes, origin, plane.u, plane.v, 70, 0, 40, interpolation,
                                        nullptr);
                    ASSERT_EQ(expected, actual);
                }
        }
    }
}

// A volume whose accessors throw outside samples planes inside it as the
// reference does, and throws the accessors' exception for a plane that
// reaches outside, in every voxel width and interpolation.
TEST(c3DImageSampleSliceTest, VolumesThatThrowOutsideSampleByThePlainRules) {
    std::mt19937 random(77);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (std::int32_t kind : {cUncompressedVolume::Signed16, cUncompressedVolume::Colour24}) {
        auto volume = uncompressed(kind, {12, 11, 10}, {2, -3, 1}, random);
        volume->setThrowsOutside(true);
        const auto& offset = volume->getOriginOffset();
        const unsigned pixelBytes = kind == cUncompressedVolume::Colour24 ? 4 : 2;
        for (int plane = 0; plane < 20; ++plane) {
            // Six by five pixels of at most 0.3 voxels a step from a corner
            // at least 3 voxels from every face: every sample and majority
            // neighbour inside.
            const Vector3f origin(offset.x + 3.0f + 3.0f * (1.0f + unit(random)),
                                  offset.y + 3.0f + 2.5f * (1.0f + unit(random)),
                                  offset.z + 3.0f + 2.0f * (1.0f + unit(random)));
            const Vector3f u(0.3f * unit(random), 0.3f * unit(random), 0.3f * unit(random));
            const Vector3f v(0.3f * unit(random), 0.3f * unit(random), 0.3f * unit(random));
            for (int interpolation : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", plane " << plane << ", interpolation "
                                                << interpolation);
                auto expected = clearedImage(*volume, pixelBytes, 6, 5);
                auto actual = expected;
                cReferenceSampler(*volume, pixelBytes).sample(expected, origin, u, v, 6, 0, 5, interpolation);
                volume->sampleSlice(actual.data(), pixelBytes, origin, u, v, 6, 0, 5, interpolation, nullptr);
                ASSERT_EQ(expected, actual);
            }
        }
        for (int interpolation : {0, 1, 2}) {
            auto image = clearedImage(*volume, pixelBytes, 6, 5);
            EXPECT_EQ(thrownMessage([&] {
                          volume->sampleSlice(image.data(), pixelBytes, {float(offset.x) + 9.0f, float(offset.y), 4.0f},
                                              {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 6, 0, 5, interpolation, nullptr);
                      }),
                      "Specified voxel is outside the bounds of the volume (12 x 11 x 10).")
                << "interpolation " << interpolation;
        }
    }
}

// The array's and the colour bricks' own axis copies take the voxels (and
// throw) as the generic copy through the accessors does, for every voxel
// and pixel width, both directions and copies that leave the volume.
TEST(c3DImageSampleSliceTest, AxisCopiesOfTheArrayMatchTheGenericCopy) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> start(-3, 10);
    std::uniform_int_distribution<int> axis(0, 2);
    std::uniform_int_distribution<int> direction(0, 1);
    for (int kind : {0, 1, 2}) {
        auto volume = kind < 2 ? uncompressed(kind == 0 ? cUncompressedVolume::Unsigned16 : cUncompressedVolume::Colour24,
                                              {8, 7, 6}, {5, 0, -2}, random)
                               : colourBricks({11, 9, 7}, {5, 0, -2}, random);
        const std::vector<unsigned> widths = kind == 0 ? std::vector<unsigned>{2, 4} : std::vector<unsigned>{3, 4};
        for (int copy = 0; copy < 40; ++copy) {
            const auto columns = std::uint8_t(axis(random));
            const auto rowAxis = std::uint8_t((columns + 1 + direction(random)) % 3);
            const std::array<std::int8_t, 2> steps = {std::int8_t(direction(random) ? 1 : -1),
                                                      std::int8_t(direction(random) ? 1 : -1)};
            const std::array<std::int32_t, 3> first = {start(random), start(random), start(random)};
            volume->setThrowsOutside(copy % 4 == 3);
            for (unsigned pixelBytes : widths) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << ", copy " << copy << ", " << pixelBytes
                                                << " bytes");
                std::vector<std::uint8_t> expected(9 * 5 * pixelBytes, 0x5a);
                std::vector<std::uint8_t> actual = expected;
                const std::string expectedFailure = thrownMessage([&] {
                    volume->c3DImage::copyAxisSlice(expected.data(), pixelBytes, {9, 5}, {columns, rowAxis}, steps, 0,
                                                    5, first);
                });
                const std::string actualFailure = thrownMessage([&] {
                    volume->copyAxisSlice(actual.data(), pixelBytes, {9, 5}, {columns, rowAxis}, steps, 0, 5, first);
                });
                EXPECT_EQ(expectedFailure, actualFailure);
                ASSERT_EQ(expected, actual);
            }
        }
    }
}
