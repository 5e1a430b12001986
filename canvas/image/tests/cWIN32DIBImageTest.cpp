/*
 * Checks when cWIN32DIBImage makes a GDI section from its pixels, and that the section is released
 * again. Each case assigns a two-row picture to the cImage base, calls createDIBSection and reads
 * the section's header back from GDI. The count of live GDI objects, taken before the image
 * exists, ties the steps together: one more while there is a section, and the old count once the
 * image is gone.
 */
#include "canvas/image/cWIN32DIBImage.h"

#include "host/gdi/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

namespace zemImaging {
namespace {

struct sDibImageCase {
    const char* why;
    unsigned width;
    PixelFormat format;
    RowOrder rowOrder;
    // GDI expects rows in multiples of 4 bytes: three BGR pixels make 9 and get no section, four
    // make 12 and do.
    bool expectSection;
};

class cWIN32DIBImageTest : public ::testing::TestWithParam<sDibImageCase> {};

TEST_P(cWIN32DIBImageTest, MakesASectionOnlyForRowsThatFit) {
    const sDibImageCase& test = GetParam();
    const std::size_t objects = host::liveGdiObjectCount();
    {
        cWIN32DIBImage image;
        EXPECT_EQ(image.width(), 0u);
        EXPECT_EQ(image.pixelFormat(), PixelFormat::BGR);
        EXPECT_EQ(image.rowOrder(), RowOrder::TopDown);
        // The cast assigns to the base part, giving the image the pixels and layout of the case.
        static_cast<cImage&>(image) = cImage(test.rowOrder, zemMath::Dimension2<unsigned>(test.width, 2), test.format, 0);
        // Numbers the bytes 1, 2, 3 and so on, so that a shifted or swapped byte shows in the
        // comparison below.
        std::iota(image.data(), image.data() + image.rowBytes() * 2, std::uint8_t{1});

        image.createDIBSection();
        ASSERT_EQ(image.dibSection() != nullptr, test.expectSection);
        if (!test.expectSection) return;
        host::DIBSECTION section;
        ASSERT_TRUE(host::getObject(image.dibSection(), section));
        EXPECT_EQ(section.dsBmih.biWidth, static_cast<std::int32_t>(test.width));
        // A negative height is how a DIB header marks top-down rows.
        EXPECT_EQ(section.dsBmih.biHeight, test.rowOrder == RowOrder::TopDown ? -2 : 2);
        EXPECT_EQ(section.dsBmih.biBitCount, image.bytesPerPixel() * 8);
        EXPECT_EQ(section.dsBmih.biSizeImage, image.bufferSize());
        // The buffer's bytes as they were when the section was made.
        ASSERT_NE(section.dsBm.bmBits, nullptr);
        EXPECT_EQ(std::memcmp(section.dsBm.bmBits, image.data(), image.rowBytes() * 2), 0);
        // Changing the image afterwards must not reach the section, whose first byte stays 1: it
        // holds a copy and does not share the buffer.
        image.data()[0] = 200;
        EXPECT_EQ(static_cast<const std::uint8_t*>(section.dsBm.bmBits)[0], 1);
        EXPECT_EQ(host::liveGdiObjectCount(), objects + 1);

        // A second section replaces the first.
        image.createDIBSection();
        EXPECT_EQ(host::liveGdiObjectCount(), objects + 1);
    }
    EXPECT_EQ(host::liveGdiObjectCount(), objects);
}

// Test names may hold only letters, digits and underscores, so they are built from the index and
// not from the descriptive text.
INSTANTIATE_TEST_SUITE_P(
    Layouts, cWIN32DIBImageTest,
    ::testing::Values(sDibImageCase{"3-wide BGR rows of 9 bytes", 3, PixelFormat::BGR, RowOrder::TopDown, false},
                    sDibImageCase{"3-wide BGRA, top-down", 3, PixelFormat::BGRA, RowOrder::TopDown, true},
                    sDibImageCase{"3-wide BGRA, bottom-up", 3, PixelFormat::BGRA, RowOrder::BottomUp, true},
                    sDibImageCase{"4-wide BGR rows of 12 bytes", 4, PixelFormat::BGR, RowOrder::BottomUp, true},
                    sDibImageCase{"4-wide grey: GDI has no 8-bit section without a palette", 4, PixelFormat::Grey,
                                  RowOrder::TopDown, false}),
    [](const ::testing::TestParamInfo<sDibImageCase>& info) { return "case" + std::to_string(info.index); });

TEST(cWIN32DIBImageTest, EmptyImageGetsNoSection) {
    cWIN32DIBImage image;
    image.createDIBSection();
    EXPECT_EQ(image.dibSection(), nullptr);
}

}  // namespace
}  // namespace zemImaging
