/*
 * Packs values bit by bit into a byte vector and takes them out again in the same order. Writers
 * append at mWriteBit and readers advance mReadBit, which stays at or below mWriteBit. Nothing in
 * the stream tells one type from another, so a reader must make the same calls in the same order
 * as the writer. Composite reads remember where they began and go back there on failure, leaving
 * the caller's value as it was.
 */
#include "host/p2p/cBitStream.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace host {
namespace {

// A vector no longer than this is sent as its magnitude alone.
constexpr float kShortestVector = 0.00001f;

// Maps -1 to 0 and 1 to 65535, cutting the fraction. Zero gives 32767.5, stored as 32767, so
// readVector() gets a tiny negative number back and not an exact zero.
std::uint16_t quantiseSigned(float unit) {
    return static_cast<std::uint16_t>((std::clamp(unit, -1.0f, 1.0f) + 1.0f) * 32767.5f);
}

}  // namespace

cBitStream::cBitStream(std::span<const unsigned char> bytes)
    : mBytes(bytes.begin(), bytes.end()), mWriteBit(bytes.size() * 8) {}

void cBitStream::writeBits(std::uint32_t value, unsigned count) {
    for (unsigned i = count; i-- > 0;) {
        // mBytes holds exactly the bytes that mWriteBit needs, so a new one starts at each
        // multiple of 8. Writing 5 in 3 bits to an empty stream gives the byte 0xA0.
        if (mWriteBit % 8 == 0)
            mBytes.push_back(0);
        if ((value >> i) & 1u)
            mBytes.back() |= static_cast<unsigned char>(0x80u >> (mWriteBit % 8));
        ++mWriteBit;
    }
}

bool cBitStream::readBits(std::uint32_t& value, unsigned count) {
    // Checked before the first bit is taken, so a failure leaves both value and the read position
    // alone.
    if (getNumberOfUnreadBits() < count)
        return false;
    std::uint32_t result = 0;
    for (unsigned i = 0; i < count; ++i, ++mReadBit)
        result = (result << 1) | ((mBytes[mReadBit / 8] >> (7 - mReadBit % 8)) & 1u);
    value = result;
    return true;
}

void cBitStream::setReadOffset(std::size_t bit) { mReadBit = std::min(bit, mWriteBit); }

void cBitStream::writeFloat(float value) { writeUint32(std::bit_cast<std::uint32_t>(value)); }

void cBitStream::writeString(std::string_view text) {
    const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), 0xffff));
    writeUint16(count);
    // The padding counts from the start of the stream. After one bool the count ends at bit 17,
    // seven zero bits follow, and the text starts at bit 24. Empty text is padded too.
    while (mWriteBit % 8 != 0)
        writeBits(0, 1);
    mBytes.insert(mBytes.end(), text.begin(), text.begin() + count);
    mWriteBit += std::size_t{count} * 8;
}

void cBitStream::writeBytes(std::span<const unsigned char> bytes) {
    if (mWriteBit % 8 == 0) {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        mWriteBit += bytes.size() * 8;
        return;
    }
    for (unsigned char byte : bytes)
        writeBits(byte, 8);
}

void cBitStream::writeVector(const sVector& vector) {
    const float magnitude = std::sqrt(vector.x * vector.x + vector.y * vector.y + vector.z * vector.z);
    writeFloat(magnitude);
    // The reader repeats this test on the same float to learn whether components follow. It also
    // avoids a division by zero. (0, 0, 2) goes out as 2.0, 32767, 32767, 65535, which is 80 bits;
    // a zero vector takes 32.
    if (magnitude > kShortestVector) {
        writeUint16(quantiseSigned(vector.x / magnitude));
        writeUint16(quantiseSigned(vector.y / magnitude));
        writeUint16(quantiseSigned(vector.z / magnitude));
    }
}

// The rotation must already have unit length: nothing here normalises it, and another length gives
// a different w at the reader. Signs and fractions take 52 bits together, which shifts what
// follows by half a byte.
void cBitStream::writeNormQuat(const sQuat& rotation) {
    writeBool(rotation.w < 0);
    writeBool(rotation.x < 0);
    writeBool(rotation.y < 0);
    writeBool(rotation.z < 0);
    // A component a little above 1 from rounding must not wrap to a small number.
    const auto fraction = [](float c) { return static_cast<std::uint16_t>(std::min(std::fabs(c), 1.0f) * 65535.0f); };
    writeUint16(fraction(rotation.x));
    writeUint16(fraction(rotation.y));
    writeUint16(fraction(rotation.z));
}

void cBitStream::writeNormVector(const sVector& direction) {
    const auto fraction = [](float c) {
        return static_cast<std::uint16_t>(std::clamp((c + 1.0f) * 65535.0f / 2.0f, 0.0f, 65535.0f));
    };
    writeUint16(fraction(direction.x));
    writeUint16(fraction(direction.y));
    writeUint16(fraction(direction.z));
}

void cBitStream::writePose(const sPose& pose) {
    writeVector(pose.translation);
    writeNormQuat(pose.rotation);
}

bool cBitStream::readUint8(std::uint8_t& value) {
    std::uint32_t bits = 0;
    if (!readBits(bits, 8))
        return false;
    value = static_cast<std::uint8_t>(bits);
    return true;
}

bool cBitStream::readUint16(std::uint16_t& value) {
    std::uint32_t bits = 0;
    if (!readBits(bits, 16))
        return false;
    value = static_cast<std::uint16_t>(bits);
    return true;
}

bool cBitStream::readUint32(std::uint32_t& value) { return readBits(value, 32); }

bool cBitStream::readFloat(float& value) {
    std::uint32_t bits = 0;
    if (!readBits(bits, 32))
        return false;
    value = std::bit_cast<float>(bits);
    return true;
}

bool cBitStream::readBool(bool& value) {
    std::uint32_t bit = 0;
    if (!readBits(bit, 1))
        return false;
    value = bit != 0;
    return true;
}

bool cBitStream::readString(std::string& text) {
    const std::size_t start = mReadBit;
    std::uint16_t count = 0;
    if (!readUint16(count))
        return false;
    // Rounds up to the boundary the writer padded to, so bit 17 becomes byte 3. The length is
    // checked before the assignment, so a count larger than the message allocates nothing.
    const std::size_t bytesStart = (mReadBit + 7) / 8;
    if (bytesStart * 8 + std::size_t{count} * 8 > mWriteBit) {
        mReadBit = start;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(mBytes.data() + bytesStart), count);
    mReadBit = (bytesStart + count) * 8;
    return true;
}

bool cBitStream::readBytes(std::span<unsigned char> bytes) {
    if (getNumberOfUnreadBits() < bytes.size() * 8)
        return false;
    if (mReadBit % 8 == 0) {
        std::copy_n(mBytes.begin() + static_cast<std::ptrdiff_t>(mReadBit / 8), bytes.size(), bytes.begin());
        mReadBit += bytes.size() * 8;
        return true;
    }
    for (unsigned char& byte : bytes) {
        std::uint32_t bits = 0;
        (void)readBits(bits, 8);  // cannot fail: the length was checked above
        byte = static_cast<unsigned char>(bits);
    }
    return true;
}

bool cBitStream::readVector(sVector& vector) {
    const std::size_t start = mReadBit;
    float magnitude = 0;
    if (!readFloat(magnitude))
        return false;
    // Negated so that a NaN magnitude also gives the zero vector. No component is read then, which
    // matches writeVector().
    if (!(magnitude > kShortestVector)) {
        vector = {};
        return true;
    }
    std::uint16_t x = 0, y = 0, z = 0;
    if (!readUint16(x) || !readUint16(y) || !readUint16(z)) {
        mReadBit = start;
        return false;
    }
    const auto component = [magnitude](std::uint16_t u) { return (u / 32767.5f - 1.0f) * magnitude; };
    vector = {component(x), component(y), component(z)};
    return true;
}

bool cBitStream::readNormQuat(sQuat& rotation) {
    const std::size_t start = mReadBit;
    bool wNegative = false, xNegative = false, yNegative = false, zNegative = false;
    std::uint16_t x = 0, y = 0, z = 0;
    if (!readBool(wNegative) || !readBool(xNegative) || !readBool(yNegative) || !readBool(zNegative) ||
        !readUint16(x) || !readUint16(y) || !readUint16(z)) {
        mReadBit = start;
        return false;
    }
    const auto component = [](std::uint16_t u, bool negative) {
        const float c = u / 65535.0f;
        return negative ? -c : c;
    };
    sQuat result;
    result.x = component(x, xNegative);
    result.y = component(y, yNegative);
    result.z = component(z, zNegative);
    // Rounding can bring the three squares to a little over 1; without the max the root would be
    // NaN.
    result.w = std::sqrt(std::max(0.0f, 1.0f - result.x * result.x - result.y * result.y - result.z * result.z));
    if (wNegative)
        result.w = -result.w;
    rotation = result;
    return true;
}

bool cBitStream::readNormVector(sVector& direction) {
    const std::size_t start = mReadBit;
    std::uint16_t x = 0, y = 0, z = 0;
    if (!readUint16(x) || !readUint16(y) || !readUint16(z)) {
        mReadBit = start;
        return false;
    }
    const auto component = [](std::uint16_t u) { return std::clamp(u / 65535.0f * 2.0f - 1.0f, -1.0f, 1.0f); };
    direction = {component(x), component(y), component(z)};
    return true;
}

bool cBitStream::readPose(sPose& pose) {
    const std::size_t start = mReadBit;
    // Filled apart from pose, because the translation may be read and the rotation then fail.
    sPose result;
    if (!readVector(result.translation) || !readNormQuat(result.rotation)) {
        mReadBit = start;
        return false;
    }
    pose = result;
    return true;
}

}  // namespace host
