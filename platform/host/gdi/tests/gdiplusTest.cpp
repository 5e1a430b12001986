/*
 * Tests the GDI+ startup tokens and the checks made when a bitmap is built over given pixels.
 * Bitmap creation depends on the started state, so each test shuts down its tokens before it ends;
 * the first one asserts that none is alive when it begins.
 */
#include "platform/host/gdi/gdiplus.h"

#include <gtest/gtest.h>

using namespace host;

namespace {

TEST(gdiplusTest, StartedWhileAnyTokenLives) {
    ASSERT_FALSE(isGdiplusStarted());
    // The count is compared with its earlier value, because it does not fall at shutdown and other
    // tests may have raised it.
    const std::size_t before = gdiplusStartupCount();
    GdiplusToken first = 0;
    GdiplusToken second = 0;
    ASSERT_EQ(gdiplusStartup(first, {}), GpStatus::Ok);
    ASSERT_EQ(gdiplusStartup(second, {}), GpStatus::Ok);
    EXPECT_NE(first, second);
    EXPECT_EQ(gdiplusStartupCount(), before + 2);
    gdiplusShutdown(first);
    EXPECT_TRUE(isGdiplusStarted());
    gdiplusShutdown(first);  // twice changes nothing
    EXPECT_TRUE(isGdiplusStarted());
    gdiplusShutdown(second);
    EXPECT_FALSE(isGdiplusStarted());

    // Starts nonzero, so the check for 0 shows that the refused call cleared it.
    GdiplusToken refused = 5;
    GdiplusStartupInput input;
    input.GdiplusVersion = 9;
    EXPECT_EQ(gdiplusStartup(refused, input), GpStatus::UnsupportedGdiplusVersion);
    EXPECT_EQ(refused, 0u);
}

TEST(gdiplusTest, BitmapsNeedGdiplusAndRowsThatHoldThem) {
    std::uint8_t pixels[2 * 8] = {};
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat32bppARGB, pixels), nullptr);
    GdiplusToken token = 0;
    ASSERT_EQ(gdiplusStartup(token, {}), GpStatus::Ok);

    auto over = cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat32bppARGB, pixels);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->scan0(), pixels);
    EXPECT_FALSE(over->ownsPixels());
    // Three pixels of 4 bytes need 12 bytes, more than the row's 8.
    EXPECT_EQ(cGdiplusBitmap::fromScan0(3, 2, 8, PixelFormat32bppARGB, pixels), nullptr);
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 8, 0x30101, pixels), nullptr);
    EXPECT_NE(cGdiplusBitmap::fromScan0(2, 2, 8, PixelFormat24bppRGB, pixels), nullptr);
    EXPECT_EQ(cGdiplusBitmap::fromScan0(2, 2, 6, PixelFormat24bppRGB, pixels), nullptr);  // rows not 4-aligned

    // 3 × 3 = 9 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(cGdiplusBitmap::strideFor(3, PixelFormat24bppRGB), 12);
    auto owned = cGdiplusBitmap::withPixels(3, 2, PixelFormat24bppRGB, std::vector<std::uint8_t>(24, 7));
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->ownsPixels());
    EXPECT_EQ(owned->stride(), 12);
    // Two rows of 12 need 24 bytes; 23 is one short.
    EXPECT_EQ(cGdiplusBitmap::withPixels(3, 2, PixelFormat24bppRGB, std::vector<std::uint8_t>(23)), nullptr);
    gdiplusShutdown(token);
}

}  // namespace
