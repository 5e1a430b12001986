#pragma once

#include <cstddef>
#include <cstdint>

// The record layouts of the zip format that the reader and the writer share:
// signatures, fixed record sizes and the values that say "look in the ZIP64
// records instead".
namespace zemIO::detail {

constexpr std::uint32_t localHeaderSignature = 0x04034b50;
constexpr std::uint32_t centralHeaderSignature = 0x02014b50;
constexpr std::uint32_t endRecordSignature = 0x06054b50;
constexpr std::uint32_t zip64EndRecordSignature = 0x06064b50;
constexpr std::uint32_t zip64LocatorSignature = 0x07064b50;

constexpr std::size_t localHeaderSize = 30;
constexpr std::size_t centralHeaderSize = 46;
constexpr std::size_t endRecordSize = 22;
constexpr std::size_t zip64EndRecordSize = 56;
constexpr std::size_t zip64LocatorSize = 20;
// The end record's comment is at most this long, so the record lies within
// the archive's last endRecordSize + maxCommentSize bytes.
constexpr std::size_t maxCommentSize = 0xFFFF;

constexpr std::uint16_t zip64ExtraId = 0x0001;
constexpr std::uint32_t zip64SizeMark = 0xFFFFFFFF;
constexpr std::uint16_t zip64CountMark = 0xFFFF;

constexpr std::uint16_t storedMethod = 0;
constexpr std::uint16_t deflatedMethod = 8;

constexpr std::uint16_t encryptedFlag = 0x0001;
constexpr std::uint16_t utf8NameFlag = 0x0800;

// Deflate turns one bit pair into at most one 258-byte match, so no deflate
// data inflates to more than this many times its own size; a size beyond
// it is a damaged or hostile directory.
constexpr std::uint64_t maxDeflateRatio = 1032;

}  // namespace zemIO::detail
