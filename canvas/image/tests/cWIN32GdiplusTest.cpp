/*
 * Tests the counted use of GDI+ through cWIN32Gdiplus and the bitmaps that makeGdiplusBitmap
 * builds from a cImage. The first holder starts GDI+ and the last one to go stops it, with the
 * count and the token shared by the whole process. makeGdiplusBitmap needs a holder to be alive,
 * so the bitmap fixture takes one before each case and drops it afterwards. Each test has to leave
 * no holder behind, as the first one asserts that GDI+ is stopped when it begins.
 */
#include "canvas/image/cWIN32Gdiplus.h"

#include "canvas/cGDIPlusGraphics2D.h"
#include "canvas/image/cImage.h"
#include "canvas/image/makeGdiplusBitmap.h"

#include <gtest/gtest.h>

#include <memory>

namespace zemImaging {
namespace {

TEST(cWIN32GdiplusTest, TwoHoldersStartOnceAndStopWithTheLast) {
    ASSERT_FALSE(host::isGdiplusStarted());
    // The startup count is compared with this starting value, since earlier tests in the same
    // process may have started GDI+ too.
    const std::size_t starts = host::gdiplusStartupCount();
    auto first = std::make_unique<cWIN32Gdiplus>();
    const host::GdiplusToken token = cWIN32Gdiplus::startupToken();
    EXPECT_NE(token, 0u);
    auto second = std::make_unique<cWIN32Gdiplus>();
    EXPECT_EQ(cWIN32Gdiplus::holderCount(), 2);
    EXPECT_EQ(host::gdiplusStartupCount(), starts + 1);
    EXPECT_EQ(cWIN32Gdiplus::startupToken(), token);
    // Dropping the holder that did the starting must not stop GDI+ while the second one remains.
    first.reset();
    EXPECT_TRUE(host::isGdiplusStarted());
    second.reset();
    EXPECT_FALSE(host::isGdiplusStarted());
    EXPECT_EQ(cWIN32Gdiplus::startupToken(), 0u);
    EXPECT_EQ(cWIN32Gdiplus::holderCount(), 0);
}

TEST(cWIN32GdiplusTest, CanvasHoldsGdiplusFromItsFirstFrame) {
    {
        auto canvas = std::make_shared<zemGraphics::cGDIPlusGraphics2D>(zemMath::Dimension2<int>(8, 8), true);
        // Constructing the canvas takes no holder yet; drawing does.
        EXPECT_EQ(cWIN32Gdiplus::holderCount(), 0);
        canvas->beginDraw(zemMath::Rectangle<int>(0, 0, 8, 8));
        canvas->endDraw();
        canvas->beginDraw(zemMath::Rectangle<int>(0, 0, 8, 8));
        canvas->endDraw();
        // Two frames still add up to one holder, which the canvas keeps between them and gives up
        // when it is destroyed.
        EXPECT_EQ(cWIN32Gdiplus::holderCount(), 1);
        EXPECT_TRUE(host::isGdiplusStarted());
    }
    EXPECT_FALSE(host::isGdiplusStarted());
}

// makeGdiplusBitmap: the 2 x 1 picture (10, 20, 30[, 40]) (50, 60, 70[, 80])
// in each layout, and what the bitmap holds.
struct sWrapCase {
    const char* why;
    PixelFormat format;
    // 0 stands for samples of one byte; the other value used here, 2, gives samples of two bytes.
    std::int32_t componentType;
    unsigned width;
    bool premultiplied;
    std::int32_t expectedFormat;
    // True when the bitmap points straight at the image's buffer, in which case the image has to
    // outlive the bitmap.
    bool inPlace;
    std::uint8_t expectedFirst[4];  // blue, green, red, alpha of pixel 0
};

class cMakeGdiplusBitmapTest : public ::testing::TestWithParam<sWrapCase> {
protected:
    void SetUp() override { holder = std::make_unique<cWIN32Gdiplus>(); }
    // Runs after the test body has returned, so the bitmap made there is gone before GDI+ stops.
    void TearDown() override { holder.reset(); }
    std::unique_ptr<cWIN32Gdiplus> holder;
};

TEST_P(cMakeGdiplusBitmapTest, WrapsOrConvertsThePixels) {
    const sWrapCase& test = GetParam();
    cImage image(zemMath::Dimension2<unsigned>(test.width, 1), test.format, test.componentType, nullptr);
    image.setPremultipliedAlpha(test.premultiplied);
    const int componentBytes = test.componentType ? 2 : 1;
    // Two 16-bit BGRA pixels take 16 bytes, hence 8 samples: sample 0 puts 10 in byte 1, sample 1
    // puts 20 in byte 3. With one-byte samples the index is simply i.
    for (unsigned i = 0; i < image.rowBytes() / componentBytes; ++i) {
        // Samples 10, 20, 30, ...; a 16-bit sample carries it in its high byte.
        image.data()[i * componentBytes + componentBytes - 1] = static_cast<std::uint8_t>(10 * (i + 1));
    }
    const auto bitmap = makeGdiplusBitmap(image);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->width(), static_cast<std::int32_t>(test.width));
    EXPECT_EQ(bitmap->pixelFormat(), test.expectedFormat);
    EXPECT_EQ(bitmap->scan0() == image.data(), test.inPlace);
    // GDI+ rows advance in multiples of 4 bytes. Two BGR pixels fill only 6, so that case needs a
    // copy with a longer row.
    EXPECT_EQ(bitmap->stride() % 4, 0);
    // A 24-bit bitmap has no alpha, so the fourth expected value is left out of the comparison.
    const int bytes = test.expectedFormat == host::PixelFormat24bppRGB ? 3 : 4;
    for (int i = 0; i < bytes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bitmap->scan0()[i], test.expectedFirst[i]);
    }
}

// The order of the samples explains the expected values: RGB 10, 20, 30 is stored blue first as
// 30, 20, 10, and a grey of 10 fills three channels. For grey with alpha, the second sample, 20,
// becomes the alpha.
INSTANTIATE_TEST_SUITE_P(
    Layouts, cMakeGdiplusBitmapTest,
    ::testing::Values(
        sWrapCase{"BGR, aligned rows", PixelFormat::BGR, 0, 4, false, host::PixelFormat24bppRGB, true, {10, 20, 30, 0}},
        sWrapCase{"BGRA", PixelFormat::BGRA, 0, 2, false, host::PixelFormat32bppARGB, true, {10, 20, 30, 40}},
        sWrapCase{"BGRA premultiplied", PixelFormat::BGRA, 0, 2, true, host::PixelFormat32bppPARGB, true,
                  {10, 20, 30, 40}},
        sWrapCase{"BGR, rows of 6 bytes", PixelFormat::BGR, 0, 2, false, host::PixelFormat24bppRGB, false,
                  {10, 20, 30, 0}},
        sWrapCase{"RGB turned blue first", PixelFormat::RGB, 0, 4, false, host::PixelFormat24bppRGB, false,
                  {30, 20, 10, 0}},
        sWrapCase{"RGBA turned blue first", PixelFormat::RGBA, 0, 2, false, host::PixelFormat32bppARGB, false,
                  {30, 20, 10, 40}},
        sWrapCase{"grey into all colours", PixelFormat::Grey, 0, 4, false, host::PixelFormat24bppRGB, false,
                  {10, 10, 10, 0}},
        sWrapCase{"grey and alpha", PixelFormat::GreyAlpha, 0, 2, false, host::PixelFormat32bppARGB, false,
                  {10, 10, 10, 20}},
        sWrapCase{"16-bit BGRA by high bytes", PixelFormat::BGRA, 2, 2, false, host::PixelFormat32bppARGB, false,
                  {10, 20, 30, 40}}),
    [](const ::testing::TestParamInfo<sWrapCase>& info) { return "case" + std::to_string(info.index); });

TEST(cMakeGdiplusBitmapTest, EmptyWithoutPixelsOrWithoutGdiplus) {
    cImage image(zemMath::Dimension2<unsigned>(4, 1), PixelFormat::BGRA, 0, nullptr);
    EXPECT_EQ(makeGdiplusBitmap(image), nullptr);  // GDI+ not started
    // Declared after the first call on purpose: the same image gives no bitmap before this line
    // and one after it.
    cWIN32Gdiplus holder;
    EXPECT_NE(makeGdiplusBitmap(image), nullptr);
    cImage empty(zemMath::Dimension2<unsigned>(0, 0), PixelFormat::BGRA, 0, nullptr);
    EXPECT_EQ(makeGdiplusBitmap(empty), nullptr);
}

}  // namespace
}  // namespace zemImaging
