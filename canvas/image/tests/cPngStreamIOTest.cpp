#include "canvas/image/cPngStreamIO.h"

#include "ImageTestSupport.h"
#include "canvas/image/cImage.h"
#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;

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
    return {buffer->constData(), buffer->constData() + out.getPosition()};
}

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
    EXPECT_EQ(image->rowOrder(), (c.flags & 6) ? RowOrder::BottomUp : RowOrder::TopDown);
    EXPECT_TRUE(samePixels(toRGBA(*image), readPam(dataPath(std::string("png/") + c.file + ".pam"))));
}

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
            cImage image(order, {1, 1}, PixelFormat::RGBA, 0);
            cPngStreamIO codec;
            PixelFormat format = PixelFormat::RGBA;
            std::int32_t componentType = 0;
            const auto size = codec.readHeader(stream, format, componentType, 0);
            EXPECT_EQ(format, PixelFormat::RGBA);
            EXPECT_EQ(codec.readRows(image, 2, false), size.height - 2);
            EXPECT_EQ(codec.readRows(image, 1, true), size.height - 3);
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
    EXPECT_EQ(image.pixelFormat(), PixelFormat::RGB);
    EXPECT_TRUE(samePixels(toRGBA(image), readPam(dataPath("png/rgb.pam"))));
}

// A PNG of only a signature, a header and an empty pixel chunk: enough for
// the header to be read, so the size it claims is all that is tested.
std::vector<unsigned char> pngClaiming(std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                                       std::uint8_t bitDepth) {
    auto crc = [](const unsigned char* bytes, std::size_t count) {
        std::uint32_t c = 0xFFFFFFFF;
        for (std::size_t i = 0; i < count; ++i) {
            c ^= bytes[i];
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
        }
        return ~c;
    };
    auto put32 = [](std::vector<unsigned char>& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
    };
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    auto chunk = [&](const char* type, const std::vector<unsigned char>& data) {
        put32(png, static_cast<std::uint32_t>(data.size()));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data.begin(), data.end());
        put32(png, crc(png.data() + start, png.size() - start));
    };
    std::vector<unsigned char> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {bitDepth, colourType, 0, 0, 1});  // interlaced
    chunk("IHDR", header);
    chunk("IDAT", {});
    chunk("IEND", {});
    return png;
}

TEST(cPngStreamIOTest, RefusesClaimedSizesBeyondTheLimitsBeforeAllocating) {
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
    // The largest picture allowed is read as far as its header says.
    const auto largest = pngClaiming(32768, 32768, 0, 8);
    auto stream = streamOver(largest);
    cPngStreamIO codec;
    PixelFormat format = PixelFormat::BGR;
    std::int32_t componentType = 0;
    EXPECT_EQ(codec.readHeader(stream, format, componentType, 0), (zemMath::Dimension2<unsigned>{32768, 32768}));
}

TEST(cPngStreamIOTest, TurnsFailuresOfAnyTypeInTheStreamsIntoItsOwn) {
    const auto bytes = readBytes(dataPath("png/rgb.png"));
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
    try {
        readPng(notPng, 0);
        ADD_FAILURE() << "a wrong signature was read";
    } catch (const zemCore::cExceptionBase& e) {
        EXPECT_EQ(e.message, "Not valid PNG file.");
    }
    EXPECT_THROW(readPng({good.begin(), good.begin() + 5}, 0), zemCore::cExceptionBase);
    const std::string idat = "IDAT";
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
            for (std::uint32_t i = 0; i < image.bufferSize(); ++i) image.data()[i] = static_cast<std::uint8_t>(i * 7);
            auto back = readPng(writePng(image, 0), 0);
            EXPECT_EQ(back->componentType(), componentType);
            EXPECT_EQ(channelsOfFormat(back->pixelFormat()), channelsOfFormat(format));
            EXPECT_TRUE(samePixels(toRGBA(*back), toRGBA(image)));
        }
    }
    EXPECT_TRUE(samePixels(toRGBA(*readPng(writePng(*source, 0), 0)), toRGBA(*source)));
}

TEST(cPngStreamIOTest, DropsAlphaOnRequestInRedFirstOrder) {
    for (std::int32_t componentType : {componentType8Bit, componentType16Bit}) {
        cImage bgra(RowOrder::TopDown, {3, 2}, PixelFormat::BGRA, componentType);
        for (std::uint32_t i = 0; i < bgra.bufferSize(); ++i) bgra.data()[i] = static_cast<std::uint8_t>(i * 13 + 1);
        const auto bytes = writePng(bgra, writeOptionDropAlpha);
        EXPECT_EQ(bytes[25], 2) << "colour type RGB in the header";
        const auto back = readPng(bytes, 0);
        EXPECT_EQ(back->pixelFormat(), PixelFormat::BGR);
        auto expected = toRGBA(bgra);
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
        codec.writeHeader(out, {3, 2}, c.header, 0, c.options);
        try {
            codec.writeRows(cImage(RowOrder::TopDown, {3, 2}, c.image, 0));
            ADD_FAILURE() << "written";
        } catch (const zemCore::cExceptionBase& e) {
            EXPECT_EQ(e.message, zemCore::cString::format(
                                     "Error writing stream.The image's pixel format %d is not the PNG header's %d.",
                                     static_cast<int>(c.image), static_cast<int>(c.header)));
        }
        EXPECT_THROW(codec.close(), zemCore::cExceptionBase) << "no row went out";
    }
}

TEST(cPngStreamIOTest, RefusesFormatsOutsideTheSix) {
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
