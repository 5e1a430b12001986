/*
 * Checks that the writer chosen for a pixel format stores colour and alpha in that format's byte
 * order, touches no byte past the pixel, and works when source and destination are the same
 * memory.
 */
#include "canvas/image/PixelWriter.h"

#include "core/math/Color3.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace zemImaging {
namespace {

struct sWriterCase {
    PixelFormat format;
    PixelWriter named;
    std::array<std::uint8_t, 5> written;     // from red 200, green 100, blue 50, alpha 128
    std::array<std::uint8_t, 5> inPlace;     // pixel 10, 20, 30 (40), alpha 255
};

TEST(PixelWriterTest, WritesTheImagesChannelOrderAndNothingBeyond) {
    const sWriterCase cases[] = {
        {PixelFormat::RGB, writePixelRGB, {200, 100, 50, 7, 7}, {10, 20, 30, 40, 7}},
        {PixelFormat::RGBA, writePixelRGBA, {200, 100, 50, 128, 7}, {10, 20, 30, 255, 7}},
        {PixelFormat::BGR, writePixelBGR, {50, 100, 200, 7, 7}, {30, 20, 10, 40, 7}},
        {PixelFormat::BGRA, writePixelBGRA, {50, 100, 200, 128, 7}, {30, 20, 10, 255, 7}},
    };
    const zemMath::Color3<unsigned char> colour(200, 100, 50);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const PixelWriter writer = pixelWriterFor(c.format);
        ASSERT_EQ(writer, c.named);
        // Bytes still 7 afterwards were not written: a three-channel writer must leave the last
        // two, a four-channel one the last.
        std::array<std::uint8_t, 5> pixel{7, 7, 7, 7, 7};
        // The writer reads three bytes from here, which relies on red, green and blue lying next
        // to each other in that order.
        writer(pixel.data(), &colour.red, 128);
        EXPECT_EQ(pixel, c.written);
        std::array<std::uint8_t, 5> own{10, 20, 30, 40, 7};
        // For BGR, 10, 20, 30 must become 30, 20, 10; storing blue before red was read would give
        // 30, 20, 30.
        writer(own.data(), own.data(), 255);
        EXPECT_EQ(own, c.inPlace);
    }
}

TEST(PixelWriterTest, HasNoWriterForGreyOrUnknownFormats) {
    for (int format : {0, 1, 6, -1})
        EXPECT_EQ(pixelWriterFor(static_cast<PixelFormat>(format)), nullptr) << format;
}

}  // namespace
}  // namespace zemImaging
