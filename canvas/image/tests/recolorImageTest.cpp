/*
 * Runs recolorImage over strips one pixel high and compares single pixels of the result with the
 * source. The four test pixels cover an opaque match, a colour to be left alone, an invisible
 * pixel and a half-transparent one. The tests fix three rules: the result is a new image, alpha
 * stays as it was, and a layout without alpha is copied with its colours untouched.
 */
#include "canvas/image/recolorImage.h"

#include "canvas/image/PixelFormat.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zemImaging {
namespace {

using Colour = zemMath::Color3<unsigned char>;
using Pixel = std::array<std::uint8_t, 4>;

// Four RGBA pixels: white, a red, the same red invisible, a half-transparent
// blue.
const std::vector<Pixel> kPixels = {{255, 255, 255, 255}, {200, 10, 10, 255}, {200, 10, 10, 0}, {0, 0, 200, 128}};
const Colour kGreen{0, 180, 0};

// The bytes are not reordered for the format, so BGRA reads the first byte of each pixel as blue.
// Four pixels of 4 bytes fill 16 bytes, and the row needs no padding.
cImage fourPixels(PixelFormat format) {
    std::vector<std::uint8_t> bytes;
    for (const Pixel& pixel : kPixels) bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    return cImage({4, 1}, format, 0, bytes.data());
}

// Gives the bytes in their stored order, so index 0 is blue in a BGRA image. EXPECT is used
// because ASSERT cannot be used in a function that returns a value.
Pixel pixelAt(const cImage& image, std::uint32_t x) {
    Pixel pixel{};
    EXPECT_TRUE(image.getPixel(x, 0, pixel.data()));
    return pixel;
}

TEST(recolorImageTest, RecolorsVisiblePixelsByTheOptionsKeepingAlpha) {
    const Pixel white = kPixels[0];
    const Pixel greenOpaque{0, 180, 0, 255};
    // The colour is stored as given and not scaled by alpha: green stays 180 at alpha 128.
    const Pixel greenHalf{0, 180, 0, 128};
    struct sCase {
        const char* name;
        std::optional<Colour> exceptColour;
        std::optional<Colour> onlyColour;
        std::array<Pixel, 4> expected;
    };
    const sCase cases[] = {
        {"every visible pixel", std::nullopt, std::nullopt, {greenOpaque, greenOpaque, kPixels[2], greenHalf}},
        {"all but white", Colour{255, 255, 255}, std::nullopt, {white, greenOpaque, kPixels[2], greenHalf}},
        {"only the red", std::nullopt, Colour{200, 10, 10}, {white, greenOpaque, kPixels[2], kPixels[3]}},
    };
    const cImage source = fourPixels(PixelFormat::RGBA);
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto recoloured = recolorImage(source, kGreen, c.exceptColour, c.onlyColour);
        ASSERT_NE(recoloured, nullptr);
        for (std::uint32_t x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(*recoloured, x), c.expected[x]) << x;
        EXPECT_EQ(pixelAt(source, 1), kPixels[1]) << "the source is left as it was";
    }
}

TEST(recolorImageTest, BlueFirstPixelsKeepTheirByteOrder) {
    // The red pixel read as blue first is (10, 10, 200): only it is blue.
    const cImage source = fourPixels(PixelFormat::BGRA);
    // The new colour is given as red 200, green 180, blue 10, so pixel 1 has to hold the bytes 10,
    // 180, 200.
    const auto recoloured = recolorImage(source, Colour{200, 180, 10}, std::nullopt, Colour{10, 10, 200});
    ASSERT_NE(recoloured, nullptr);
    EXPECT_EQ(recoloured->pixelFormat(), PixelFormat::BGRA);
    EXPECT_EQ(pixelAt(*recoloured, 0), kPixels[0]);
    EXPECT_EQ(pixelAt(*recoloured, 1), (Pixel{10, 180, 200, 255}));
    EXPECT_EQ(pixelAt(*recoloured, 3), kPixels[3]);
}

TEST(recolorImageTest, LayoutsWithoutAlphaAreCopiedUnchanged) {
    // Rows are padded to 4 bytes.
    const std::vector<std::uint8_t> bytes{200, 10, 10, 0, 0, 200, 0, 0};
    const cImage source({2, 1}, PixelFormat::RGB, 0, bytes.data());
    // With neither filter set, visible pixels of an RGBA image would turn green; here the missing
    // alpha alone keeps them as they are.
    const auto copy = recolorImage(source, kGreen, std::nullopt, std::nullopt);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), &source);
    std::array<std::uint8_t, 3> pixel{};
    ASSERT_TRUE(copy->getPixel(0, 0, pixel.data()));
    EXPECT_EQ(pixel, (std::array<std::uint8_t, 3>{200, 10, 10}));
}

}  // namespace
}  // namespace zemImaging
