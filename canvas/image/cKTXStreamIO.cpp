/*
 * Reads and writes one block-compressed picture per object, either as KTX or in a bare format of
 * four size words and blocks. The read path runs readHeader, then readRows, which passes through
 * blocksToRead and hands the size found in the file to readBlocks. The write path runs
 * writeHeader, then writeRows, which ends in writeBlocks. The stream kept by the header step and
 * mRowsLeft link the two halves, so the header must come first. Blocks are copied as raw bytes;
 * nothing here compresses or decompresses them.
 */
#include "canvas/image/cKTXStreamIO.h"

#include "canvas/image/cCompressedImage.h"
#include "core/cExceptionBase.h"
#include "io/cInputStream.h"
#include "io/cOutputStream.h"

#include <cstring>

// KTX 1.1 as written here (little-endian):
//   0  12  identifier AB 4B 54 58 20 31 31 BB 0D 0A 1A 0A
//  12   4  endianness 0x04030201 (any other value: later fields byte-swapped)
//  16  24  glType 0, glTypeSize 1, glFormat 0, glInternalFormat 0x83F1 (BC1)
//          or 0x93B7 (ASTC 8 x 8), glBaseInternalFormat 0x1908, pixelWidth
//  40  24  pixelHeight, pixelDepth 0, numberOfArrayElements 0,
//          numberOfFaces 1, numberOfMipmapLevels 1, bytesOfKeyValueData 24
//  64  24  key/value: size 18, "KTXorientation\0ru\0", 2 bytes padding
//  88   4  imageSize (the buffer size), then the blocks
// A file read may carry any amount of key/value data.

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

const std::uint8_t ktxIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t ktxEndianness = 0x04030201;
constexpr std::uint32_t glBC1 = 0x83F1;
constexpr std::uint32_t glASTC8x8 = 0x93B7;

// The bytes are combined by shifts, so the result does not depend on the host's byte order. The
// top byte is widened to unsigned first, because a value of 0x80 or more shifted by 24 would not
// fit a signed int.
std::uint32_t littleEndian(const std::uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
}

// Reverses the four bytes: 0x01020304 becomes 0x04030201.
std::uint32_t byteSwapped(std::uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

void putLittleEndian(std::uint8_t* bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

bool readExactly(zemIO::cInputStream& in, std::uint8_t* bytes, std::size_t count) {
    return in.read(bytes, count) == count;
}

}  // namespace

// The streams belong to the caller, so they are dropped and not deleted. With the pointers null, a
// later read of outstanding rows or any later write throws until a new header step sets them
// again.
void cBlockStreamIO::close() {
    mInput = nullptr;
    mOutput = nullptr;
    cImageStreamIO::close();
}

void cBlockStreamIO::beginWriting(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                                  PixelFormat format, std::int32_t componentType) {
    mOutput = &out;
    beginPicture(size, format, componentType);
}

// False means the picture has already been delivered, and the callers then return 0 without
// touching the stream. The count is checked before that, so a wrong count throws even after the
// picture was read.
bool cBlockStreamIO::blocksToRead(unsigned count, const char* format) const {
    if (count != mHeight) throw cExceptionBase("Compressed image must be read entirely.");
    if (mRowsLeft == 0) return false;
    if (!mInput) throw cExceptionBase(cString::format("No %s header was read.", format));
    return true;
}

// Works from the size and stream that readHeader left, with the stream standing at the first block
// byte.
unsigned cBlockStreamIO::readBlocks(cImage& image, std::uint32_t dataSize, const char* format) {
    // Type 0 stands for plain rows of four bytes a pixel. The product is taken in 64 bits: 65536 x
    // 16384 x 4 is 2^32, which would wrap to 0 in 32 bits and match a dataSize of 0.
    const std::uint64_t expected = image.compressionType() == 0
                                       ? std::uint64_t{mWidth} * 4 * mHeight
                                       : cCompressedImage::blockDataSize(image.compressionType(), mWidth, mHeight);
    if (dataSize != expected)
        throw cExceptionBase(cString::format("%s block data of %u bytes do not fit a %u x %u picture.", format,
                                             dataSize, mWidth, mHeight));
    if (mInput->available() < dataSize)
        throw cExceptionBase(cString::format("%s file ends inside its block data.", format));
    image.reshape({mWidth, mHeight}, PixelFormat::BGRA, componentType8Bit, false);
    // The buffer size is compared first, so nothing is read into a buffer of another length than
    // dataSize.
    if (image.bufferSize() != dataSize || !readExactly(*mInput, image.data(), dataSize))
        throw cExceptionBase(cString::format("%s file ends inside its block data.", format));
    // Marks the whole picture as delivered; blocksToRead answers false from now on.
    mRowsLeft = 0;
    return 0;
}

// After writeBlocks mRowsLeft is 0, so a second picture of any height above 0 is refused. A null
// mOutput means that no header was written or that the codec was closed.
void cBlockStreamIO::requireWholePicture(const cImage& image) const {
    if (image.height() != mRowsLeft || !mOutput) throw cExceptionBase("Compressed image must be read entirely.");
}

unsigned cBlockStreamIO::writeBlocks(const cImage& image, const std::uint8_t* fields, std::size_t fieldBytes) {
    writeAll(*mOutput, fields, fieldBytes);
    writeAll(*mOutput, image.data(), image.bufferSize());
    mRowsLeft = 0;
    return 0;
}

zemMath::Dimension2<unsigned> cKTXStreamIO::readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                       std::int32_t& componentType, int) {
    mInput = &in;
    std::uint8_t header[64];
    if (!readExactly(in, header, sizeof header) || std::memcmp(header, ktxIdentifier, 12) != 0)
        throw cExceptionBase("File is not valid KTX file.");
    // A file of the other byte order stores the word as 04 03 02 01, which reads here as
    // 0x01020304. The flag is kept for readRows, since the image size after the key/value data has
    // the same byte order.
    mSwapped = littleEndian(header + 12) != ktxEndianness;
    auto field = [&](int offset) {
        const std::uint32_t value = littleEndian(header + offset);
        return mSwapped ? byteSwapped(value) : value;
    };
    if (field(44) != 0) throw cExceptionBase("KTX file must have depth = 0.");
    if (field(48) != 0) throw cExceptionBase("KTX file must have arrayElementCount = 0.");
    if (field(52) != 1) throw cExceptionBase("KTX file must have faceCount = 1.");
    if (field(56) != 1) throw cExceptionBase("KTX file must have mipmapCount = 1.");
    const std::uint32_t internalFormat = field(28);
    if (internalFormat != glASTC8x8 && internalFormat != glBC1)
        throw cExceptionBase("Currently only support KTX image files with BC1 or ASTC 8x8 compression.");
    mKind = internalFormat == glBC1 ? cCompressedImage::BC1 : cCompressedImage::ASTC8x8;
    const std::uint32_t keyValueBytes = field(60);
    // Leaves the stream at the image size, where readRows continues. A short skip means that the
    // file ended early.
    if (in.skip(keyValueBytes) != keyValueBytes) throw cExceptionBase("KTX file ends inside its key/value data.");
    beginPicture({field(36), field(40)}, PixelFormat::BGRA, componentType8Bit);
    // The caller's wishes in format and componentType are overwritten, not consulted.
    format = mPixelFormat;
    componentType = mComponentType;
    return {mWidth, mHeight};
}

// The header is read before the image is made, because mKind, taken from it, decides the
// compression type of the image.
std::unique_ptr<cImage> cKTXStreamIO::readImage(zemIO::cInputStream& in, int readFlags) {
    PixelFormat format = PixelFormat::BGR;
    std::int32_t componentType = componentType8Bit;
    const auto size = readHeader(in, format, componentType, readFlags);
    auto image = std::make_unique<cCompressedImage>(mKind);
    readRows(*image, size.height, true);
    close();
    return image;
}

unsigned cKTXStreamIO::readRows(cImage& image, unsigned count, bool) {
    if (!blocksToRead(count, "KTX")) return 0;
    std::uint8_t sizeBytes[4];
    if (!readExactly(*mInput, sizeBytes, 4)) throw cExceptionBase("KTX file ends before its image size.");
    return readBlocks(image, mSwapped ? byteSwapped(littleEndian(sizeBytes)) : littleEndian(sizeBytes), "KTX");
}

void cKTXStreamIO::writeImage(const cImage& image, zemIO::cOutputStream& out, int writeOptions) {
    if (image.compressionType() != cCompressedImage::BC1 && image.compressionType() != cCompressedImage::ASTC8x8)
        throw cExceptionBase("Only BC1 or ASTC 8x8 compressed images can be written as KTX.");
    // Must be set before the base class writes: writeHeader receives only size and pixel format,
    // and takes the compression from mKind.
    mKind = image.compressionType();
    cImageStreamIO::writeImage(image, out, writeOptions);
}

void cKTXStreamIO::writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                               PixelFormat format, std::int32_t componentType, int) {
    beginWriting(out, size, format, componentType);
    // Zeroed so that the two padding bytes at 86 and 87 need no write of their own.
    std::uint8_t header[88] = {};
    std::memcpy(header, ktxIdentifier, 12);
    // Fourteen words fill bytes 12 to 67. The last two are the key/value total, 24 = 4 for the
    // size word + 18 + 2 of padding, and the size word itself, 18.
    const std::uint32_t fields[] = {ktxEndianness, 0, 1, 0, mKind == cCompressedImage::BC1 ? glBC1 : glASTC8x8,
                                    0x1908, size.width, size.height, 0, 0, 1, 1, 24, 18};
    for (std::size_t i = 0; i < std::size(fields); ++i) putLittleEndian(header + 12 + 4 * i, fields[i]);
    // 18 counts the key's 14 letters and its zero, the two letters of the value, and the zero that
    // ends the literal.
    std::memcpy(header + 68, "KTXorientation\0ru", 18);
    writeAll(out, header, sizeof header);
}

unsigned cKTXStreamIO::writeRows(const cImage& image) {
    requireWholePicture(image);
    // The header is already in the stream, so blocks of another kind would contradict its internal
    // format.
    if (image.compressionType() != mKind)
        throw cExceptionBase("The image is not compressed as the KTX header says.");
    std::uint8_t sizeBytes[4];
    putLittleEndian(sizeBytes, image.bufferSize());
    return writeBlocks(image, sizeBytes, sizeof sizeBytes);
}

// Takes only width and height, the first 8 of the 16 bytes before the blocks; readRows takes the
// other 8. There is no signature to check, so a wrong file shows up only when its data size does
// not fit.
zemMath::Dimension2<unsigned> cBC1StreamIO::readHeader(zemIO::cInputStream& in, PixelFormat& format,
                                                       std::int32_t& componentType, int) {
    mInput = &in;
    std::uint8_t header[8];
    if (!readExactly(in, header, sizeof header)) throw cExceptionBase("BC1 file ends inside its header.");
    beginPicture({littleEndian(header), littleEndian(header + 4)}, PixelFormat::BGRA, componentType8Bit);
    format = mPixelFormat;
    componentType = mComponentType;
    return {mWidth, mHeight};
}

std::unique_ptr<cImage> cBC1StreamIO::readImage(zemIO::cInputStream& in, int readFlags) {
    auto image = std::make_unique<cCompressedImage>(cCompressedImage::BC1);
    readImage(*image, in, readFlags);
    return image;
}

unsigned cBC1StreamIO::readRows(cImage& image, unsigned count, bool) {
    if (!blocksToRead(count, "BC1")) return 0;
    std::uint8_t sizes[8];
    if (!readExactly(*mInput, sizes, sizeof sizes)) throw cExceptionBase("BC1 file ends inside its header.");
    // The data size is the second word; the first, the bytes of a block row, is not used in
    // reading.
    return readBlocks(image, littleEndian(sizes + 4), "BC1");
}

// Writes half of the size words. The other two depend on the compressed image, which is first seen
// in writeRows.
void cBC1StreamIO::writeHeader(zemIO::cOutputStream& out, const zemMath::Dimension2<unsigned>& size,
                               PixelFormat format, std::int32_t componentType, int) {
    beginWriting(out, size, format, componentType);
    std::uint8_t header[8];
    putLittleEndian(header, size.width);
    putLittleEndian(header + 4, size.height);
    writeAll(out, header, sizeof header);
}

unsigned cBC1StreamIO::writeRows(const cImage& image) {
    requireWholePicture(image);
    // Any other picture's bytes would be stored as blocks that no reader
    // takes back.
    if (image.compressionType() != cCompressedImage::BC1)
        throw cExceptionBase("Only BC1 compressed images can be written as BC1 files.");
    std::uint8_t sizes[8];
    // For a 256 x 256 picture, a block row is 64 blocks of 8 bytes, 512 bytes, and the data are 64
    // such rows, 32768 bytes.
    putLittleEndian(sizes, image.rowBytes());
    putLittleEndian(sizes + 4, image.bufferSize());
    return writeBlocks(image, sizes, sizeof sizes);
}

}  // namespace zemImaging
