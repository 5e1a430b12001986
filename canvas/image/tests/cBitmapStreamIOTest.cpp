/*
 * Writes pictures through the BMP codec into memory or a scratch file and checks the exact bytes,
 * the handling of rows given in parts, and the refusals. The codec expects writeHeader, then
 * writeRows from the top of the picture down, then close, while the file stores its bottom row
 * first. Since the codec does not read, the round trip decodes with the WIC codec instead.
 */
#include "canvas/image/cBitmapStreamIO.h"

#include "ImageTestSupport.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "canvas/image/cWICStreamIO.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace zemImaging {
namespace {

using Bytes = std::vector<unsigned char>;

// Returns exactly the bytes written: the end comes from the stream's position, as the buffer
// itself may be larger than its content.
Bytes writeBmp(const cImage& image) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    cBitmapStreamIO().writeImage(image, out, 0);
    return {buffer->constData(), buffer->constData() + out.getPosition()};
}

// A row of 3 pixels takes 9 bytes and is padded to 12, the next multiple of 4. Two rows make the
// 24 in the info header, and with the 54 header bytes the file size of 78.
TEST(cBitmapStreamIOTest, WritesTheHeaderAndPaddedRowsBottomFirst) {
    cImage image(RowOrder::TopDown, {3, 2}, PixelFormat::BGR, 0);
    std::iota(image.data(), image.data() + 18, std::uint8_t{1});
    const Bytes file = writeBmp(image);
    // 54 header bytes, then two rows of 9 pixel bytes and 3 zeros, bottom row first.
    const Bytes expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 24, 0, 0, 0,
        0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
        10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,              // bottom row
        1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0};                      // top row
    EXPECT_EQ(file, expected);
}

TEST(cBitmapStreamIOTest, FollowsTheRowOrderOfTheImage) {
    for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        cImage image(order, {2, 2}, PixelFormat::BGRA, 0);
        std::iota(image.data(), image.data() + 16, std::uint8_t{0});
        const Bytes file = writeBmp(image);
        ASSERT_EQ(file.size(), 54u + 16u);
        // Byte 28 is the low byte of the bits per pixel: 4 channels of 8 bits.
        EXPECT_EQ(file[28], 32);
        // A bottom-up buffer goes out in its own order; a top-down one reversed.
        EXPECT_EQ(file[54], order == RowOrder::BottomUp ? 0 : 8);
        // Two BGRA pixels fill 8 bytes and need no padding, so the second stored row starts at 54
        // + 8 = 62.
        EXPECT_EQ(file[62], order == RowOrder::BottomUp ? 8 : 0);
    }
}

TEST(cBitmapStreamIOTest, WritesAPictureGivenInPartsAsAWholeOne) {
    cImage whole(RowOrder::TopDown, {2, 5}, PixelFormat::BGR, 0);
    std::iota(whole.data(), whole.data() + 30, std::uint8_t{1});
    const Bytes expected = writeBmp(whole);
    // Parts of 2, 2 and 1 rows from the top, in either row order of their own.
    for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        SCOPED_TRACE(static_cast<int>(order));
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cBufferOutputStream out(buffer);
        cBitmapStreamIO codec;
        codec.writeHeader(out, whole.size(), PixelFormat::BGR, 0, 0);
        unsigned top = 0;
        for (unsigned rows : {2u, 2u, 1u}) {
            cImage part(order, {2, rows}, PixelFormat::BGR, 0);
            // Wraps the next rows of the whole picture, 6 bytes each (2 pixels of 3 bytes): the
            // parts start at bytes 0, 12 and 24. The copy below then brings them into the part's
            // own row order.
            cImage pictureRows({2, rows}, PixelFormat::BGR, 0, whole.data() + top * 6);
            part.copyFrom(pictureRows, 255);
            top += rows;
            // The return value is the number of rows still to come: 3, 1, then 0.
            EXPECT_EQ(codec.writeRows(part), 5 - top);
        }
        codec.close();
        EXPECT_EQ(Bytes(buffer->constData(), buffer->constData() + out.getPosition()), expected);
    }
}

TEST(cBitmapStreamIOTest, WritesOnlyRowsOfTheHeadersFormat) {
    struct sMismatch {
        PixelFormat header, image;
        std::int32_t componentType;
    };
    // Red-first pixels of the same size would go out with red and blue exchanged.
    for (const sMismatch& c : {sMismatch{PixelFormat::BGR, PixelFormat::RGB, 0},
                               sMismatch{PixelFormat::BGRA, PixelFormat::RGBA, 0},
                               sMismatch{PixelFormat::BGR, PixelFormat::BGR, componentType16Bit}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.image) << " " << c.componentType);
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cBufferOutputStream out(buffer);
        cBitmapStreamIO codec;
        codec.writeHeader(out, {2, 2}, c.header, 0, 0);
        EXPECT_THROW(codec.writeRows(cImage(RowOrder::TopDown, {2, 2}, c.image, c.componentType)),
                     zemCore::cExceptionBase);
        // Just the 54 header bytes are out: the mismatch has to be noticed before any pixel is
        // written.
        EXPECT_EQ(out.getPosition(), 54);
        // The refused rows do not count as delivered, so the picture is still incomplete and close
        // must fail too.
        EXPECT_THROW(codec.close(), zemCore::cExceptionBase);
    }
}

TEST(cBitmapStreamIOTest, RefusesToCloseBeforeTheLastRow) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    cBitmapStreamIO codec;
    codec.writeHeader(out, {2, 3}, PixelFormat::BGRA, 0, 0);
    codec.writeRows(cImage(RowOrder::TopDown, {2, 2}, PixelFormat::BGRA, 0));
    EXPECT_THROW(codec.close(), zemCore::cExceptionBase);
    EXPECT_EQ(out.getPosition(), 54) << "no row of a partial picture went out";
    // Must not throw: the failed close has already given up the partial picture, so closing again
    // has nothing left to complain about.
    codec.close();
}

class cBitmapFileTest : public testing::cScratchFolderTest {};

TEST_F(cBitmapFileTest, WrittenFilesReadBackThroughThePlatformsDecoder) {
    for (PixelFormat format : {PixelFormat::BGR, PixelFormat::BGRA}) {
        SCOPED_TRACE(static_cast<int>(format));
        // Five BGR pixels take 15 bytes, so the rows need one byte of padding; a BGRA row takes 20
        // and needs none. The values below wrap past 255, which is harmless for a pattern.
        cImage image(RowOrder::BottomUp, {5, 3}, format, 0);
        for (std::uint32_t i = 0; i < image.bufferSize(); ++i) image.data()[i] = static_cast<std::uint8_t>(i * 17 + 5);
        // Opaque, as BMP readers take a fourth byte as alpha only sometimes.
        if (format == PixelFormat::BGRA)
            for (std::uint32_t i = 3; i < image.bufferSize(); i += 4) image.data()[i] = 255;
        const std::string path = at("written.bmp");
        writeImageToPath(image, zemCore::cString(path), 0);
        zemIO::cFileInputStream in{zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path)))};
        const auto back = cWICStreamIO().readImage(in, 0);
        // toRGBA supplies 255 where a picture has no alpha, so the comparison holds whether the
        // decoder returns three channels or four.
        auto expected = testing::toRGBA(image);
        EXPECT_TRUE(testing::samePixels(testing::toRGBA(*back), expected));
    }
}

TEST(cBitmapStreamIOTest, WritesOnlyBlueFirstEightBitPictures) {
    for (PixelFormat format : {PixelFormat::Grey, PixelFormat::GreyAlpha, PixelFormat::RGB, PixelFormat::RGBA}) {
        cImage image(RowOrder::TopDown, {2, 2}, format, 0);
        EXPECT_THROW(writeBmp(image), zemCore::cExceptionBase) << static_cast<int>(format);
    }
    EXPECT_THROW(writeBmp(cImage(RowOrder::TopDown, {2, 2}, PixelFormat::BGR, componentType16Bit)),
                 zemCore::cExceptionBase);
    const Bytes nothing;
    // The input is empty, so the expected message shows that reading is refused outright and not
    // because of what the data holds.
    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(nothing)));
    try {
        cBitmapStreamIO().readImage(in, 0);
        ADD_FAILURE();
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "cBitmapStreamIO::readImage not implemented.");
    }
}

}  // namespace
}  // namespace zemImaging
