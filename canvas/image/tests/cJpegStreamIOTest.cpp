/*
 * Runs cJpegStreamIO in both directions, over in-memory streams and over streams that fail on
 * purpose. Reading tests compare decoded files with reference pictures and check that damaged,
 * unsupported or oversized input ends in an exception with a definite text. Writing tests encode
 * an image, decode it again and compare within a tolerance, as JPEG is lossy. readJpeg and
 * writeJpeg wrap the two directions; writeHeader and writeRows are also called separately, where
 * the rows must have the format the header was given. The last tests measure memory, so that a
 * size claimed in a header cannot cost more than the data behind it.
 */
#include "canvas/image/cJpegStreamIO.h"

#include "ImageTestSupport.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cImage.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;
using zemCore::cString;

// The stream only views the vector's bytes, which is enough here because the image is complete
// before either goes away.
std::unique_ptr<cImage> readJpeg(const std::vector<unsigned char>& bytes, int flags) {
    zemIO::cByteSpanInputStream stream(std::as_bytes(std::span(bytes)));
    return cJpegStreamIO().readImage(stream, flags);
}

// The stream's position after writing marks the end of the file, so the copy stops there and does
// not depend on how large the buffer has grown.
std::vector<unsigned char> writeJpeg(const cImage& image, int options) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    cJpegStreamIO(100).writeImage(image, out, options);
    return {buffer->constData(), buffer->constData() + out.getPosition()};
}

// Bit 1 of the flags asks for a fourth channel, and either bit of 6 for bottom-up rows. The cases
// show that 3 gives BGR, so 2 overrides the alpha request, and that grey files stay Grey even with
// flag 1.
struct sJpegCase {
    const char* file;
    int flags;
    PixelFormat format;
};

class cJpegReadTest : public ::testing::TestWithParam<sJpegCase> {};

// ImageMagick made the files and decoded them into the .pam beside them;
// decoders may round the inverse DCT differently, hence the tolerance.
TEST_P(cJpegReadTest, DecodesAsImageMagickDoes) {
    const auto& c = GetParam();
    const auto image = readJpeg(readBytes(dataPath(std::string("jpeg/") + c.file + ".jpg")), c.flags);
    EXPECT_EQ(image->pixelFormat(), c.format);
    EXPECT_EQ(image->componentType(), componentType8Bit);
    EXPECT_EQ(image->rowOrder(), (c.flags & 6) ? RowOrder::BottomUp : RowOrder::TopDown);
    // Both sides are brought to RGBA first, so a single reference picture serves every combination
    // of flags.
    EXPECT_TRUE(samePixels(toRGBA(*image), readPam(dataPath(std::string("jpeg/") + c.file + ".pam")), 2));
}

INSTANTIATE_TEST_SUITE_P(Files, cJpegReadTest,
                         ::testing::Values(sJpegCase{"colour", 0, PixelFormat::BGR},
                                           sJpegCase{"colour", 1, PixelFormat::BGRA},
                                           sJpegCase{"colour", 3, PixelFormat::BGR},
                                           sJpegCase{"colour", 4, PixelFormat::BGR},
                                           sJpegCase{"grey", 0, PixelFormat::Grey},
                                           sJpegCase{"grey", 1, PixelFormat::Grey},
                                           sJpegCase{"progressive", 0, PixelFormat::BGR}));

TEST(cJpegStreamIOTest, RefusesTruncatedCorruptAndCmykFiles) {
    for (const char* name : {"colour", "progressive"}) {
        SCOPED_TRACE(name);
        const auto good = readBytes(dataPath(std::string("jpeg/") + name + ".jpg"));
        // The lengths leave only the start marker, part of the headers, half of the file, and
        // everything but the two-byte end marker. The last is the hardest to notice, because all
        // the coded data is there.
        for (std::size_t length : {std::size_t{2}, std::size_t{30}, good.size() / 2, good.size() - 2}) {
            SCOPED_TRACE(length);
            EXPECT_THROW(readJpeg({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)}, 0),
                         zemCore::cExceptionBase);
        }
    }
    const auto good = readBytes(dataPath("jpeg/colour.jpg"));
    // In libjpeg this text belongs to a warning, after which decoding could go on with a partly
    // empty picture. Here it has to end the read.
    EXPECT_EQ(messageOf([&] { readJpeg({good.begin(), good.end() - 2}, 0); }),
              "Error reading stream.Premature end of JPEG file");
    auto corrupt = good;
    // A marker in the middle of the coded data ends its segment too early.
    corrupt[good.size() - 60] = 0xFF;
    // FF D3 is a restart marker. Inside coded data a literal FF is followed by 00, so the decoder
    // cannot take this pair for picture data.
    corrupt[good.size() - 59] = 0xD3;
    EXPECT_THROW(readJpeg(corrupt, 0), zemCore::cExceptionBase);
    EXPECT_EQ(messageOf([] { readJpeg(readBytes(dataPath("jpeg/cmyk.jpg")), 0); }),
              "Error reading stream.JPG files in CMYK colours are not supported.");
    // libjpeg's messages with their values in place.
    EXPECT_EQ(messageOf([] { readJpeg(readBytes(dataPath("png/rgb.png")), 0); }),
              "Error reading stream.Not a JPEG file: starts with 0x89 0x50");
}

TEST(cJpegStreamIOTest, ReadsIntoAGivenImageInPlaceOfItsRows) {
    cImage image(RowOrder::TopDown, {1, 1}, PixelFormat::BGR, 0);
    const auto bytes = readBytes(dataPath("jpeg/colour.jpg"));
    zemIO::cByteSpanInputStream stream(std::as_bytes(std::span(bytes)));
    // The image starts as a single pixel; the read must give it the file's size as well as its
    // rows.
    cJpegStreamIO().readImage(image, stream, 0);
    EXPECT_TRUE(samePixels(toRGBA(image), readPam(dataPath("jpeg/colour.pam")), 2));
}

TEST(cJpegStreamIOTest, TurnsFailuresOfAnyTypeInTheStreamsIntoItsOwn) {
    const auto bytes = readBytes(dataPath("jpeg/colour.jpg"));
    // Length 0 makes the very first read fail, half the file a read in the middle of decoding.
    // Both must end with the same text, whatever type the stream throws.
    for (std::size_t length : {std::size_t{0}, bytes.size() / 2}) {
        SCOPED_TRACE(length);
        cFailingInputStream in({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)});
        EXPECT_EQ(messageOf([&] { cJpegStreamIO().readImage(in, 0); }),
                  "Error reading stream.An unknown failure ended the stream.");
    }
    // More than one 4,096-byte buffer, so the stream is written to before the end.
    cImage image(RowOrder::TopDown, {64, 64}, PixelFormat::BGR, 0);
    // The irregular pattern compresses badly. A flat picture could fit into one buffer and would
    // meet the failing stream only when the file is finished.
    for (std::uint32_t i = 0; i < image.bufferSize(); ++i) image.data()[i] = static_cast<std::uint8_t>(i * 37 + i / 7);
    cFailingOutputStream out;
    EXPECT_EQ(messageOf([&] { cJpegStreamIO().writeImage(image, out, 0); }),
              "Error writing stream.An unknown failure ended the stream.");
}

TEST(cJpegStreamIOTest, WritesColourAndGreyCloseToTheSource) {
    const auto source = readJpeg(readBytes(dataPath("jpeg/colour.jpg")), 0);
    for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
        for (PixelFormat format : {PixelFormat::BGR, PixelFormat::RGB, PixelFormat::BGRA, PixelFormat::RGBA}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(format) << " " << static_cast<int>(order));
            cImage image(order, source->size(), format, componentType8Bit);
            image.copyFrom(*source, 255);
            if (format == PixelFormat::RGB || format == PixelFormat::RGBA) {
                // copyFrom keeps bytes in place; turn them into this order.
                cImage swapped(image);
                // The copy holds the source's BGR bytes under an RGB label. Relabelling it with
                // the true order lets copyRegion exchange red and blue on the way back. The pixel
                // size has to stay the same, hence BGR for RGB and BGRA for RGBA, since copyRegion
                // ignores pixels of another size.
                swapped.setPixelFormat(format == PixelFormat::RGB ? PixelFormat::BGR : PixelFormat::BGRA);
                image.copyRegion(swapped, {0, 0}, {0, 0}, image.size());
            }
            // The option is needed for the two four-channel formats, which the writer otherwise
            // refuses.
            const auto back = readJpeg(writeJpeg(image, writeOptionDropAlpha), 0);
            // Quality 100 still halves the chroma resolution: strong colour edges move
            // by up to about 20 steps, far less than a swap of red and blue would.
            EXPECT_TRUE(samePixels(toRGBA(*back), toRGBA(*source), 24));
        }
    }
    const auto grey = readJpeg(readBytes(dataPath("jpeg/grey.jpg")), 0);
    const auto greyBack = readJpeg(writeJpeg(*grey, 0), 0);
    EXPECT_EQ(greyBack->pixelFormat(), PixelFormat::Grey);
    // Grey has no chroma to lose, so a much smaller tolerance is enough.
    EXPECT_TRUE(samePixels(toRGBA(*greyBack), toRGBA(*grey), 3));
}

// writeHeader fixes the format, and writeRows receives its image separately, so the two can
// disagree. BGR and RGB have the same pixel size; comparing sizes would let the first pair through
// with its colours exchanged. Dropping alpha does not relax the rule.
TEST(cJpegStreamIOTest, WritesOnlyRowsOfTheHeadersFormat) {
    struct sMismatch {
        PixelFormat header, image;
    };
    // Red and blue exchanged, and four-byte pixels taken three bytes at a time.
    for (const sMismatch& c : {sMismatch{PixelFormat::BGR, PixelFormat::RGB},
                               sMismatch{PixelFormat::RGB, PixelFormat::RGBA},
                               sMismatch{PixelFormat::BGRA, PixelFormat::RGBA}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.header) << " " << static_cast<int>(c.image));
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cBufferOutputStream out(buffer);
        cJpegStreamIO codec;
        codec.writeHeader(out, {3, 2}, c.header, 0, writeOptionDropAlpha);
        EXPECT_EQ(messageOf([&] { codec.writeRows(cImage(RowOrder::TopDown, {3, 2}, c.image, 0)); }),
                  cString::format("Error writing stream.The image's pixel format %d is not the JPEG header's %d.",
                                  static_cast<int>(c.image), static_cast<int>(c.header))
                      .toStdString());
    }
}

TEST(cJpegStreamIOTest, RefusesTransparencyAndSixteenBitsOnWriting) {
    cImage bgra(RowOrder::TopDown, {4, 4}, PixelFormat::BGRA, 0);
    // A new image has its transparency flag unset, and still the write is refused: without the
    // drop option the four-channel format is enough.
    EXPECT_EQ(messageOf([&] { writeJpeg(bgra, 0); }), "Error writing stream.\n\nJPG does not support transparency.");
    const std::string path = (std::filesystem::temp_directory_path() / "lumivor-canvas-transparent.jpg").string();
    // Writing to a path puts the file's name in place of the stream's prefix, and the refusal must
    // not leave a file behind.
    EXPECT_EQ(messageOf([&] { writeImageToPath(bgra, cString(path), 0); }),
              "Error writing file " + path + ".\n\n\n\nJPG does not support transparency.");
    EXPECT_FALSE(std::filesystem::exists(path));
    // BGR has no alpha, so only the 16-bit samples can be the reason for this refusal.
    cImage wide(RowOrder::TopDown, {4, 4}, PixelFormat::BGR, componentType16Bit);
    EXPECT_THROW(writeJpeg(wide, 0), zemCore::cExceptionBase);
}

// The file with the size in its frame header (SOF0 or SOF2) replaced.
std::vector<unsigned char> jpegClaiming(const char* name, std::uint16_t width, std::uint16_t height) {
    auto bytes = readBytes(dataPath(std::string("jpeg/") + name + ".jpg"));
    for (std::size_t i = 0; i + 9 < bytes.size(); ++i) {
        // After the two marker bytes come a two-byte length and one byte of precision, so the
        // height is at offset 5 and the width at 7, high byte first. 6000 is written as 17 70 in
        // hexadecimal.
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2)) {
            bytes[i + 5] = static_cast<unsigned char>(height >> 8);
            bytes[i + 6] = static_cast<unsigned char>(height);
            bytes[i + 7] = static_cast<unsigned char>(width >> 8);
            bytes[i + 8] = static_cast<unsigned char>(width);
            return bytes;
        }
    }
    // ADD_FAILURE fails the test but lets the function return its value; the fatal assertions can
    // only be used in functions returning void.
    ADD_FAILURE() << "no frame header in " << name;
    return bytes;
}

TEST(cJpegStreamIOTest, ClaimedSizesCostOnlyWhatTheDataHolds) {
    // A baseline file stops at the first row past its data; a progressive
    // one, held whole while it decodes, is refused by what its data can code.
    for (const char* name : {"colour", "progressive"}) {
        SCOPED_TRACE(name);
        // The claimed picture would take 6000 x 6000 x 3 = 108,000,000 bytes as BGR, while the
        // data still holds just the small original.
        const auto bytes = jpegClaiming(name, 6000, 6000);
        zemIO::cByteSpanInputStream stream(std::as_bytes(std::span(bytes)));
        cImage image(RowOrder::TopDown, {1, 1}, PixelFormat::BGR, 0);
        // Has to be created before the read, as growth is counted from here. Where no figure is
        // available, bytes() is empty and the comparison is left out.
        const cResidentGrowth growth;
        EXPECT_THROW(cJpegStreamIO().readImage(image, stream, 0), zemCore::cExceptionBase);
        if (const auto grown = growth.bytes()) {
            EXPECT_LT(*grown, modestGrowth);
        }
        EXPECT_LT(image.bufferSize(), modestGrowth) << "the image grew only by rows decoded";
    }
}

TEST(cJpegStreamIOTest, RefusesTheLargestClaimBeforeLibjpegAsksForItsMemory) {
    // About 25 GB of coefficients for a progressive file of 65,000 x 65,000.
    const cResidentGrowth growth;
    // The figure follows from 65,000 x 65,000 x 3 components x 2 bytes per coefficient. The
    // refusal must rest on the header and the amount of data, since trying the allocation would
    // already be the cost this test rules out.
    EXPECT_THROW(readJpeg(jpegClaiming("progressive", 65000, 65000), 0), zemCore::cExceptionBase);
    if (const auto grown = growth.bytes()) {
        EXPECT_LT(*grown, modestGrowth);
    }
}

}  // namespace
}  // namespace zemImaging
