/*
 * Checks cImage from its raw bytes outwards: how rows and the allocation are laid out, how pixels
 * and regions are read, written, copied and filled, and how changed rows reach listeners. counting
 * gives the buffer bytes that name their own position, bytesOf takes a snapshot of the whole
 * buffer, and cChangeLog collects what imageChanged reports. A test usually builds a small image,
 * performs one operation and compares the snapshot with bytes worked out by hand. The order of
 * calls matters where rows are noted, because notifyChanged hands over the noted range and starts
 * a new one. The last tests cover format choice and the window that turns 16-bit samples into
 * grey.
 */
#include "canvas/image/cImage.h"

#include "canvas/image/PixelFormat.h"
#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace zemImaging {
namespace {

using zemMath::Dimension2;
using zemMath::Point2;

struct sChange {
    unsigned first, last;
    bool operator==(const sChange&) const = default;
};

// Records every imageChanged of one image.
struct cChangeLog {
    // The listener keeps this log's address, so a log must not be copied or moved once built, and
    // must still exist whenever its image notifies.
    explicit cChangeLog(cImage& image) {
        image.imageChanged.addListener(1, [this](cImage*, unsigned first, unsigned last) {
            changes.push_back({first, last});
        });
    }
    std::vector<sChange> changes;
};

// Takes bufferSize bytes, not rowBytes times height, so the bytes added by rounding are compared
// as well and a stray write into them shows.
std::vector<std::uint8_t> bytesOf(const cImage& image) {
    return {image.data(), image.data() + image.bufferSize()};
}

// An image whose byte i holds i (mod 256), so every copy shows where it came from.
cImage counting(Dimension2<unsigned> size, PixelFormat format, RowOrder order = RowOrder::TopDown) {
    // Writes through data(), rounding bytes included. A 2 x 2 Grey image therefore holds 0 to 7,
    // although its pixels are only bytes 0 to 3.
    cImage image(order, size, format, componentType8Bit);
    std::iota(image.data(), image.data() + image.bufferSize(), std::uint8_t{0});
    return image;
}

// The 3 x 2 BGR case has rows of 9 bytes, rounded to 12 and taken twice: 24. The second row still
// starts at byte 9, so the spare 6 bytes all lie at the end of the buffer. A format value without
// a known layout gives zero channels and an empty buffer instead of an exception.
TEST(cImageTest, LaysOutRowsPaddedBufferAndPixelBytes) {
    struct sLayout {
        Dimension2<unsigned> size;
        PixelFormat format;
        std::int32_t componentType;
        std::uint32_t channels, bytesPerPixel, rowBytes, bufferSize;
    };
    // Rows are packed; the allocation is rowBytes rounded up to 4, times height.
    const sLayout layouts[] = {
        {{3, 2}, PixelFormat::BGR, 0, 3, 3, 9, 24},
        {{3, 2}, PixelFormat::Grey, 0, 1, 1, 3, 8},
        {{5, 1}, PixelFormat::GreyAlpha, 0, 2, 2, 10, 12},
        {{2, 2}, PixelFormat::RGBA, componentType16Bit, 4, 8, 16, 32},
        {{3, 3}, PixelFormat::RGB, componentType16Bit, 3, 6, 18, 60},
        {{4, 1}, PixelFormat::BGRA, 0, 4, 4, 16, 16},
        {{2, 2}, static_cast<PixelFormat>(9), 0, 0, 0, 0, 0},
        {{0, 0}, PixelFormat::BGRA, 0, 4, 4, 0, 0},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(static_cast<int>(layout.format));
        cImage image(RowOrder::TopDown, layout.size, layout.format, layout.componentType);
        EXPECT_EQ(image.channels(), layout.channels);
        EXPECT_EQ(image.bytesPerPixel(), layout.bytesPerPixel);
        EXPECT_EQ(image.rowBytes(), layout.rowBytes);
        EXPECT_EQ(image.bufferSize(), layout.bufferSize);
        // A new buffer is all zeros, rounding bytes included; later tests rely on this when they
        // expect 0 in places nobody wrote.
        EXPECT_EQ(bytesOf(image), std::vector<std::uint8_t>(layout.bufferSize, 0));
        EXPECT_FALSE(image.hasTransparency());
        EXPECT_EQ(image.pixelSpacing(), (Point2<float>{1, 1}));
    }
}

// 65536 x 65536 BGR needs 3 x 2^32 bytes, which cut to 32 bits would be 0 and look like a valid
// empty image. In the second case the row alone, 0xFFFFFFFF x 8 bytes, already overflows.
TEST(cImageTest, RefusesABufferBeyondThirtyTwoBits) {
    EXPECT_THROW(cImage(RowOrder::TopDown, {65536, 65536}, PixelFormat::BGR, 0), zemCore::cExceptionBase);
    EXPECT_THROW(cImage(RowOrder::TopDown, {0xFFFFFFFFu, 1}, PixelFormat::BGRA, componentType16Bit),
                 zemCore::cExceptionBase);
    cImage image(RowOrder::TopDown, {2, 2}, PixelFormat::BGR, 0);
    // 40000 x 40000 x 4 is 6.4 billion bytes. The refusal has to come before any member changes,
    // so the image keeps its size and its 16 bytes (rows of 6, rounded to 8, twice).
    EXPECT_THROW(image.reshape({40000, 40000}, PixelFormat::BGRA, 0, false), zemCore::cExceptionBase);
    EXPECT_EQ(image.size(), (Dimension2<unsigned>{2, 2}));
    EXPECT_EQ(image.bufferSize(), 16u);
}

TEST(cImageTest, PixelAccessUsesRowBytesAndSkipsOutside) {
    cImage image(RowOrder::BottomUp, {3, 2}, PixelFormat::BGR, 0);
    const std::uint8_t pixel[] = {1, 2, 3};
    image.setPixel(1, 1, pixel);
    // Pixel (1, 1) starts at byte 12 whatever the row order says.
    EXPECT_EQ(image.data()[12], 1);
    EXPECT_EQ(image.data()[14], 3);
    std::uint8_t out[3] = {9, 9, 9};
    EXPECT_TRUE(image.getPixel(1, 1, out));
    EXPECT_EQ((std::array<std::uint8_t, 3>{out[0], out[1], out[2]}), (std::array<std::uint8_t, 3>{1, 2, 3}));
    // Column 3 is one past the right edge. A failed read also clears the output, so the 9s are
    // replaced and the caller never sees leftovers.
    EXPECT_FALSE(image.getPixel(3, 0, out));
    EXPECT_EQ((std::array<std::uint8_t, 3>{out[0], out[1], out[2]}), (std::array<std::uint8_t, 3>{0, 0, 0}));

    // Five grey pixels occupy an allocation of 8 bytes, so pixel (5, 0) would land inside the
    // buffer. Only a check against the width, not against the buffer size, keeps it out.
    cImage narrow(RowOrder::TopDown, {5, 1}, PixelFormat::Grey, 0);
    cChangeLog log(narrow);
    const auto before = bytesOf(narrow);
    narrow.setPixel(5, 0, pixel);
    EXPECT_EQ(bytesOf(narrow), before);
    narrow.notifyChanged(false);
    // noChangedRow with 0 is the empty range. Listeners are called even then, so they must be
    // ready for a report without rows.
    EXPECT_EQ(log.changes, (std::vector<sChange>{{cImage::noChangedRow, 0}}));
}

// The flag is sticky: setPixel raises it for a fourth byte below 255 but never lowers it, since
// another pixel could still be transparent. Only a scan of the whole picture can tell.
TEST(cImageTest, SetPixelNotesTransparencyOfFourChannelsOnly) {
    cImage rgba(RowOrder::TopDown, {2, 1}, PixelFormat::RGBA, 0);
    const std::uint8_t opaque[] = {1, 2, 3, 255}, clear[] = {1, 2, 3, 0};
    rgba.setPixel(0, 0, opaque);
    EXPECT_FALSE(rgba.hasTransparency());
    rgba.setPixel(1, 0, clear);
    EXPECT_TRUE(rgba.hasTransparency());
    rgba.setPixel(1, 0, opaque);
    EXPECT_TRUE(rgba.hasTransparency()) << "only updateTransparency clears it";
    rgba.updateTransparency();
    EXPECT_FALSE(rgba.hasTransparency());

    cImage bgr(RowOrder::TopDown, {1, 1}, PixelFormat::BGR, 0);
    // Just three bytes belong to a BGR pixel, so the 0 in the fourth byte of clear must play no
    // part.
    bgr.setPixel(0, 0, clear);
    bgr.updateTransparency();
    EXPECT_FALSE(bgr.hasTransparency());
}

// Each image has an opaque first pixel and the tested one second, so a scan that stops after one
// pixel would miss the transparent cases. The bytes 00 FF form 0xFF00, which is below 0xFFFF and
// so transparent, although the high byte alone looks opaque.
TEST(cImageTest, UpdateTransparencyReadsTheAlphaSampleOfEveryLayoutWithOne) {
    struct sAlphaCase {
        PixelFormat format;
        std::int32_t componentType;
        std::vector<std::uint8_t> pixel;
        bool transparent;
    };
    // 16-bit samples are little-endian: alpha is the last two bytes.
    const sAlphaCase cases[] = {
        {PixelFormat::GreyAlpha, 0, {10, 255}, false},
        {PixelFormat::GreyAlpha, 0, {10, 254}, true},
        {PixelFormat::GreyAlpha, componentType16Bit, {1, 2, 0xFF, 0xFF}, false},
        {PixelFormat::GreyAlpha, componentType16Bit, {1, 2, 0x00, 0xFF}, true},
        {PixelFormat::RGBA, componentType16Bit, {1, 2, 3, 4, 5, 6, 0xFF, 0xFF}, false},
        {PixelFormat::BGRA, componentType16Bit, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF}, true},
        {PixelFormat::BGRA, 0, {1, 2, 3, 255}, false},
        {PixelFormat::Grey, 0, {0}, false},
    };
    for (const sAlphaCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.format) << " " << c.componentType << " "
                                          << static_cast<int>(c.pixel.back()));
        cImage image(RowOrder::TopDown, {2, 1}, c.format, c.componentType);
        const std::size_t bytes = image.bytesPerPixel();
        // Must stop the test on a mismatch, because the copies below take this many bytes from
        // c.pixel.
        ASSERT_EQ(bytes, c.pixel.size());
        std::vector<std::uint8_t> opaque(bytes, 0xFF);
        std::memcpy(image.data(), opaque.data(), bytes);
        std::memcpy(image.data() + bytes, c.pixel.data(), bytes);
        image.updateTransparency();
        EXPECT_EQ(image.hasTransparency(), c.transparent);
    }
}

// Rows 7 and 3 merge into one range, 3 to 7, whatever order they were set in. setPixel notes the
// row itself as the last one, while writeRegion notes the row after its region: 4 + 3 = 7. Both
// forms reach listeners, so code that reads the second number has to allow for either.
TEST(cImageTest, ReportsDirtyRowsOnceToListeners) {
    cImage image(RowOrder::TopDown, {4, 10}, PixelFormat::BGRA, 0);
    cChangeLog log(image);
    const std::uint8_t pixel[] = {1, 2, 3, 4};
    image.setPixel(2, 7, pixel);
    image.setPixel(1, 3, pixel);
    image.notifyChanged(false);
    const std::uint8_t bytes[2 * 3 * 4] = {};
    image.writeRegion(0, 4, 2, 3, bytes);
    image.notifyChanged(false);
    // With true the whole height is reported, here 0 to 10, though nothing is pending. The call
    // after it shows that this too leaves an empty range behind.
    image.notifyChanged(true);
    image.notifyChanged(false);
    EXPECT_EQ(log.changes, (std::vector<sChange>{{3, 7}, {4, 7}, {0, 10}, {cImage::noChangedRow, 0}}));
}

// Without a listener, notifyChanged must not drop the range, or a view attached later would miss
// row 5. Once the log listens, row 2 joins the kept row 5 and one report covers both.
TEST(cImageTest, KeepsDirtyRowsWhileNobodyListens) {
    cImage image(RowOrder::TopDown, {2, 8}, PixelFormat::Grey, 0);
    const std::uint8_t pixel[] = {7};
    image.setPixel(0, 5, pixel);
    image.notifyChanged(false);
    EXPECT_EQ(image.firstChangedRow(), 5u);
    cChangeLog log(image);
    image.setPixel(0, 2, pixel);
    image.notifyChanged(false);
    EXPECT_EQ(log.changes, (std::vector<sChange>{{2, 5}}));
}

// The row noted by setPixel is forgotten as soon as the direct write begins, so the next report is
// empty. A caller that still needs row 1 reported has to notify before asking for the pointer.
TEST(cImageTest, DirectWriteStartsAFreshRange) {
    cImage image(RowOrder::TopDown, {2, 8}, PixelFormat::Grey, 0);
    cChangeLog log(image);
    const std::uint8_t pixel[] = {7};
    image.setPixel(0, 1, pixel);
    std::uint8_t* rows = image.beginDirectWrite();
    EXPECT_EQ(rows, image.data());
    EXPECT_EQ(image.firstChangedRow(), cImage::noChangedRow);
    image.notifyChanged(false);
    EXPECT_EQ(log.changes, (std::vector<sChange>{{cImage::noChangedRow, 0}}));
}

TEST(cImageTest, WriteRegionChecksBoundsBeforeWriting) {
    cImage tiny(RowOrder::TopDown, {1, 1}, PixelFormat::Grey, 0);
    // Width 0 ends the call before the bounds are checked: height 5 exceeds this one-row image,
    // yet nothing is thrown, the null source is not read and no row is noted.
    tiny.writeRegion(0, 0, 0, 5, nullptr);
    EXPECT_EQ(tiny.firstChangedRow(), cImage::noChangedRow);

    cImage image = counting({2, 2}, PixelFormat::Grey);
    const auto before = bytesOf(image);
    const std::uint8_t bytes[] = {50, 51};
    try {
        image.writeRegion(1, 0, 2, 1, bytes);
        ADD_FAILURE() << "a region past the right edge was accepted";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "Region exceeds boundaries of image.");
    }
    // Row 0xFFFFFFFF plus height 2 wraps to 1 in 32 bits, which would pass a plain comparison with
    // the height. The snapshot below confirms that neither refused call wrote part of its region.
    EXPECT_THROW(image.writeRegion(0, 0xFFFFFFFFu, 1, 2, bytes), zemCore::cExceptionBase);
    EXPECT_EQ(bytesOf(image), before);

    // The source is packed to the region's own width, one byte per row here: 50 goes to byte 1 and
    // 51 to byte 3, the second column of both rows.
    image.writeRegion(1, 0, 1, 2, bytes);
    EXPECT_EQ(bytesOf(image), (std::vector<std::uint8_t>{0, 50, 2, 51, 4, 5, 6, 7}));
    // A null source is accepted for a region with an area as well. Both writes end at row 2, as 0
    // + 2 and 1 + 1.
    image.writeRegion(0, 1, 2, 1, nullptr);
    EXPECT_EQ(image.lastChangedRow(), 2u);
}

TEST(cImageTest, RegionFormsOfTheBaseWorkPixelByPixel) {
    cImage source = counting({3, 3}, PixelFormat::RGB);
    std::vector<std::uint8_t> region(2 * 2 * 3);
    source.readRegion(1, 1, 2, 2, region.data());
    // Packed rows of 9 bytes: pixel (1, 1) starts at 12, (1, 2) at 21.
    EXPECT_EQ(region, (std::vector<std::uint8_t>{12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26}));

    cImage target(RowOrder::TopDown, {2, 2}, PixelFormat::RGB, 0);
    // Of this 2 x 2 region only pixel (2, 2) lies in the source; it starts at byte 2 x 9 + 2 x 3 =
    // 24. The other three pixels of the target become zeros, and the read does not fail.
    source.readRegion(2, 2, 2, 2, target);
    std::uint8_t pixel[3];
    target.getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 24);
    target.getPixel(1, 0, pixel);
    EXPECT_EQ(pixel[0], 0) << "outside the source reads as zeros";

    cImage canvas(RowOrder::TopDown, {3, 3}, PixelFormat::RGB, 0);
    // The qualified name calls the base class's own form without virtual dispatch. Three of the
    // four pixels fall off the canvas and are skipped, so the last noted row is 2 and not the
    // region's end, 4.
    canvas.c2DImage::writeRegion(2, 2, 2, 2, source);
    canvas.getPixel(2, 2, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(canvas.lastChangedRow(), 2u);
}

TEST(cImageTest, CopyRegionSwapsRedAndBlueOfSameSizedPixels) {
    cImage bgra = counting({2, 2}, PixelFormat::BGRA);
    cImage rgba(RowOrder::TopDown, {3, 3}, PixelFormat::RGBA, 0);
    // The arguments are source corner, target corner and size. The size 5 x 5 is cut to the 2 x 2
    // pixels both images share. Source pixel (1, 1) holds 12 to 15 and arrives as 14, 13, 12, 15:
    // bytes 0 and 2 change places and alpha stays.
    rgba.copyRegion(bgra, {0, 0}, {1, 1}, {5, 5});
    std::uint8_t pixel[4];
    rgba.getPixel(1, 1, pixel);
    EXPECT_EQ((std::array<std::uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
              (std::array<std::uint8_t, 4>{2, 1, 0, 3}));
    rgba.getPixel(2, 2, pixel);
    EXPECT_EQ((std::array<std::uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
              (std::array<std::uint8_t, 4>{14, 13, 12, 15}));
    // copyRegion notes no rows, so its caller is responsible for telling listeners.
    EXPECT_EQ(rgba.firstChangedRow(), cImage::noChangedRow);

    cImage same(RowOrder::TopDown, {2, 2}, PixelFormat::BGRA, 0);
    // With equal formats the bytes go across unswapped: source pixel (1, 0) starts at byte 4, and
    // that value appears in target pixel (0, 1).
    same.copyRegion(bgra, {1, 0}, {0, 1}, {1, 1});
    same.getPixel(0, 1, pixel);
    EXPECT_EQ(pixel[0], 4);

    cImage bgr = counting({2, 2}, PixelFormat::BGR);
    const auto before = bytesOf(bgr);
    bgr.copyRegion(bgra, {0, 0}, {0, 0}, {2, 2});
    EXPECT_EQ(bytesOf(bgr), before) << "pixels of other sizes are not copied";
    bgr.copyRegion(counting({2, 2}, PixelFormat::RGB), {2, 0}, {0, 0}, {2, 2});
    EXPECT_EQ(bytesOf(bgr), before) << "a source corner outside copies nothing";
}

// Unlike assignment, copyFrom leaves size, format and row order of the target alone and fills only
// the area both have. Missing alpha comes from the second argument; the third pixel of the target
// lies outside the source and keeps its zeros. It notifies by itself, with the end of the range
// one past the last row.
TEST(cImageTest, CopyFromKeepsLayoutAndAddsDefaultAlpha) {
    cImage bgr = counting({2, 2}, PixelFormat::BGR);
    cImage rgba(RowOrder::TopDown, {3, 1}, PixelFormat::RGBA, 0);
    cChangeLog log(rgba);
    rgba.copyFrom(bgr, 77);
    // One common row of two pixels, bytes 0 to 2 unchanged.
    EXPECT_EQ(bytesOf(rgba), (std::vector<std::uint8_t>{0, 1, 2, 77, 3, 4, 5, 77, 0, 0, 0, 0}));
    EXPECT_EQ(log.changes, (std::vector<sChange>{{0, 1}}));

    cImage grey = counting({2, 2}, PixelFormat::Grey);
    cImage fromColour(RowOrder::TopDown, {2, 2}, PixelFormat::Grey, 0);
    // Going from three channels to one takes the first byte of each pixel, 0, 3, 6 and 9, and does
    // not weigh the colours into a brightness.
    fromColour.copyFrom(bgr, 0);
    EXPECT_EQ(bytesOf(fromColour), (std::vector<std::uint8_t>{0, 3, 6, 9, 0, 0, 0, 0}));

    cImage flipped(RowOrder::BottomUp, {2, 2}, PixelFormat::Grey, 0);
    // Differing row orders make the copy turn the rows over, so the picture stays upright. The
    // rounding bytes stay 0 here, while the copy between equal layouts below carries them along as
    // 4 to 7.
    flipped.copyFrom(grey, 0);
    EXPECT_EQ(bytesOf(flipped), (std::vector<std::uint8_t>{2, 3, 0, 1, 0, 0, 0, 0}));

    cImage same(RowOrder::TopDown, {2, 2}, PixelFormat::Grey, 0);
    same.copyFrom(grey, 0);
    EXPECT_EQ(bytesOf(same), bytesOf(grey));

    cChangeLog selfLog(same);
    // Copying an image onto itself must return early, without a report, as nothing changed.
    same.copyFrom(same, 0);
    EXPECT_TRUE(selfLog.changes.empty());
}

TEST(cImageTest, FillsWholePictureAndClippedRegions) {
    cImage image(RowOrder::TopDown, {3, 2}, PixelFormat::BGR, 0);
    cChangeLog log(image);
    const std::uint8_t red[] = {0, 0, 255};
    image.fill(red);
    // Packed rows; the last 6 bytes are the rounding of the allocation.
    EXPECT_EQ(bytesOf(image), (std::vector<std::uint8_t>{0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255,  //
                                                         0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0, 0}));
    const std::uint8_t grey[] = {9, 9, 9};
    // The region is cut at the edges, so 10 x 10 from (2, 1) touches just that one pixel. The next
    // call starts at column 3, outside the picture, and does nothing.
    image.fillRegion(2, 1, 10, 10, grey);
    image.fillRegion(3, 0, 1, 1, grey);
    std::uint8_t pixel[3];
    image.getPixel(2, 1, pixel);
    EXPECT_EQ(pixel[0], 9);
    image.getPixel(2, 0, pixel);
    EXPECT_EQ(pixel[0], 0);
    // Neither fill form notifies or even notes rows. A following notifyChanged(false) would report
    // an empty range, so a caller that wants a redraw has to pass true.
    EXPECT_TRUE(log.changes.empty());
    EXPECT_EQ(image.firstChangedRow(), cImage::noChangedRow);

    // A height of 0 leaves no first row to write, so fill has to return without touching the
    // buffer.
    cImage empty(RowOrder::TopDown, {3, 0}, PixelFormat::BGR, 0);
    empty.fill(red);
}

TEST(cImageTest, ReshapeReplacesOrKeepsBytes) {
    cImage image = counting({4, 4}, PixelFormat::Grey);
    cChangeLog log(image);
    // Asking for the present geometry is no change: no new buffer and no report.
    image.reshape({4, 4}, PixelFormat::Grey, 0, true);
    EXPECT_TRUE(log.changes.empty());

    // The last argument keeps the old bytes: 16 of them survive at the front, and the 16 new ones
    // are zeros. The report covers the new height.
    image.reshape({4, 8}, PixelFormat::Grey, 0, true);
    ASSERT_EQ(image.bufferSize(), 32u);
    std::vector<std::uint8_t> expected(32, 0);
    std::iota(expected.begin(), expected.begin() + 16, std::uint8_t{0});
    EXPECT_EQ(bytesOf(image), expected);
    EXPECT_EQ(log.changes, (std::vector<sChange>{{0, 8}}));

    const std::uint8_t clear[] = {0, 0, 0, 0};
    cImage rgba(RowOrder::TopDown, {1, 1}, PixelFormat::RGBA, 0);
    rgba.setPixel(0, 0, clear);
    rgba.setPremultipliedAlpha(true);
    // The transparency and premultiplied flags described the former pixels, so reshape clears both
    // even when it keeps the bytes. Code that needs the transparency flag afterwards has to run
    // updateTransparency.
    rgba.reshape({2, 1}, PixelFormat::BGRA, 0, true);
    EXPECT_FALSE(rgba.hasTransparency());
    EXPECT_FALSE(rgba.premultipliedAlpha());
    EXPECT_EQ(rgba.pixelFormat(), PixelFormat::BGRA);
    EXPECT_EQ(rgba.rowBytes(), 8u);
}

TEST(cImageTest, CopiesAreDeepAndAssignmentReLaysRows) {
    cImage source = counting({2, 6}, PixelFormat::RGB, RowOrder::BottomUp);
    source.setAuxiliaryFlag(true);
    source.setOrigin({3, 4});
    cChangeLog sourceLog(source);
    cImage copy(source);
    EXPECT_EQ(bytesOf(copy), bytesOf(source));
    EXPECT_NE(copy.data(), source.data());
    EXPECT_TRUE(copy.auxiliaryFlag());
    EXPECT_EQ(copy.rowOrder(), RowOrder::BottomUp);
    EXPECT_EQ(copy.origin(), (Point2<float>{3, 4}));
    // Listeners belong to one image. If a copy took them over, changes to the copy would be
    // reported to those who watch the source.
    EXPECT_FALSE(copy.imageChanged.hasListeners());

    // 2 × 6 and 4 × 4 RGB both need 48 bytes but rows of 6 and 12.
    cImage target = counting({4, 4}, PixelFormat::RGB);
    cChangeLog log(target);
    // Equal buffer sizes must not pass for equal layouts. With the old rows of 12, pixel (1, 5)
    // would be looked for at byte 63, past the 48 allocated; with rows of 6 it is at byte 33. The
    // target keeps its own listeners and tells them of all 6 rows.
    target = source;
    EXPECT_EQ(target.size(), (Dimension2<unsigned>{2, 6}));
    EXPECT_EQ(target.rowBytes(), 6u);
    EXPECT_EQ(bytesOf(target), bytesOf(source));
    std::uint8_t a[3], b[3];
    target.getPixel(1, 5, a);
    source.getPixel(1, 5, b);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(log.changes, (std::vector<sChange>{{0, 6}}));
    EXPECT_TRUE(sourceLog.changes.empty());
}

TEST(cImageTest, ReleasesItsBufferOnce) {
    cImage image(RowOrder::TopDown, {2, 2}, PixelFormat::BGR, 0);
    // The result says whether there was a buffer to give up, so a second call returns false.
    // Afterwards data() is null, and pixel reads and writes have to notice that before they
    // compute an address.
    EXPECT_TRUE(image.releaseBuffer());
    EXPECT_EQ(image.data(), nullptr);
    EXPECT_FALSE(image.releaseBuffer());
    std::uint8_t pixel[3] = {1, 1, 1};
    EXPECT_FALSE(image.getPixel(0, 0, pixel));
    image.setPixel(0, 0, pixel);
    EXPECT_EQ(image.resetGeometry(), 0);
    EXPECT_EQ(image.size(), (Dimension2<unsigned>{0, 0}));
}

TEST(cImageTest, ChoosesFormatsByChannelsAndColoursByBytes) {
    EXPECT_EQ(pixelFormatForChannels(1), PixelFormat::Grey);
    EXPECT_EQ(pixelFormatForChannels(2), PixelFormat::GreyAlpha);
    EXPECT_EQ(pixelFormatForChannels(3), PixelFormat::BGR);
    EXPECT_EQ(pixelFormatForChannels(4), PixelFormat::BGRA);
    // The two counts just outside the valid range, 0 and 5, must both be refused.
    for (std::uint32_t channels : {0u, 5u}) {
        try {
            (void)pixelFormatForChannels(channels);
            ADD_FAILURE() << channels;
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(e.message, "Number of channels must be between 1 and 4");
        }
    }
    // Components are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127. The bytes
    // keep the order of the components.
    EXPECT_EQ(pixelFromColor({1, 0.5f, 0, 1}), (std::array<std::uint8_t, 4>{255, 127, 0, 255}));
}

// The samples are signed, so windows around or below zero can be tested too.
struct sWindowCase {
    std::int16_t center, width, sample;
    std::uint8_t grey, alpha;
};

// lo is center − width / 2 in whole numbers. For 1000 and 200 it is 900, and sample 1000 gives 100
// x 255 / 200 = 127. A width of -4 around 10 puts lo at 12 and hi at 8; sample 12 still gives 0,
// so the lower limit has to be tested first. This order also means width 0 never reaches the
// division.
TEST(cImageTest, WindowLevelMapsSamplesToGrey) {
    // Expected greys by the window's rule: 0 up to lo, 255 above hi, else
    // (sample − lo) × 255 / width; the background 5 is transparent black.
    const sWindowCase cases[] = {
        {1000, 200, 900, 0, 255},   {1000, 200, 850, 0, 255}, {1000, 200, 1000, 127, 255},
        {1000, 200, 1100, 255, 255}, {1000, 200, 4000, 255, 255}, {1000, 200, 5, 0, 0},
        {10, 1, 10, 0, 255},        {10, 1, 11, 255, 255},    {10, 1, 12, 255, 255},
        {10, 0, 10, 0, 255},        {10, 0, 11, 255, 255},    {10, -4, 12, 0, 255},
        {10, -4, 13, 255, 255},     {0, 100, -60, 0, 255},    {0, 100, -25, 63, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.center << " " << c.width << " " << c.sample);
        // The cast keeps the bit pattern of negative samples: -60 becomes 0xFFC4, stored as C4 FF.
        const auto raw = static_cast<std::uint16_t>(c.sample);
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(raw & 0xFF), static_cast<std::uint8_t>(raw >> 8)};
        cImage slice({1, 1}, PixelFormat::Grey, componentType16Bit, bytes);
        cImage target(RowOrder::TopDown, {4, 4}, PixelFormat::BGRA, 0);
        slice.applyWindowLevel(target, c.center, c.width, 5);
        // The 4 x 4 target must have been reshaped to the slice's size; otherwise the pixel read
        // below says nothing about the sample.
        ASSERT_EQ(target.size(), (Dimension2<unsigned>{1, 1}));
        std::uint8_t pixel[4];
        target.getPixel(0, 0, pixel);
        EXPECT_EQ((std::array<std::uint8_t, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                  (std::array<std::uint8_t, 4>{c.grey, c.grey, c.grey, c.alpha}));
    }
}

TEST(cImageTest, WindowLevelTurnsRowsOverForAnotherRowOrder) {
    const std::uint16_t samples[2] = {0, 1000};  // top row 0, bottom row 1000 (little-endian host)
    cImage slice({1, 2}, PixelFormat::Grey, componentType16Bit, nullptr);
    slice.writeRegion(0, 0, 1, 2, reinterpret_cast<const std::uint8_t*>(samples));
    cImage target(RowOrder::BottomUp, {1, 1}, PixelFormat::BGR, 0);
    // The window runs from 0 to 1000, so the two rows become 0 and 255 and cannot be confused. The
    // background 0xFFFF matches neither sample.
    slice.applyWindowLevel(target, 500, 1000, 0xFFFF);
    std::uint8_t pixel[3];
    target.getPixel(0, 0, pixel);
    EXPECT_EQ(pixel[0], 255) << "buffer row 0 of a bottom-up target is the bottom row";

    cImage colour = counting({2, 1}, PixelFormat::BGR);
    cImage copy(RowOrder::TopDown, {1, 1}, PixelFormat::BGRA, 0);
    // A source that is not 16-bit grey is copied instead of windowed: center and width 0 have no
    // effect, the target takes the source's size, and alpha becomes 255.
    colour.applyWindowLevel(copy, 0, 0, 0);
    EXPECT_EQ(bytesOf(copy), (std::vector<std::uint8_t>{0, 1, 2, 255, 3, 4, 5, 255}));
}

}  // namespace
}  // namespace zemImaging
