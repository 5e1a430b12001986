#include "canvas/image/resampleBilinear.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zemImaging {
namespace {

using zemMath::Rectangle;

// A block whose channel k of pixel (c, r) holds c + 10 × k (and r in the
// last channel when asked), so samples tell where they were taken.
std::vector<std::uint8_t> columns(unsigned width, unsigned height, unsigned channels) {
    std::vector<std::uint8_t> block(width * height * channels);
    for (unsigned r = 0; r < height; ++r)
        for (unsigned c = 0; c < width; ++c)
            for (unsigned k = 0; k < channels; ++k)
                block[(r * width + c) * channels + k] = static_cast<std::uint8_t>(c * 2 + 10 * k);
    return block;
}

TEST(resampleBilinearTest, HalvingSamplesBetweenPixelPairs) {
    const auto source = columns(32, 32, 4);
    std::vector<std::uint8_t> target(16 * 16 * 4, 0);
    resampleBilinear(target.data(), {16, 16, 4}, {0, 0, 16, 16}, source.data(), {32, 32, 4}, {0, 0, 32, 32});
    // Source column 2c + 0.5 lies halfway between values 4c and 4c + 2.
    for (unsigned c = 0; c < 16; ++c) {
        EXPECT_EQ(target[(5 * 16 + c) * 4 + 0], 4 * c + 1) << c;
        EXPECT_EQ(target[(5 * 16 + c) * 4 + 3], 4 * c + 31) << c;
    }
}

TEST(resampleBilinearTest, DarkensTheEdgeWhereTheNeighbourLiesOutside) {
    const std::vector<std::uint8_t> source(4 * 1, 200);
    std::vector<std::uint8_t> target(3, 0);
    resampleBilinear(target.data(), {3, 1, 1}, {0, 0, 3, 1}, source.data(), {4, 1, 1}, {0, 0, 4, 1});
    // u = 0.5, 1.83, 3.17: the last has fx 0.17 toward a missing column,
    // and the row below is missing for every pixel (fy 0.5).
    EXPECT_EQ(target[0], 100);
    EXPECT_EQ(target[1], 100);
    EXPECT_EQ(target[2], 83);
}

TEST(resampleBilinearTest, PremultipliesIntoThreeChannelsAndAddsOpaqueAlpha) {
    const std::vector<std::uint8_t> rgba = {200, 100, 50, 128, 10, 20, 30, 0};
    std::vector<std::uint8_t> rgb(6, 7);
    resampleBilinear(rgb.data(), {2, 1, 3}, {0, 0, 2, 1}, rgba.data(), {2, 1, 4}, {-0.5f, -0.5f, 2, 1});
    // Source coordinates 0 and 1 exactly: no blending, then × alpha / 255.
    EXPECT_EQ(rgb, (std::vector<std::uint8_t>{100, 50, 25, 0, 0, 0}));

    const std::vector<std::uint8_t> bgr = {1, 2, 3};
    std::vector<std::uint8_t> bgra(4, 0);
    resampleBilinear(bgra.data(), {1, 1, 4}, {0, 0, 1, 1}, bgr.data(), {1, 1, 3}, {-0.5f, -0.5f, 1, 1});
    EXPECT_EQ(bgra, (std::vector<std::uint8_t>{1, 2, 3, 255}));
}

TEST(resampleBilinearTest, WritesOnlyTheChannelsBothBlocksHave) {
    const std::vector<std::uint8_t> grey = {90};
    std::vector<std::uint8_t> colour = {7, 7, 7, 7};
    resampleBilinear(colour.data(), {1, 1, 4}, {0, 0, 1, 1}, grey.data(), {1, 1, 1}, {-0.5f, -0.5f, 1, 1});
    EXPECT_EQ(colour, (std::vector<std::uint8_t>{90, 7, 7, 7}));

    const std::vector<std::uint8_t> greyAlpha = {90, 60};
    std::vector<std::uint8_t> twoChannels = {7, 7, 7};
    resampleBilinear(twoChannels.data(), {1, 1, 2}, {0, 0, 1, 1}, greyAlpha.data(), {1, 1, 2}, {-0.5f, -0.5f, 1, 1});
    EXPECT_EQ(twoChannels, (std::vector<std::uint8_t>{90, 60, 7})) << "the byte after the block stays";
}

TEST(resampleBilinearTest, KeepsPixelsOutsideTheRectangleAndNeverReadsOutsideTheSource) {
    const auto source = columns(4, 4, 1);
    std::vector<std::uint8_t> target(4 * 4, 9);
    resampleBilinear(target.data(), {4, 4, 1}, {1, 1, 2, 2}, source.data(), {4, 4, 1}, {1, 1, 2, 2});
    EXPECT_EQ(target[0], 9);
    EXPECT_EQ(target[3 * 4 + 3], 9);
    EXPECT_NE(target[1 * 4 + 1], 9);

    // Rectangles far past the source read zeros, never its neighbours in memory.
    for (const Rectangle<float>& far : {Rectangle<float>{2, 2, 100, 100}, Rectangle<float>{0, 0, 1e30f, 1e30f},
                                       Rectangle<float>{3.9f, 3.9f, 4, 4}}) {
        std::vector<std::uint8_t> out(4 * 4, 9);
        resampleBilinear(out.data(), {4, 4, 1}, {0, 0, 4, 4}, source.data(), {4, 4, 1}, far);
        EXPECT_EQ(out[3 * 4 + 3], 0);
    }
    std::vector<std::uint8_t> untouched(4, 9);
    resampleBilinear(untouched.data(), {2, 2, 1}, {0, 0, 0, 2}, source.data(), {4, 4, 1}, {0, 0, 4, 4});
    resampleBilinear(untouched.data(), {2, 2, 1}, {0, 0, 2, 2}, source.data(), {4, 4, 5}, {0, 0, 4, 4});
    EXPECT_EQ(untouched, (std::vector<std::uint8_t>(4, 9)));
}

TEST(resampleBilinearTest, HugeFiniteRectanglesReadZerosOrNothing) {
    const auto source = columns(4, 4, 1);
    struct sCase {
        Rectangle<float> dst, src;
        std::uint8_t first, second;  // pixels (0, 0) and (1, 1) of the destination
    };
    // Source coordinates beyond any integer or float: far past the block
    // they read zeros, far before it they are skipped; a destination ending
    // before the block has no rows. The last: a step of 3e68 source pixels
    // still samples source (0.5, 0.5) first, halfway between 0 and 2.
    for (const sCase& c : {sCase{{-1.5f, -1.5f, 4, 4}, {0, 0, 1e30f, 1e30f}, 0, 0},
                           sCase{{0, 0, 4, 4}, {-1e30f, -1e30f, 1e30f, 1e30f}, 9, 9},
                           sCase{{-1.5f, -1.5f, 1e-30f, 1e-30f}, {0, 0, 4, 4}, 9, 9},
                           sCase{{-3e38f, -3e38f, 3e38f, 3e38f}, {0, 0, 4, 4}, 9, 9},
                           sCase{{0, 0, 1e-30f, 1e-30f}, {0, 0, 3e38f, 3e38f}, 1, 9}}) {
        SCOPED_TRACE(::testing::Message() << c.dst.x << " " << c.dst.width << " " << c.src.x << " " << c.src.width);
        std::vector<std::uint8_t> out(4 * 4, 9);
        resampleBilinear(out.data(), {4, 4, 1}, c.dst, source.data(), {4, 4, 1}, c.src);
        EXPECT_EQ(out[0], c.first);
        EXPECT_EQ(out[5], c.second);
    }
}

}  // namespace
}  // namespace zemImaging
