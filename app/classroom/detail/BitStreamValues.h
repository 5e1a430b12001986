#pragma once

#include "core/cExceptionBase.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"
#include "host/p2p/cBitStream.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The program's values in the bit streams of the classroom messages.
namespace zemVolumeApp::detail {

inline void writePose(host::cBitStream& stream, const zemMath::RigidBodyTransformT<float>& pose) {
    const auto& t = pose.getTranslation();
    const auto& r = pose.getRotation();
    stream.writePose({{t.x, t.y, t.z}, {r.w, r.x, r.y, r.z}});
}

[[nodiscard]] inline bool readPose(host::cBitStream& stream, zemMath::RigidBodyTransformT<float>& pose) {
    host::cBitStream::sPose read;
    if (!stream.readPose(read))
        return false;
    pose = zemMath::RigidBodyTransformT<float>(
        {read.translation.x, read.translation.y, read.translation.z},
        zemMath::Quaternion(read.rotation.x, read.rotation.y, read.rotation.z, read.rotation.w));
    return true;
}

inline void writeVector(host::cBitStream& stream, const zemMath::Vector3<float>& v) {
    stream.writeVector({v.x, v.y, v.z});
}

[[nodiscard]] inline bool readVector(host::cBitStream& stream, zemMath::Vector3<float>& v) {
    host::cBitStream::sVector read;
    if (!stream.readVector(read))
        return false;
    v = {read.x, read.y, read.z};
    return true;
}

inline void writeText(host::cBitStream& stream, const zemCore::cString& text) { stream.writeString(text.utf8()); }

[[nodiscard]] inline bool readText(host::cBitStream& stream, zemCore::cString& text) {
    std::string bytes;
    if (!stream.readString(bytes))
        return false;
    text = zemCore::cString(bytes);
    return true;
}

// Whether `count` entries of at least `bitsEach` bits can still be in the
// stream: a count the bytes left cannot hold is refused before anything
// is made for it.
[[nodiscard]] inline bool mayHold(const host::cBitStream& stream, std::uint64_t count, std::uint64_t bitsEach) {
    return count * bitsEach <= stream.getNumberOfUnreadBits();
}

// The fewest bits of the values a count announces.
inline constexpr std::uint64_t kPoseBits = 32 + 4 + 48;  // a Vector of magnitude 0, a NormQuat
inline constexpr std::uint64_t kStringBits = 16;

[[noreturn]] inline void fail(const char* text) { throw zemCore::cExceptionBase(zemCore::cString(text)); }

}  // namespace zemVolumeApp::detail
