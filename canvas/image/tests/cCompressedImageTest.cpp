/*
 * Tests block-compressed pictures and the KTX and BC1 codecs that store them. The helpers write a
 * picture to bytes with a given codec and read it back, and patch single 32-bit fields, so that
 * most refusals are provoked by damaging one field of a valid file. Pixels are never encoded here:
 * the tests supply finished blocks through setPixels, after reshape has fixed the buffer size, and
 * look at texels with getPixel.
 */
#include "canvas/image/cCompressedImage.h"
#include "canvas/image/ImageLoading.h"
#include "canvas/image/cKTXStreamIO.h"

#include "canvas/image/tests/ImageTestSupport.h"

#include "core/cBuffer.h"
#include "core/cExceptionBase.h"
#include "io/cBufferOutputStream.h"
#include "io/cByteSpanInputStream.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zemImaging {
namespace {

using namespace zemImaging::testing;

using Bytes = std::vector<unsigned char>;

template <typename Codec>
Bytes write(const cImage& image) {
    auto buffer = std::make_shared<zemCore::cBuffer<unsigned char, int>>();
    zemIO::cBufferOutputStream out(buffer);
    Codec().writeImage(image, out, 0);
    return {buffer->constData(), buffer->constData() + out.getPosition()};
}

template <typename Codec>
std::unique_ptr<cImage> read(const Bytes& bytes) {
    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(bytes)));
    return Codec().readImage(in, 0);
}

// Reads a little-endian value: F1 83 00 00 gives 0x83F1. The top byte is widened to unsigned
// first, because a byte of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t field(const Bytes& bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

// Overwrites four bytes in place, lowest first, and never grows the file, so offset + 4 must not
// exceed its size.
void setField(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// Fills the blocks with a byte pattern (3, 14, 25, ...) that does not repeat within 256 bytes, so
// lost or shifted block data shows. setPixels receives no length, so the array must have the
// bufferSize that reshape set.
cCompressedImage bc1Image(unsigned width, unsigned height) {
    cCompressedImage image(cCompressedImage::BC1);
    image.reshape({width, height}, PixelFormat::BGRA, 0, false);
    std::vector<std::uint8_t> blocks(image.bufferSize());
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<std::uint8_t>(i * 11 + 3);
    image.setPixels(blocks.data());
    return image;
}

TEST(cCompressedImageTest, LaysOutWholeBlocks) {
    struct sCase {
        std::int32_t kind;
        unsigned width, height;
        std::uint32_t rowBytes, bufferSize;
    };
    // Kind 1 packs 4 x 4 pixels into 8 bytes, kind 2 packs 8 x 8 into 16, and partial blocks count
    // as whole. So 5 x 3 of kind 1 needs 2 blocks in one row, 16 bytes; 20 x 9 of kind 2 needs 3 x
    // 2 blocks, 48 bytes a row and 96 in all. An empty picture still occupies one block.
    const sCase cases[] = {{1, 5, 3, 16, 16}, {1, 0, 0, 8, 8}, {2, 20, 9, 48, 96}, {1, 8, 8, 16, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kind << " " << c.width << "x" << c.height);
        cCompressedImage image(c.kind);
        image.reshape({c.width, c.height}, PixelFormat::BGRA, 0, false);
        EXPECT_EQ(image.rowBytes(), c.rowBytes);
        EXPECT_EQ(image.bufferSize(), c.bufferSize);
        EXPECT_EQ(image.compressionType(), c.kind);
    }
    EXPECT_EQ(messageOf([] { cCompressedImage(0); }), "Use cImage directly to create uncompressed images.");
    EXPECT_EQ(messageOf([] { cCompressedImage(3); }), "Compression type not supported: 3");
}

TEST(cCompressedImageTest, DecodesBc1TexelsAndRefusesWrites) {
    cCompressedImage image(cCompressedImage::BC1);
    image.reshape({4, 4}, PixelFormat::BGRA, 0, false);
    // c0 red, c1 blue; texel 0 index 0, texel 1 index 1, texel 2 index 2, texel 3 index 3.
    const std::uint8_t redOverBlue[8] = {0x00, 0xF8, 0x1F, 0x00, 0b11100100, 0, 0, 0};
    // c0 is 0xF800 and c1 0x001F. As c0 is the larger, the block has four colours, with indices 2
    // and 3 mixed from thirds. The index byte is read from its low bits: 00, 01, 10, 11 for texels
    // 0 to 3.
    image.setPixels(redOverBlue);
    // Bytes are blue, green, red, alpha. Full red is 31 in five bits and becomes 31 x 8 = 0xF8,
    // without filling the low bits. Index 2 has two thirds of it: 62 / 3 = 20, and 20 x 8 = 0xA0.
    const std::array<std::array<std::uint8_t, 4>, 4> expected = {{
        {0, 0, 0xF8, 255}, {0xF8, 0, 0, 255}, {0x50, 0, 0xA0, 255}, {0xA0, 0, 0x50, 255}}};
    for (unsigned x = 0; x < 4; ++x) {
        std::array<std::uint8_t, 4> pixel{};
        EXPECT_TRUE(image.getPixel(x, 0, pixel.data()));
        EXPECT_EQ(pixel, expected[x]) << x;
    }
    const std::uint8_t blueOverRed[8] = {0x1F, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
    // With the colours exchanged c0 is the smaller, which selects three colours: index 2 becomes
    // the average (31 / 2 = 15, times 8 = 0x78) and index 3 transparent black.
    image.setPixels(blueOverRed);
    // Starts at ones so that the expected zeros must really have been written.
    std::array<std::uint8_t, 4> pixel{1, 1, 1, 1};
    image.getPixel(3, 0, pixel.data());
    EXPECT_EQ(pixel, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    image.getPixel(2, 0, pixel.data());
    EXPECT_EQ(pixel, (std::array<std::uint8_t, 4>{0x78, 0, 0x78, 255}));
    // x = 4 lies just past the last column; such a read reports false and does not throw.
    EXPECT_FALSE(image.getPixel(4, 0, pixel.data()));

    // Single pixels cannot be changed inside a block, so each way of writing pixels is refused
    // with the same message; setPixels, which replaces all blocks, still works.
    const std::string refused = "Write not supported on compressed image.";
    EXPECT_EQ(messageOf([&] { image.setPixel(0, 0, pixel.data()); }), refused);
    EXPECT_EQ(messageOf([&] { image.fill(pixel.data()); }), refused);
    EXPECT_EQ(messageOf([&] { image.beginDirectWrite(); }), refused);
    EXPECT_EQ(messageOf([&] { image.copyFrom(cImage(image), 0); }), refused);

    cCompressedImage astc(cCompressedImage::ASTC8x8);
    astc.reshape({8, 8}, PixelFormat::BGRA, 0, false);
    EXPECT_THROW(astc.getPixel(0, 0, pixel.data()), zemCore::cExceptionBase);
}

TEST(cCompressedImageTest, WritesAndReadsKtxByTheLayout) {
    const cCompressedImage image = bc1Image(8, 8);
    const Bytes file = write<cKTXStreamIO>(image);
    // 12 identifier bytes, 13 header fields of 4, 24 bytes of key/value data and the 4-byte image
    // size make 92; the 2 x 2 blocks of 8 bytes follow.
    ASSERT_EQ(file.size(), 92u + 32u);
    const Bytes identifier = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 12), identifier);
    // The last two numbers are the size of the key/value data, 24, and the length of its one pair,
    // 18. The 4-byte length, the 18 bytes and 2 of padding add up to 24.
    const std::uint32_t header[] = {0x04030201, 0, 1, 0, 0x83F1, 0x1908, 8, 8, 0, 0, 1, 1, 24, 18};
    for (std::size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(field(file, 12 + 4 * i), header[i]) << i;
    // The length is given explicitly because the pair contains zero bytes, at which a plain C
    // string would end: 14 + 1 + 2 + 1 = 18.
    EXPECT_EQ(std::string(file.begin() + 68, file.begin() + 86), std::string("KTXorientation\0ru\0", 18));
    EXPECT_EQ(field(file, 88), 32u);

    const auto back = read<cKTXStreamIO>(file);
    EXPECT_EQ(back->compressionType(), cCompressedImage::BC1);
    EXPECT_EQ(back->pixelFormat(), PixelFormat::BGRA);
    EXPECT_EQ(Bytes(back->data(), back->data() + 32), Bytes(image.data(), image.data() + 32));

    cCompressedImage astc(cCompressedImage::ASTC8x8);
    astc.reshape({20, 9}, PixelFormat::BGRA, 0, false);
    const Bytes astcFile = write<cKTXStreamIO>(astc);
    // Offset 28 holds the block format, the field from which the reader tells the two compression
    // kinds apart.
    EXPECT_EQ(field(astcFile, 28), 0x93B7u);
    EXPECT_EQ(read<cKTXStreamIO>(astcFile)->compressionType(), cCompressedImage::ASTC8x8);
}

TEST(cCompressedImageTest, OnlyBlockFormatsWriteBlocks) {
    // Their rows are rows of blocks, which a pixel codec would read as pixels
    // far past the end of the data.
    const cCompressedImage image = bc1Image(8, 8);
    for (const char* name : {"a.png", "a.bmp", "a.jpg"}) {
        SCOPED_TRACE(name);
        zemIO::cBufferOutputStream out(std::make_shared<zemCore::cBuffer<unsigned char, int>>());
        EXPECT_THROW(writeImageToStream(image, out, zemCore::cString(name), 0), zemCore::cExceptionBase);
    }
    // And block formats take only blocks of their own kind.
    const cImage plain(RowOrder::TopDown, {8, 8}, PixelFormat::BGRA, 0);
    cCompressedImage astc(cCompressedImage::ASTC8x8);
    astc.reshape({8, 8}, PixelFormat::BGRA, 0, false);
    // The cast gives both list elements the same pointer type, without which the element type
    // could not be deduced.
    for (const cImage* wrong : {&plain, static_cast<const cImage*>(&astc)}) {
        zemIO::cBufferOutputStream out(std::make_shared<zemCore::cBuffer<unsigned char, int>>());
        EXPECT_THROW(writeImageToStream(*wrong, out, zemCore::cString("a.bc1"), 0), zemCore::cExceptionBase);
    }
}

TEST(cCompressedImageTest, ReadsBigEndianKtx) {
    Bytes file = write<cKTXStreamIO>(bc1Image(5, 3));
    // Reverses the 13 header fields, among them the byte-order mark at offset 12 by which a reader
    // knows to swap the rest. The pair length at offset 64 stays as it was; only the image size at
    // 88 is turned as well.
    for (std::size_t offset = 12; offset < 64; offset += 4) {
        const std::uint32_t value = field(file, offset);
        for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<unsigned char>(value >> (8 * (3 - i)));
    }
    const std::uint32_t imageSize = field(file, 88);
    for (int i = 0; i < 4; ++i) file[88 + i] = static_cast<unsigned char>(imageSize >> (8 * (3 - i)));
    const auto back = read<cKTXStreamIO>(file);
    EXPECT_EQ(back->size(), (zemMath::Dimension2<unsigned>{5, 3}));
    EXPECT_EQ(back->bufferSize(), 16u);
}

TEST(cCompressedImageTest, RefusesKtxHeadersAndSizesThatDoNotHold) {
    const Bytes good = write<cKTXStreamIO>(bc1Image(8, 8));
    struct sCase {
        std::size_t offset;
        std::uint32_t value;
        const char* message;
    };
    // Each entry replaces one field of a valid 8 x 8 file. The block size must match exactly, so
    // 33 fails where 32 is right. A width of 0x40000000 needs 2^28 blocks of 8 bytes in each of 2
    // rows, which is 2^32 bytes and would wrap to 0 in 32-bit arithmetic. The last entry claims
    // more key/value data than the file holds.
    const sCase cases[] = {
        {0, 0x58544BAC, "File is not valid KTX file."},
        {44, 1, "KTX file must have depth = 0."},
        {48, 2, "KTX file must have arrayElementCount = 0."},
        {52, 6, "KTX file must have faceCount = 1."},
        {56, 0, "KTX file must have mipmapCount = 1."},
        {28, 0x8C4C, "Currently only support KTX image files with BC1 or ASTC 8x8 compression."},
        {88, 33, "KTX block data of 33 bytes do not fit a 8 x 8 picture."},
        {88, 0xFFFFFFF0, "KTX block data of 4294967280 bytes do not fit a 8 x 8 picture."},
        {36, 0x40000000, "KTX block data of 32 bytes do not fit a 1073741824 x 8 picture."},
        {60, 0x7FFFFFFF, "KTX file ends inside its key/value data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case starts from a fresh copy, so damage does not add up and the message belongs
        // to this one field.
        Bytes file = good;
        setField(file, c.offset, c.value);
        EXPECT_EQ(messageOf([&] { read<cKTXStreamIO>(file); }), c.message);
    }
    // Here the size field is right and only the last byte is gone, which must be reported as a
    // short file, not as a wrong size.
    EXPECT_EQ(messageOf([&] { read<cKTXStreamIO>(Bytes(good.begin(), good.end() - 1)); }),
              "KTX file ends inside its block data.");
    EXPECT_EQ(messageOf([] { write<cKTXStreamIO>(cImage(RowOrder::TopDown, {4, 4}, PixelFormat::BGRA, 0)); }),
              "Only BC1 or ASTC 8x8 compressed images can be written as KTX.");

    zemIO::cByteSpanInputStream in(std::as_bytes(std::span(good)));
    cKTXStreamIO codec;
    PixelFormat format = PixelFormat::BGR;
    std::int32_t componentType = 0;
    codec.readHeader(in, format, componentType, 0);
    cCompressedImage image(cCompressedImage::BC1);
    // Four of the eight rows are asked for; blocks are read in one piece, so a partial read is
    // refused even though 4 is a whole row of blocks.
    EXPECT_EQ(messageOf([&] { codec.readRows(image, 4, true); }), "Compressed image must be read entirely.");
}

TEST(cCompressedImageTest, WritesAndReadsBc1Files) {
    const cCompressedImage image = bc1Image(5, 3);
    const Bytes file = write<cBC1StreamIO>(image);
    // A BC1 file is a 16-byte header of width, height, bytes per row and block data size, followed
    // by the blocks: 2 x 8 bytes for 5 x 3 pixels.
    ASSERT_EQ(file.size(), 16u + 16u);
    EXPECT_EQ(field(file, 0), 5u);
    EXPECT_EQ(field(file, 4), 3u);
    EXPECT_EQ(field(file, 8), 16u);
    EXPECT_EQ(field(file, 12), 16u);
    const auto back = read<cBC1StreamIO>(file);
    EXPECT_EQ(back->compressionType(), cCompressedImage::BC1);
    EXPECT_EQ(Bytes(back->data(), back->data() + 16), Bytes(file.begin() + 16, file.end()));

    Bytes ignoredRowBytes = file;
    // The reader works out the row size from the width, so a wrong value in this field does no
    // harm.
    setField(ignoredRowBytes, 8, 999);
    EXPECT_NO_THROW(read<cBC1StreamIO>(ignoredRowBytes));
    Bytes wrongSize = file;
    setField(wrongSize, 12, 1u << 30);
    EXPECT_EQ(messageOf([&] { read<cBC1StreamIO>(wrongSize); }),
              "BC1 block data of 1073741824 bytes do not fit a 5 x 3 picture.");
    Bytes huge = file;
    setField(huge, 0, 60000);
    setField(huge, 4, 60000);
    // Matches the picture: 15000 x 15000 blocks of 8 bytes. The header is therefore consistent,
    // and only the missing data can stop the read.
    setField(huge, 12, 1800000000);
    EXPECT_EQ(messageOf([&] { read<cBC1StreamIO>(huge); }), "BC1 file ends inside its block data.");
    EXPECT_THROW(read<cBC1StreamIO>(Bytes(file.begin(), file.begin() + 6)), zemCore::cExceptionBase);
}

// The 2-bit indices of a BC1 block, 3 at the texels (x, y) listed.
std::uint32_t indicesWithThreeAt(std::initializer_list<std::pair<int, int>> texels) {
    std::uint32_t indices = 0;
    // Texels are numbered row by row with two bits each, the first in the lowest bits: (0, 2) is
    // texel 8 and sets bits 16 and 17.
    for (const auto& [x, y] : texels) indices |= 3u << (2 * (y * 4 + x));
    return indices;
}

// A .bc1 file of a 5 x 3 picture: two blocks side by side, the second one
// coding texels x = 4 to 7, of which only x = 4 and y = 0 to 2 are inside.
Bytes bc1FileOf(std::uint16_t c0, std::uint16_t c1, std::uint32_t firstIndices, std::uint32_t secondIndices) {
    Bytes file(16);
    setField(file, 0, 5);
    setField(file, 4, 3);
    setField(file, 8, 16);
    setField(file, 12, 16);
    // Both blocks share the two colours and differ in their indices. Each is c0, c1 and then the
    // indices, all little-endian; the order of c0 and c1 decides whether index 3 is a colour or
    // transparent.
    for (const std::uint32_t indices : {firstIndices, secondIndices}) {
        Bytes block(8);
        block[0] = static_cast<unsigned char>(c0);
        block[1] = static_cast<unsigned char>(c0 >> 8);
        block[2] = static_cast<unsigned char>(c1);
        block[3] = static_cast<unsigned char>(c1 >> 8);
        setField(block, 4, indices);
        file.insert(file.end(), block.begin(), block.end());
    }
    return file;
}

TEST(cCompressedImageTest, ReadBc1PicturesSayWhetherATexelIsTransparent) {
    struct sCase {
        const char* name;
        Bytes file;
        bool transparent;
    };
    // Seen from the second block, the picture covers only column 0 and rows 0 to 2. Each texel
    // listed has x above 0 or y = 3, so none is visible.
    const std::uint32_t pastThePicture = indicesWithThreeAt({{1, 0}, {2, 1}, {3, 2}, {0, 3}, {3, 3}});
    // A texel is transparent only if c0 is not above c1, its index is 3 and it lies inside the
    // picture; each case varies one of these. Equal colours count as three-colour mode. In the
    // last case the first block has c0 = 0xFF0B below c1 = 0xFFFF and every index 3, so it is
    // transparent.
    const sCase cases[] = {
        {"four colours: index 3 is a colour", bc1FileOf(0xFFFF, 0x0000, 0xFFFFFFFF, 0xFFFFFFFF), false},
        {"three colours without index 3", bc1FileOf(0x0000, 0xFFFF, 0x55555555, 0x55555555), false},
        {"three colours, index 3 only past the picture", bc1FileOf(0x0000, 0xFFFF, 0, pastThePicture), false},
        {"three colours, index 3 at the last texel inside",
         bc1FileOf(0x0000, 0xFFFF, 0, pastThePicture | indicesWithThreeAt({{0, 2}})), true},
        {"equal colours, index 3", bc1FileOf(0x1234, 0x1234, indicesWithThreeAt({{2, 2}}), 0), true},
        // Found by the fuzzer: 5 x 1 with every block byte 0xFF but one, and
        // bytes after the blocks; the check once read the blocks as pixels.
        {"fuzzer's 5 x 1 of 0xFF",
         Bytes{0x05, 0, 0, 0, 0x01, 0, 0, 0, 0x10, 0, 0, 0, 0x10, 0, 0, 0, 0x0B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x58,
               0x0A, 0x7A, 0x00, 0x00, 0x30, 0x00, 0x20, 0x27, 0x9F, 0xC4, 0xE9, 0xA2, 0xC7, 0xEC, 0x14, 0xC7,
               0xEC, 0x11, 0x37},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = read<cBC1StreamIO>(c.file);
        // The test does not call updateTransparency here, so reading the file must already have
        // settled the answer.
        EXPECT_EQ(image->hasTransparency(), c.transparent);
    }

    // ASTC texels are not decoded: whatever the blocks hold, opaque.
    cCompressedImage astc(cCompressedImage::ASTC8x8);
    astc.reshape({20, 9}, PixelFormat::BGRA, 0, false);
    astc.setPixels(std::vector<std::uint8_t>(astc.bufferSize(), 0).data());
    astc.updateTransparency();
    EXPECT_FALSE(astc.hasTransparency());
}

}  // namespace
}  // namespace zemImaging
