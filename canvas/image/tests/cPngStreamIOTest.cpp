/*
 * Drives cPngStreamIO with PNG bytes and checks the pixels, formats and exceptions that come back.
 * Reading tests turn a fixture and its reference decoding into RGBA samples before comparing them;
 * round-trip tests write an image and read it back through the same codec. Where a fault has to
 * sit in a known place, pngClaiming or pngFrom assembles the file with matching lengths and chunk
 * checksums, so that only the intended fault is left. Tests of huge claims create a
 * cResidentGrowth after the input is built, so that the input's own memory is not counted.
 */
#include "canvas/image/cPngStreamIO.h"

#include "ImageTestSupport.h"
#include "canvas/image/cImage.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"
#include "io/cFile.h"
#include "io/cFileInputStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;

// A span does not own its bytes, so each caller holds the vector in a named variable or parameter
// for as long as the stream is read. Do not pass a temporary and keep the stream.
zemIO::cByteSpanInputStream streamOver(const std::vector<unsigned char>& bytes) {
    return zemIO::cByteSpanInputStream(std::as_bytes(std::span(bytes)));
}

std::unique_ptr<cImage> readPng(const std::vector<unsigned char>& bytes, int flags) {
    auto stream = streamOver(bytes);
    return cPngStreamIO().readImage(stream, flags);
}

std::vector<unsigned char> writePng(const cImage& image, int options) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    cPngStreamIO().writeImage(image, out, options);
    // The length comes from the stream's position, which marks the end of what was written, and
    // not from the size of the buffer.
    return {buffer->constData(), buffer->constData() + out.getPosition()};
}

// One fixture read with one set of flags, and the layout the reader must report for it. The
// component type is 0 for 8-bit samples.
struct sPngCase {
    const char* file;
    int flags;
    PixelFormat format;
    std::int32_t componentType;
};

class cPngReadTest : public ::testing::TestWithParam<sPngCase> {};

// The fixtures were made by ImageMagick (see tests/data/README.md); each
// .pam beside them is ImageMagick's own decoding of the same file.
TEST_P(cPngReadTest, DecodesAsImageMagickDoesIntoRowsOfTheFormatReported) {
    const auto& c = GetParam();
    const auto image = readPng(readBytes(dataPath(std::string("png/") + c.file + ".png")), c.flags);
    EXPECT_EQ(image->pixelFormat(), c.format);
    EXPECT_EQ(image->componentType(), c.componentType);
    // Either of the bits 2 and 4 asks for bottom-up rows. The same .pam serves both orders, so a
    // reader that set the order but left the rows unturned would fail the pixel comparison below.
    EXPECT_EQ(image->rowOrder(), (c.flags & 6) ? RowOrder::BottomUp : RowOrder::TopDown);
    EXPECT_TRUE(samePixels(toRGBA(*image), readPam(dataPath(std::string("png/") + c.file + ".pam"))));
}

// Flag 1 adds an alpha channel, turning BGR into BGRA and Grey into GreyAlpha, while 2 and 4 leave
// the format alone. Palette files come out as colours, and palette-trns gets BGRA without being
// asked. Samples of 1 bit are reported as 8-bit ones, but 16-bit samples stay 16 bits wide.
INSTANTIATE_TEST_SUITE_P(Files, cPngReadTest,
                         ::testing::Values(sPngCase{"rgb", 0, PixelFormat::BGR, 0},
                                           sPngCase{"rgb", 1, PixelFormat::BGRA, 0},
                                           sPngCase{"rgb", 2, PixelFormat::BGR, 0},
                                           sPngCase{"rgba", 0, PixelFormat::BGRA, 0},
                                           sPngCase{"rgba", 4, PixelFormat::BGRA, 0},
                                           sPngCase{"grey", 0, PixelFormat::Grey, 0},
                                           sPngCase{"grey", 1, PixelFormat::GreyAlpha, 0},
                                           sPngCase{"greyalpha", 0, PixelFormat::GreyAlpha, 0},
                                           sPngCase{"grey1", 0, PixelFormat::Grey, 0},
                                           sPngCase{"palette", 0, PixelFormat::BGR, 0},
                                           sPngCase{"palette", 1, PixelFormat::BGRA, 0},
                                           sPngCase{"palette-trns", 0, PixelFormat::BGRA, 0},
                                           sPngCase{"rgb16", 0, PixelFormat::BGR, componentType16Bit},
                                           sPngCase{"rgb16", 1, PixelFormat::BGRA, componentType16Bit},
                                           sPngCase{"rgba16", 0, PixelFormat::BGRA, componentType16Bit},
                                           sPngCase{"interlaced", 0, PixelFormat::BGRA, 0},
                                           sPngCase{"interlaced16", 2, PixelFormat::BGR, componentType16Bit}));

TEST(cPngStreamIOTest, HonoursAWantedRedFirstFormatAndReadsRowsInParts) {
    // An interlaced file is decoded whole on the first part, the others row by row.
    for (const char* name : {"rgb", "interlaced"}) {
        for (RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp}) {
            SCOPED_TRACE(::testing::Message() << name << " " << static_cast<int>(order));
            const auto bytes = readBytes(dataPath(std::string("png/") + name + ".png"));
            auto stream = streamOver(bytes);
            // The 1 x 1 size is a placeholder that the first readRows replaces; the row order is
            // what this image contributes.
            cImage image(order, {1, 1}, PixelFormat::RGBA, 0);
            cPngStreamIO codec;
            // The format goes in as a wish and comes out as the one granted. With BGR as the wish,
            // the rgb fixture would pass without showing that red-first order is honoured.
            PixelFormat format = PixelFormat::RGBA;
            std::int32_t componentType = 0;
            const auto size = codec.readHeader(stream, format, componentType, 0);
            EXPECT_EQ(format, PixelFormat::RGBA);
            // readRows returns the rows still to come, so after 2 and then 1 more the results are
            // height - 2 and height - 3. The first call passes false and drops the placeholder
            // row, the later ones pass true and add to what is there. The subtraction is unsigned,
            // so a fixture needs at least three rows.
            EXPECT_EQ(codec.readRows(image, 2, false), size.height - 2);
            EXPECT_EQ(codec.readRows(image, 1, true), size.height - 3);
            // Asking for more rows than are left is allowed and ends at 0.
            EXPECT_EQ(codec.readRows(image, 100, true), 0u);
            codec.close();
            EXPECT_EQ(image.pixelFormat(), PixelFormat::RGBA);
            EXPECT_TRUE(samePixels(toRGBA(image), readPam(dataPath(std::string("png/") + name + ".pam"))));
        }
    }
}

TEST(cPngStreamIOTest, ReadsIntoAGivenImageInPlaceOfItsRows) {
    // The image only says which layout is wanted; a row it held must not stay on top.
    cImage image(RowOrder::BottomUp, {1, 1}, PixelFormat::RGB, 0);
    const auto bytes = readBytes(dataPath("png/rgb.png"));
    auto stream = streamOver(bytes);
    cPngStreamIO().readImage(image, stream, 0);
    // With no format given the rgb fixture reads as BGR, so RGB here shows that the image's own
    // format was followed.
    EXPECT_EQ(image.pixelFormat(), PixelFormat::RGB);
    EXPECT_TRUE(samePixels(toRGBA(image), readPam(dataPath("png/rgb.pam"))));
}

// A PNG of only a signature, a header and an empty pixel chunk: enough for
// the header to be read, so the size it claims is all that is tested.
std::vector<unsigned char> pngClaiming(std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                                       std::uint8_t bitDepth, std::uint8_t interlace = 1) {
    // The CRC-32 that closes each PNG chunk, worked out bit by bit. The register starts as all
    // ones and is inverted at the end, as the standard requires.
    auto crc = [](const unsigned char* bytes, std::size_t count) {
        std::uint32_t c = 0xFFFFFFFF;
        for (std::size_t i = 0; i < count; ++i) {
            c ^= bytes[i];
            // The mask 0 - (c & 1) is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is mixed in only when a 1 is shifted out.
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
        }
        return ~c;
    };
    // Most significant byte first, as PNG stores its integers: 40000 (0x9C40) becomes 00 00 9C 40.
    auto put32 = [](std::vector<unsigned char>& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
    };
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        put32(png, static_cast<std::uint32_t>(data.size()));
        // The checksum covers the type and the data but not the length, so the start is noted
        // after the length has gone out.
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(png, crc(png.data() + start, png.size() - start));
    };
    std::vector<unsigned char> header;
    put32(header, width);
    put32(header, height);
    // The header wants the bit depth before the colour type, the reverse of this function's
    // parameters. The two zeros are the compression and filter methods.
    header.insert(header.end(), {bitDepth, colourType, 0, 0, interlace});
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    return png;
}

TEST(cPngStreamIOTest, RefusesClaimedSizesBeyondTheLimitsBeforeAllocating) {
    // The first two claims exceed the side limit by width and by height. The other two have
    // allowed sides but too many bytes: 32768 x 32768 x 4 is exactly 2^32, one more than 32 bits
    // can hold, and 30000 x 30000 x 3 channels x 2 bytes is 5.4 billion.
    struct sClaim {
        std::uint32_t width, height;
        std::uint8_t colourType, bitDepth;
    };
    // Beyond 32,768 on a side, or beyond the 32-bit buffer of an image.
    for (const sClaim& claim : {sClaim{40000, 1, 0, 8}, sClaim{1, 40000, 0, 8}, sClaim{32768, 32768, 6, 8},
                                sClaim{30000, 30000, 2, 16}}) {
        SCOPED_TRACE(::testing::Message() << claim.width << " x " << claim.height);
        const auto bytes = pngClaiming(claim.width, claim.height, claim.colourType, claim.bitDepth);
        auto stream = streamOver(bytes);
        cPngStreamIO codec;
        PixelFormat format = PixelFormat::BGR;
        std::int32_t componentType = 0;
        EXPECT_THROW(codec.readHeader(stream, format, componentType, 0), zemCore::cExceptionBase);
    }
    // The largest picture allowed is read as far as its header says (an
    // interlaced one is also weighed against its data).
    const auto largest = pngClaiming(32768, 32768, 0, 8, 0);
    auto stream = streamOver(largest);
    cPngStreamIO codec;
    PixelFormat format = PixelFormat::BGR;
    std::int32_t componentType = 0;
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(codec.readHeader(stream, format, componentType, 0), (zemMath::Dimension2<unsigned>{32768, 32768}));
}

TEST(cPngStreamIOTest, TurnsFailuresOfAnyTypeInTheStreamsIntoItsOwn) {
    const auto bytes = readBytes(dataPath("png/rgb.png"));
    // The signature alone, then 7 bytes into the chunk that follows the 33 bytes of signature and
    // header, then half of the file.
    for (std::size_t length : {std::size_t{8}, std::size_t{40}, bytes.size() / 2}) {
        SCOPED_TRACE(length);
        cFailingInputStream in({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)});
        EXPECT_THROW(cPngStreamIO().readImage(in, 0), zemCore::cExceptionBase);
    }
    cImage image(RowOrder::TopDown, {2, 2}, PixelFormat::BGR, 0);
    cFailingOutputStream out;
    EXPECT_THROW(cPngStreamIO().writeImage(image, out, 0), zemCore::cExceptionBase);
}

TEST(cPngStreamIOTest, RefusesOtherSignaturesAndDamagedOrTruncatedFiles) {
    const auto good = readBytes(dataPath("png/rgb.png"));
    auto notPng = good;
    notPng[1] = 'Q';
    // A try block in place of EXPECT_THROW, because the message is compared too; ADD_FAILURE
    // catches the case where nothing is thrown.
    try {
        readPng(notPng, 0);
        ADD_FAILURE() << "a wrong signature was read";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "Not valid PNG file.");
    }
    // Five bytes do not even fill the 8-byte signature.
    EXPECT_THROW(readPng({good.begin(), good.begin() + 5}, 0), zemCore::cExceptionBase);
    const std::string idat = "IDAT";
    // The search finds the chunk's type; 4 passes over it and 16 more lands inside the compressed
    // data. A replacement fixture must have an IDAT chunk with more than 16 bytes of data, or the
    // offset points elsewhere.
    const auto pixelData = std::search(good.begin(), good.end(), idat.begin(), idat.end()) + 4 + 16;
    // Cut inside the header, the chunks before the pixels and the pixel data.
    for (std::ptrdiff_t length : {std::ptrdiff_t{20}, std::ptrdiff_t{40}, pixelData - good.begin()}) {
        SCOPED_TRACE(length);
        EXPECT_THROW(readPng({good.begin(), good.begin() + length}, 0), zemCore::cExceptionBase);
    }
    auto corrupt = good;
    corrupt[pixelData - good.begin()] ^= 0x5A;  // the chunk's CRC no longer matches
    EXPECT_THROW(readPng(corrupt, 0), zemCore::cExceptionBase);
}

TEST(cPngStreamIOTest, WritesEveryFormatAndReadsItBack) {
    const auto source = readPng(readBytes(dataPath("png/rgba16.png")), 0);
    for (PixelFormat format : {PixelFormat::Grey, PixelFormat::GreyAlpha, PixelFormat::RGB, PixelFormat::RGBA,
                               PixelFormat::BGR, PixelFormat::BGRA}) {
        for (std::int32_t componentType : {componentType8Bit, componentType16Bit}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(format) << " " << componentType);
            cImage image(RowOrder::BottomUp, {5, 3}, format, componentType);
            // 7 is odd, so no value repeats within 256 successive bytes, and exchanged channels or
            // rows cannot pass unnoticed.
            for (std::uint32_t i = 0; i < image.bufferSize(); ++i) image.data()[i] = static_cast<std::uint8_t>(i * 7);
            auto back = readPng(writePng(image, 0), 0);
            EXPECT_EQ(back->componentType(), componentType);
            // Only the channel count can be compared: the reader returns blue-first order by
            // default, so a picture written as RGB comes back as BGR. The pixel check below covers
            // the colours.
            EXPECT_EQ(channelsOfFormat(back->pixelFormat()), channelsOfFormat(format));
            EXPECT_TRUE(samePixels(toRGBA(*back), toRGBA(image)));
        }
    }
    // The same round trip with a real 16-bit picture in place of the made-up pattern.
    EXPECT_TRUE(samePixels(toRGBA(*readPng(writePng(*source, 0), 0)), toRGBA(*source)));
}

TEST(cPngStreamIOTest, DropsAlphaOnRequestInRedFirstOrder) {
    for (std::int32_t componentType : {componentType8Bit, componentType16Bit}) {
        cImage bgra(RowOrder::TopDown, {3, 2}, PixelFormat::BGRA, componentType);
        // The first pixel's alpha byte is 3 * 13 + 1 = 40, so the source is not opaque and a kept
        // alpha would show in the comparison.
        for (std::uint32_t i = 0; i < bgra.bufferSize(); ++i) bgra.data()[i] = static_cast<std::uint8_t>(i * 13 + 1);
        const auto bytes = writePng(bgra, writeOptionDropAlpha);
        // Offset 25 is 8 of signature, 4 of length, 4 of type, 4 of width, 4 of height and 1 of
        // bit depth.
        EXPECT_EQ(bytes[25], 2) << "colour type RGB in the header";
        const auto back = readPng(bytes, 0);
        EXPECT_EQ(back->pixelFormat(), PixelFormat::BGR);
        auto expected = toRGBA(bgra);
        // The file read back has no alpha, so toRGBA has to report full alpha, which is 255 or
        // 65535 depending on the sample width.
        const std::uint16_t opaque = componentType ? 0xFFFF : 0xFF;
        for (std::size_t i = 3; i < expected.samples.size(); i += 4) expected.samples[i] = opaque;
        EXPECT_TRUE(samePixels(toRGBA(*back), expected));
    }
}

TEST(cPngStreamIOTest, WritesOnlyRowsOfTheHeadersFormat) {
    struct sMismatch {
        PixelFormat header;
        int options;
        PixelFormat image;
    };
    // Red and blue exchanged, a channel short (the alpha drop would read four
    // samples of every two), and a red-first picture under a blue-first
    // header whose alpha is dropped.
    for (const sMismatch& c : {sMismatch{PixelFormat::BGR, 0, PixelFormat::RGB},
                               sMismatch{PixelFormat::Grey, 0, PixelFormat::GreyAlpha},
                               sMismatch{PixelFormat::BGR, 0, PixelFormat::BGRA},
                               sMismatch{PixelFormat::BGRA, writeOptionDropAlpha, PixelFormat::RGBA},
                               sMismatch{PixelFormat::BGRA, writeOptionDropAlpha, PixelFormat::BGR}}) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.header) << " " << static_cast<int>(c.image));
        auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
        zemIO::cBufferOutputStream out(buffer);
        cPngStreamIO codec;
        // The header fixes the format that later rows are held to, so it must be accepted here for
        // the refusal to come from writeRows.
        codec.writeHeader(out, {3, 2}, c.header, 0, c.options);
        try {
            codec.writeRows(cImage(RowOrder::TopDown, {3, 2}, c.image, 0));
            ADD_FAILURE() << "written";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(e.message, zemCore::cString::format(
                                     "Error writing stream.The image's pixel format %d is not the PNG header's %d.",
                                     static_cast<int>(c.image), static_cast<int>(c.header)));
        }
        // The header announced two rows and the refused call must not have written either, so
        // close cannot end the picture normally.
        EXPECT_THROW(codec.close(), zemCore::cExceptionBase) << "no row went out";
    }
}

TEST(cPngStreamIOTest, RefusesFormatsOutsideTheSix) {
    // The image is built outside the try block, so its constructor has to accept the value 7; the
    // refusal expected below is the writer's.
    cImage image(RowOrder::TopDown, {1, 1}, static_cast<PixelFormat>(7), 0);
    try {
        writePng(image, 0);
        ADD_FAILURE();
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "Image format not supported: 7");
    }
}

}  // namespace
}  // namespace zemImaging

namespace zemImaging {
namespace {

using namespace zemImaging::testing;

// A PNG put together byte by byte, so that each fault shows in a few bytes:
// the header's fields, chunks placed before the pixels, and the stored rows
// (each with its filter byte) deflated by zlib.
struct sPngParts {
    // The sizes are written to the header as they stand and never compared with the rows, which
    // lets a test claim far more than it stores.
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 0;
    std::uint8_t interlace = 0;
    // Type and data of each extra chunk, written in this order between IHDR and IDAT.
    std::vector<std::pair<std::string, std::vector<unsigned char>>> chunks;
    std::vector<unsigned char> rows;
    // Stored without compression, with one byte of the stored rows changed
    // afterwards: only zlib's checksum tells.
    bool damageOneSample = false;
};

// Writes the low bytes of the value, most significant first: 2000 in 2 bytes gives 07 D0. Higher
// bytes that do not fit are dropped.
void putBigEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes = 4) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

std::vector<unsigned char> pngFrom(const sPngParts& parts) {
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const std::string& type, const std::vector<unsigned char>& data) {
        putBigEndian(png, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type.begin(), type.end());
        png.insert(png.end(), data.begin(), data.end());
        // The checksum is computed before putBigEndian appends anything, so it never covers its
        // own bytes.
        putBigEndian(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
    };
    std::vector<unsigned char> header;
    putBigEndian(header, parts.width);
    putBigEndian(header, parts.height);
    header.insert(header.end(), {parts.bitDepth, parts.colourType, 0, 0, parts.interlace});
    chunk("IHDR", header);
    for (const auto& [type, data] : parts.chunks) chunk(type, data);
    // compressBound gives the worst case for the buffer; compress2 then overwrites deflatedSize
    // with the true length, and the resize below cuts off the rest.
    uLongf deflatedSize = compressBound(static_cast<uLong>(parts.rows.size()));
    std::vector<unsigned char> deflated(deflatedSize);
    EXPECT_EQ(compress2(deflated.data(), &deflatedSize, parts.rows.data(), static_cast<uLong>(parts.rows.size()),
                        parts.damageOneSample ? 0 : 9),
              Z_OK);
    deflated.resize(deflatedSize);
    // A stored block: 2 bytes of zlib header, 5 of block header, then the rows.
    if (parts.damageOneSample) deflated[7 + parts.rows.size() / 2 + 3] ^= 0x40;
    // The chunk's CRC is taken after any damage, so it matches the damaged bytes and the chunk
    // itself looks whole.
    chunk("IDAT", deflated);
    chunk("IEND", {});
    return png;
}

// The bit depth comes before the colour type here, the other way round from pngClaiming; both are
// std::uint8_t, so the compiler does not notice an exchange. The rows must already contain their
// filter bytes.
sPngParts pngParts(std::uint32_t width, std::uint32_t height, std::uint8_t bitDepth, std::uint8_t colourType,
                    std::vector<unsigned char> rows, std::uint8_t interlace = 0) {
    sPngParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitDepth = bitDepth;
    parts.colourType = colourType;
    parts.interlace = interlace;
    parts.rows = std::move(rows);
    return parts;
}

std::vector<unsigned char> bigEndianSamples(std::initializer_list<std::uint32_t> values, int bytes) {
    std::vector<unsigned char> out;
    for (std::uint32_t value : values) putBigEndian(out, value, bytes);
    return out;
}

// One row of 16-bit samples after its filter byte.
std::vector<unsigned char> bigEndianRow(std::initializer_list<std::uint32_t> values) {
    auto row = bigEndianSamples(values, 2);
    // Filter type 0 means that the samples are stored as they are.
    row.insert(row.begin(), 0);
    return row;
}

// One picture with a single keyed colour. The format is the one expected with and without the
// alpha flag, since the key alone already calls for an alpha channel.
struct sKeyCase {
    const char* name;
    sPngParts parts;
    std::vector<unsigned char> key;  // the tRNS chunk
    PixelFormat format;
    std::vector<std::uint16_t> alphas;  // per pixel, left to right
};

class cPngTransparencyKeyTest : public ::testing::TestWithParam<sKeyCase> {};

// Other readers (ImageMagick, browsers) give the keyed colour alpha 0 and
// every other pixel full alpha.
TEST_P(cPngTransparencyKeyTest, TheKeyedColourReadsFullyTransparent) {
    sPngParts parts = GetParam().parts;
    parts.chunks.emplace_back("tRNS", GetParam().key);
    for (int flags : {0, readFlagAddAlpha}) {
        SCOPED_TRACE(flags);
        const auto image = readPng(pngFrom(parts), flags);
        EXPECT_EQ(image->pixelFormat(), GetParam().format);
        EXPECT_TRUE(image->hasTransparency());
        const sRGBAPixels pixels = toRGBA(*image);
        // An assertion that stops the test, because the loop below indexes the samples by the
        // number of expected alphas.
        ASSERT_EQ(pixels.samples.size(), 4 * GetParam().alphas.size());
        for (std::size_t i = 0; i < GetParam().alphas.size(); ++i)
            EXPECT_EQ(pixels.samples[4 * i + 3], GetParam().alphas[i]) << "pixel " << i;
    }
}

// Keys use two bytes per sample whatever the bit depth, so {0, 20} names grey 20, and the leading
// 0 of each row is its filter byte. In Grey2 the byte 0b00011011 packs the samples 0, 1, 2 and 3,
// so key 2 makes the third pixel transparent. Full alpha is 255, or 65535 for 16-bit pictures.
INSTANTIATE_TEST_SUITE_P(
    Keys, cPngTransparencyKeyTest,
    ::testing::Values(
        sKeyCase{"Grey8", pngParts(3, 1, 8, 0, {0, 10, 20, 30}), {0, 20}, PixelFormat::GreyAlpha,
                 {255, 0, 255}},
        sKeyCase{"Grey2", pngParts(4, 1, 2, 0, {0, 0b00011011}), {0, 2},
                 PixelFormat::GreyAlpha, {255, 255, 0, 255}},
        sKeyCase{"Grey16", pngParts(2, 1, 16, 0, bigEndianRow({1000, 2000})),
                 bigEndianSamples({2000}, 2), PixelFormat::GreyAlpha, {65535, 0}},
        sKeyCase{"Rgb8", pngParts(2, 1, 8, 2, {0, 1, 2, 3, 4, 5, 6}), {0, 4, 0, 5, 0, 6},
                 PixelFormat::BGRA, {255, 0}},
        sKeyCase{"Rgb16", pngParts(2, 1, 16, 2, bigEndianRow({100, 200, 300, 400, 500, 600})),
                 bigEndianSamples({100, 200, 300}, 2), PixelFormat::BGRA, {0, 65535}}),
    [](const ::testing::TestParamInfo<sKeyCase>& info) { return std::string(info.param.name); });

TEST(cPngStreamIOTest, SaysWhetherAPictureReadHasTransparency) {
    // ImageMagick's fixtures: the 16-bit one is 60 % opaque throughout.
    for (const auto& [file, transparent] : {std::pair{"rgb", false}, std::pair{"grey", false},
                                            std::pair{"rgba", true}, std::pair{"greyalpha", true},
                                            std::pair{"palette-trns", true}, std::pair{"rgba16", true}}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readPng(readBytes(dataPath(std::string("png/") + file + ".png")), 0)->hasTransparency(),
                  transparent);
    }
}

// Needs a real file on disk, since the error has to name the file it came from.
class cPngDamageTest : public cScratchFolderTest {};

TEST_F(cPngDamageTest, DamagedImageDataFailsTheReadNamingTheFileAndWarnsOnlyInTheLog) {
    sPngParts parts = pngParts(16, 4, 8, 0, {});
    for (int row = 0; row < 4; ++row) {
        parts.rows.push_back(0);
        for (int x = 0; x < 16; ++x) parts.rows.push_back(static_cast<unsigned char>(row * 16 + x));
    }
    // The undamaged twin must read first, or a mistake in building the file would look like the
    // damage being noticed.
    ASSERT_EQ(readPng(pngFrom(parts), 0)->height(), 4u) << "the same file undamaged reads";
    // The rows take 4 x 17 = 68 bytes, so the changed one is 68 / 2 + 3 = 37, which is 2 x 17 + 3:
    // the third sample of the third row. It is not a filter byte, so the rows still decode and
    // only the checksum disagrees.
    parts.damageOneSample = true;
    const std::string path = at("damaged.png");
    const auto bytes = pngFrom(parts);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    ::testing::internal::CaptureStderr();
    const std::string message = messageOf([&] {
        zemIO::cFileInputStream in{zemIO::cFile(zemIO::cUNCPath(zemCore::cString(path)))};
        cPngStreamIO().readImage(in, 0);
    });
    // The capture starts after the file is written and ends right after the read, so it holds only
    // what the read printed.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(message.find("damaged.png"), std::string::npos) << message;
    EXPECT_NE(message.find("IDAT"), std::string::npos) << message;
}

TEST(cPngStreamIOTest, PassesOverUnusedChunksAndRefusesLengthsPastTheData) {
    // A text chunk that claims 2 GiB after a 33-byte start.
    const sPngParts claim = pngParts(1, 1, 8, 0, {0, 0});
    auto bytes = pngFrom(claim);
    // 33 bytes are the signature (8) and the whole IHDR chunk: length, type, 13 bytes of data and
    // CRC.
    std::vector<unsigned char> start(bytes.begin(), bytes.begin() + 33);
    putBigEndian(start, 0x7FFFFFF0u);
    // Only three bytes of data follow the claim, so a reader that reserved the claimed length
    // first would show up in the measured growth.
    start.insert(start.end(), {'t', 'E', 'X', 't', 'a', 0, 'b'});
    const cResidentGrowth growth;
    EXPECT_THROW(readPng(start, 0), zemCore::cExceptionBase);
    // The growth is optional; where it cannot be measured, only the exception is checked.
    if (const auto grown = growth.bytes()) {
        EXPECT_LT(*grown, modestGrowth);
    }

    // Well-made files keep reading, large text and colour profiles passed over.
    sPngParts large = pngParts(1, 1, 8, 0, {0, 7});
    std::vector<unsigned char> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    text.resize(text.size() + (1 << 20), 'x');
    large.chunks.emplace_back("tEXt", text);
    large.chunks.emplace_back("zTXt", std::vector<unsigned char>{'k', 0, 0, 0x78, 0x9C, 3, 0, 0, 0, 0, 1});
    const auto image = readPng(pngFrom(large), 0);
    // The one pixel still arrives after the passed-over chunks, so the reader found its place
    // again.
    EXPECT_EQ(image->data()[0], 7);
}

TEST(cPngStreamIOTest, ClaimedSizesCostOnlyWhatTheDataHolds) {
    // 30,000 x 30,000 grey (900 MB) over a few rows of data.
    for (std::uint8_t interlace : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(interlace));
        const sPngParts claim =
            pngParts(30000, 30000, 8, 0, std::vector<unsigned char>(3 * 30001, 0), interlace);
        // Three rows of one filter byte and 30,000 zeros, 90,003 bytes in all. The claimed size is
        // within the limits for a side and for the buffer, so those limits are not what makes the
        // read fail.
        const auto bytes = pngFrom(claim);
        auto stream = streamOver(bytes);
        cImage image(RowOrder::TopDown, {1, 1}, PixelFormat::Grey, 0);
        const cResidentGrowth growth;
        EXPECT_THROW(cPngStreamIO().readImage(image, stream, 0), zemCore::cExceptionBase);
        if (const auto grown = growth.bytes()) {
            EXPECT_LT(*grown, modestGrowth);
        }
        // The caller owns the image, so it outlives the exception and shows how far it had grown
        // when the read gave up.
        EXPECT_LT(image.bufferSize(), modestGrowth) << "the image grew only by rows decoded";
    }
}

}  // namespace
}  // namespace zemImaging
