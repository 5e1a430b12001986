/*
 * Decodes small GIF, TIFF and BMP pictures through cWICStreamIO and compares them with .pam files
 * of expected RGBA samples. Some tests go through the general image loading helpers, others drive
 * the codec directly, in one readImage call or with readHeader followed by several readRows calls.
 * toRGBA brings each decoded picture to the layout of the .pam, so one samePixels comparison
 * serves the different formats and row orders. The other tests check which inputs the codec turns
 * down, mostly by the exact message of the exception.
 */
#include "canvas/image/cWICStreamIO.h"

#include "ImageTestSupport.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/createImageStreamIO.h"
#include "core/cExceptionBase.h"
#include "core/cBuffer.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cFileInputStream.h"
#include "io/cFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;
using zemCore::cString;

std::unique_ptr<cImage> readFile(const std::string& name, int flags) {
    return readImageFromFile(zemIO::cFile(zemIO::cUNCPath(cString(dataPath("wic/" + name)))), flags);
}

struct sWICCase {
    const char* file;
    const char* pam;
    // The value 1 asks for alpha, so BGRA is expected instead of BGR; the value 2 asks for
    // bottom-up rows.
    int flags;
    PixelFormat format;
};

class cWICReadTest : public ::testing::TestWithParam<sWICCase> {};

// ImageMagick made the files from the PNG fixtures and decoded them into
// the .pam beside them; every format here is lossless.
TEST_P(cWICReadTest, DecodesAsImageMagickDoes) {
    const auto& c = GetParam();
    const auto image = readFile(c.file, c.flags);
    EXPECT_EQ(image->pixelFormat(), c.format);
    EXPECT_EQ(image->rowOrder(), (c.flags & 2) ? RowOrder::BottomUp : RowOrder::TopDown);
    auto expected = readPam(dataPath(std::string("wic/") + c.pam));
    // A three-channel picture stores no alpha, so toRGBA is expected to give 255. Every fourth
    // expected sample, starting at index 3, is overwritten to match.
    if (channelsOfFormat(c.format) == 3)
        for (std::size_t i = 3; i < expected.samples.size(); i += 4) expected.samples[i] = 255;
    EXPECT_TRUE(samePixels(toRGBA(*image), expected));
}

// The TIFF read with flag 2 is held against the same .pam as the one read with flag 1: row order
// may change the storage but not the picture.
INSTANTIATE_TEST_SUITE_P(Files, cWICReadTest,
                         ::testing::Values(sWICCase{"picture.gif", "picture-gif.pam", 0, PixelFormat::BGR},
                                           sWICCase{"picture.gif", "picture-gif.pam", 1, PixelFormat::BGRA},
                                           sWICCase{"picture.tiff", "picture-tiff.pam", 2, PixelFormat::BGR},
                                           sWICCase{"picture.tiff", "picture-tiff.pam", 1, PixelFormat::BGRA}));

TEST(cWICStreamIOTest, ConvertsToTheWantedFormatAndComponentSize) {
    const std::string path = dataPath("wic/picture.tiff");
    const auto expected = readPam(dataPath("wic/picture-tiff.pam"));
    for (PixelFormat format : {PixelFormat::RGB, PixelFormat::RGBA, PixelFormat::BGR, PixelFormat::BGRA}) {
        SCOPED_TRACE(static_cast<int>(format));
        // The 1 x 1 image only states the wanted row order, format and component size. readImage
        // has to give it the size of the file, or the comparison below fails.
        cImage image(RowOrder::BottomUp, {1, 1}, format, componentType16Bit);
        zemIO::cFileInputStream in{zemIO::cFile(zemIO::cUNCPath(cString(path)))};
        cWICStreamIO codec;
        codec.readImage(image, in, 0);
        EXPECT_EQ(image.pixelFormat(), format);
        EXPECT_EQ(image.componentType(), componentType16Bit);
        auto wide = expected;
        for (std::size_t i = 0; i < wide.samples.size(); ++i) {
            // Alpha is forced to 255 before the widening, so that it too ends at 65535.
            if (i % 4 == 3 && channelsOfFormat(format) == 3) wide.samples[i] = 255;
            // Multiplying by 257 repeats the byte in both halves of the sample: 255 becomes 65535
            // and 128 becomes 32896 (0x8080). A shift by 8 would leave white at 65280.
            wide.samples[i] = static_cast<std::uint16_t>(wide.samples[i] * 257);
        }
        EXPECT_TRUE(samePixels(toRGBA(image), wide));
    }
}

TEST(cWICStreamIOTest, AppendsRowsReadInPartsBelowTheEarlierOnes) {
    const std::string path = dataPath("wic/picture.tiff");
    for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        SCOPED_TRACE(static_cast<int>(order));
        cImage image(order, {1, 1}, PixelFormat::BGR, 0);
        zemIO::cFileInputStream in{zemIO::cFile(zemIO::cUNCPath(cString(path)))};
        cWICStreamIO codec;
        PixelFormat format = PixelFormat::BGR;
        std::int32_t componentType = 0;
        // This call has to come first: it hands the stream to the codec, and the readRows calls
        // below are not given it again.
        const auto size = codec.readHeader(in, format, componentType, readFlagAddAlpha);
        // More than three rows are needed so that the last call still has some to read and the
        // unsigned subtractions below cannot wrap.
        ASSERT_GT(size.height, 3u);
        // The result is the number of rows still unread. Passing false starts the picture with
        // these two rows; true in the later calls keeps them and adds to them.
        EXPECT_EQ(codec.readRows(image, 2, false), size.height - 2);
        EXPECT_EQ(codec.readRows(image, 1, true), size.height - 3);
        // Asking for 100 rows takes just those that are left, and 0 reports the end of the
        // picture.
        EXPECT_EQ(codec.readRows(image, 100, true), 0u);
        // In a bottom-up image, rows further down the picture lie earlier in the buffer. Comparing
        // by picture position therefore catches parts that were joined in plain memory order.
        EXPECT_TRUE(samePixels(toRGBA(image), readPam(dataPath("wic/picture-tiff.pam"))));
    }
}

TEST(cWICStreamIOTest, ReportsFilesItCannotDecodeAndRefusesWriting) {
    // The BMP files claim a header, a pixel offset or a picture of
    // gigabytes: refused before the platform's loader allocates them.
    for (const char* name : {"garbage.dat", "truncated.gif", "absurd-header.dib", "far-pixels.dib", "huge.dib"}) {
        SCOPED_TRACE(name);
        try {
            readFile(name, 0);
            // Records the failure without throwing, so the handler below does not see it and the
            // loop goes on to the next file.
            ADD_FAILURE() << "decoded";
        } catch (const zemCore::cExceptionBase& e) {
            // Unknown bytes, a cut-off file and an oversized claim all have to end in this one
            // message.
            EXPECT_EQ(e.message, "HRESULT = 80004003");
        }
    }
    EXPECT_THROW(readFile("missing.gif", 0), zemCore::cExceptionBase);
    cImage image(RowOrder::TopDown, {1, 1}, PixelFormat::BGR, 0);
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    try {
        writeImageToStream(image, out, "x.tiff", 0);
        ADD_FAILURE() << "written";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "cWICStreamIO::writeHeader not supported.");
    }
}

TEST(cWICStreamIOTest, IsTheCodecOfEveryOtherName) {
    // The temporary codec lives until the end of the full expression, so the raw pointer may be
    // compared here but not kept.
    EXPECT_NE(dynamic_cast<cWICStreamIO*>(createImageStreamIO("scan.TIFF").get()), nullptr);
    EXPECT_NE(dynamic_cast<cWICStreamIO*>(createImageStreamIO("noextension").get()), nullptr);
    EXPECT_EQ(dynamic_cast<cWICStreamIO*>(createImageStreamIO("photo.JPEG").get()), nullptr);
}

TEST(cWICStreamIOTest, ReadsFromAnyStream) {
    // An archive entry or a resource is no file stream.
    for (const auto& [file, pam] : {std::pair{"wic/picture.gif", "wic/picture-gif.pam"},
                                    std::pair{"wic/picture.tiff", "wic/picture-tiff.pam"},
                                    std::pair{"wic/picture.bmp", "png/rgb.pam"}}) {
        SCOPED_TRACE(file);
        const std::vector<unsigned char> bytes = readBytes(dataPath(file));
        // The span does not own the bytes, so the vector is declared first and outlives the read.
        zemIO::cByteSpanInputStream memory(std::as_bytes(std::span(bytes)));
        const auto image = cWICStreamIO().readImage(memory, 0);
        auto expected = readPam(dataPath(pam));
        // Flags of 0 give a picture without alpha, so the expected alpha is opaque throughout.
        for (std::size_t i = 3; i < expected.samples.size(); i += 4) expected.samples[i] = 255;
        EXPECT_TRUE(samePixels(toRGBA(*image), expected));
    }
}

TEST(cWICStreamIOTest, TakesOnlyTheFormatsOfTheWindowsImagingComponent) {
    // Installed loaders of other formats (XPM, TGA, ...) are not asked; nor
    // is the PNG loader, whose files have their own codec.
    const std::string xpm = "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
    // The XPM text is a complete 1 x 1 red picture, so it is the format and not damage that gets
    // it refused.
    std::vector<std::vector<unsigned char>> others = {std::vector<unsigned char>(xpm.begin(), xpm.end()),
                                                      readBytes(dataPath("png/rgb.png"))};
    for (const auto& bytes : others) {
        zemIO::cByteSpanInputStream memory(std::as_bytes(std::span(bytes)));
        EXPECT_EQ(messageOf([&] { cWICStreamIO().readImage(memory, 0); }), "HRESULT = 80004003");
    }
}

class cWICLimitTest : public cScratchFolderTest {};

TEST_F(cWICLimitTest, RefusesPicturesOfTooManyPixelsBeforeTheLoaderAllocatesThem) {
    // The GIF fixture with its logical screen enlarged: within 32,768 a side,
    // but more pixels than 4,096 x 4,096, which its few bytes do not hold
    // and the loader would fill whole.
    const std::pair<std::uint16_t, std::uint16_t> screens[] = {{16384, 16384}, {4864, 16389}, {4097, 4096}};
    // 4097 x 4096 is 16,781,312 pixels, just 4,096 above the limit of 16,777,216, so the last case
    // tests close to the boundary.
    for (const auto& [width, height] : screens) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        std::vector<unsigned char> bytes = readBytes(dataPath("wic/picture.gif"));
        // Bytes 6 to 9 of a GIF hold the logical screen's width and height, low byte first: 4864
        // is 0x1300 and is stored as 0x00, 0x13.
        bytes[6] = static_cast<unsigned char>(width & 0xFF);
        bytes[7] = static_cast<unsigned char>(width >> 8);
        bytes[8] = static_cast<unsigned char>(height & 0xFF);
        bytes[9] = static_cast<unsigned char>(height >> 8);
        const std::string path = at("screen.gif");
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened for reading.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // Created after the test has built its own buffer and file, so that the growth measured is
        // that of the read.
        const cResidentGrowth growth;
        EXPECT_EQ(messageOf([&] {
                      zemIO::cFileInputStream in{zemIO::cFile(zemIO::cUNCPath(cString(path)))};
                      cWICStreamIO().readImage(in, 0);
                  }),
                  "HRESULT = 80004003");
        // Where no figure is available the memory check is skipped and the message alone decides.
        if (const auto grown = growth.bytes()) {
            EXPECT_LT(*grown, modestGrowth);
        }
    }
}

}  // namespace
}  // namespace zemImaging
