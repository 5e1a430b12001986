/*
 * Checks that a brightness change adds the same amount to each pixel of a rectangle, stops at
 * black and white, and leaves the rest alone. The fixture draws a known grey ramp into a memory
 * bitmap, the tests call the function on its DC and compare single pixels. GDI+ has to run for the
 * function to have an effect, and the last test stops it for a moment to show that.
 */
#include "platform/win32/detail/adjustBrightness.h"

#include "host/gdi/gdi.h"
#include "host/gdi/gdiplus.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace zemUI;

// A 16 x 16 bitmap whose pixel (x, y) is grey 16 × x, with GDI+ running.
class adjustBrightnessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(host::gdiplusStartup(token, {}), host::GpStatus::Ok);
        dc = host::createCompatibleDC(nullptr);
        bitmap = host::createCompatibleBitmap(nullptr, 16, 16);
        // The former object is kept because a bitmap cannot be deleted properly while it is
        // selected; TearDown selects this one back first.
        previous = host::selectObject(dc, bitmap);
        paintGradient();
    }
    void paintGradient() {
        for (int x = 0; x < 16; ++x) {
            const auto grey = static_cast<std::uint8_t>(16 * x);
            const host::HBRUSH brush = host::createSolidBrush(host::rgb(grey, grey, grey));
            host::fillRect(dc, {x, 0, x + 1, 16}, brush);
            host::deleteObject(brush);
        }
    }
    void TearDown() override {
        host::selectObject(dc, previous);
        host::deleteObject(bitmap);
        host::deleteDC(dc);
        host::gdiplusShutdown(token);
    }

    host::GdiplusToken token = 0;
    host::HDC dc = nullptr;
    host::HBITMAP bitmap = nullptr;
    host::HGDIOBJ previous = nullptr;
};

// Red stands for the grey, as all three channels are equal.
int greyAt(host::HDC dc, int x, int y) {
    return host::getRValue(host::getPixel(dc, x, y));
}

TEST_F(adjustBrightnessTest, AddsTheAmountInsideTheRectangleOnly) {
    struct sCase {
        float amount;
        bool fromBitmap;
        host::RECT rect;
        int expected[16];  // the row at y = 8 afterwards
    };
    // The amount is a share of 255: 0.25 adds about 64, so x = 4 goes from 64 to 128. With -0.5, x
    // = 8 falls from 128 to 0 and x = 9 from 144 to 16.
    const sCase cases[] = {
        {0.25f, false, {4, 4, 12, 12}, {0, 16, 32, 48, 128, 144, 160, 176, 192, 208, 224, 240, 192, 208, 224, 240}},
        {-0.5f, false, {0, 0, 16, 16}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 32, 48, 64, 80, 96, 112}},
        {1.0f, false, {0, 0, 16, 16}, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
        // From the bitmap: its pixels from (0, 0), here the DC's own.
        {0.25f, true, {0, 0, 8, 16}, {64, 80, 96, 112, 128, 144, 160, 176, 128, 144, 160, 176, 192, 208, 224, 240}},
    };
    for (const auto& test : cases) {
        // The cases change the same bitmap, so each needs a fresh ramp.
        paintGradient();
        SCOPED_TRACE(test.amount);
        detail::adjustBrightness(dc, test.rect, test.fromBitmap ? bitmap : nullptr, test.amount);
        for (int x = 0; x < 16; ++x) EXPECT_NEAR(greyAt(dc, x, 8), test.expected[x], 1) << "x " << x;
        // Row 0 lies above the first case's rectangle and has to keep its 240 there.
        EXPECT_NEAR(greyAt(dc, 15, 0), test.rect.top > 0 ? 240 : test.expected[15], 1);
    }
}

TEST_F(adjustBrightnessTest, WithoutAnImageTheRectangleStaysCleared) {
    EXPECT_EQ(detail::bitmapFromHBITMAP(bitmap, 0, 16), nullptr);
    const auto copy = detail::bitmapFromHBITMAP(bitmap, 16, 16);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pixelFormat(), host::PixelFormat32bppPARGB);
    // Pixel 5 of the first row, four bytes a pixel in the order blue, green, red, alpha: the red
    // byte is 16 × 5 = 80.
    EXPECT_EQ(copy->scan0()[5 * 4 + 2], 80);

    // A rectangle without area changes nothing, nor does anything while
    // GDI+ is not running.
    detail::adjustBrightness(dc, {2, 2, 2, 9}, nullptr, 0.5f);
    EXPECT_EQ(greyAt(dc, 2, 4), 32);

    host::gdiplusShutdown(token);
    detail::adjustBrightness(dc, {0, 0, 16, 16}, nullptr, 0.5f);
    EXPECT_EQ(greyAt(dc, 3, 3), 48);
    // TearDown shuts GDI+ down with this token, so it has to be running again.
    ASSERT_EQ(host::gdiplusStartup(token, {}), host::GpStatus::Ok);
}

}  // namespace
