#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The little-endian integers of the archive formats, read from and appended
// to byte runs whatever the machine's own byte order.
namespace zemIO::detail {

inline std::uint16_t readUInt16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t readUInt32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(readUInt16(bytes)) | static_cast<std::uint32_t>(readUInt16(bytes + 2)) << 16;
}

inline std::uint64_t readUInt64(const unsigned char* bytes) {
    return static_cast<std::uint64_t>(readUInt32(bytes)) | static_cast<std::uint64_t>(readUInt32(bytes + 4)) << 32;
}

inline void appendUInt16(std::vector<unsigned char>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<unsigned char>(value));
    bytes.push_back(static_cast<unsigned char>(value >> 8));
}

inline void appendUInt32(std::vector<unsigned char>& bytes, std::uint32_t value) {
    appendUInt16(bytes, static_cast<std::uint16_t>(value));
    appendUInt16(bytes, static_cast<std::uint16_t>(value >> 16));
}

inline void appendUInt64(std::vector<unsigned char>& bytes, std::uint64_t value) {
    appendUInt32(bytes, static_cast<std::uint32_t>(value));
    appendUInt32(bytes, static_cast<std::uint32_t>(value >> 32));
}

}  // namespace zemIO::detail
