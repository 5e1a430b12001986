#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A message as a run of bits: values follow each other with no alignment
// except where a string's bytes start; bits fill each byte from its most
// significant bit on, and multi-byte numbers go most significant byte first.
// Vectors, rotations and directions are quantised as the classroom exchange
// carries them. A read past the end fails and reads nothing, so a short or
// hostile message cannot make the reader run on. One thread at a time.
class cBitStream {
public:
    struct sVector {
        float x = 0, y = 0, z = 0;
    };
    struct sQuat {
        float w = 1, x = 0, y = 0, z = 0;
    };
    struct sPose {
        sVector translation;
        sQuat rotation;
    };

    // An empty stream to write.
    cBitStream() = default;
    // A stream to read the bytes from (copied).
    explicit cBitStream(std::span<const unsigned char> bytes);

    void writeUint8(std::uint8_t value) { writeBits(value, 8); }
    void writeUint16(std::uint16_t value) { writeBits(value, 16); }
    void writeUint32(std::uint32_t value) { writeBits(value, 32); }
    void writeFloat(float value);
    void writeBool(bool value) { writeBits(value ? 1 : 0, 1); }
    // A 16-bit byte count, then zero bits up to the next byte boundary, then
    // the bytes. Longer text is cut at 65535 bytes.
    void writeString(std::string_view text);
    // The bytes as they stand, from the current bit on.
    void writeBytes(std::span<const unsigned char> bytes);
    // The magnitude as a float, then, unless it is at most 0.00001, each
    // component divided by it as a 16-bit fraction of [-1, 1].
    void writeVector(const sVector& vector);
    // Four sign bits (w, x, y, z), then |x|, |y| and |z| as 16-bit fractions;
    // the reader makes w from the unit length.
    void writeNormQuat(const sQuat& rotation);
    // Each component of [-1, 1] as a 16-bit fraction.
    void writeNormVector(const sVector& direction);
    // The translation as a vector, then the rotation as a unit quaternion.
    void writePose(const sPose& pose);

    [[nodiscard]] bool readUint8(std::uint8_t& value);
    [[nodiscard]] bool readUint16(std::uint16_t& value);
    [[nodiscard]] bool readUint32(std::uint32_t& value);
    [[nodiscard]] bool readFloat(float& value);
    [[nodiscard]] bool readBool(bool& value);
    [[nodiscard]] bool readString(std::string& text);
    [[nodiscard]] bool readBytes(std::span<unsigned char> bytes);
    [[nodiscard]] bool readVector(sVector& vector);
    [[nodiscard]] bool readNormQuat(sQuat& rotation);
    [[nodiscard]] bool readNormVector(sVector& direction);
    [[nodiscard]] bool readPose(sPose& pose);

    // The bytes written so far; a last byte begun is padded with zero bits.
    [[nodiscard]] std::span<const unsigned char> getData() const { return mBytes; }
    [[nodiscard]] std::size_t getNumberOfBitsUsed() const { return mWriteBit; }
    [[nodiscard]] std::size_t getReadOffset() const { return mReadBit; }
    [[nodiscard]] std::size_t getNumberOfUnreadBits() const { return mWriteBit - mReadBit; }
    // Moves the read position, e.g. past a header another reader took.
    // Clamped to the bits there are.
    void setReadOffset(std::size_t bit);

private:
    // The low `count` bits of value, most significant first (count <= 32).
    void writeBits(std::uint32_t value, unsigned count);
    // Reads `count` bits into value; false, with nothing read, past the end.
    bool readBits(std::uint32_t& value, unsigned count);

    std::vector<unsigned char> mBytes;
    std::size_t mWriteBit = 0;
    std::size_t mReadBit = 0;
};

}  // namespace host
