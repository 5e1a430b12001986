/*
 * Joins byte runs in the order given and copies a bit stream's contents into the same vector type,
 * so that the two can be compared directly.
 */
#pragma once

#include "host/p2p/cBitStream.h"

#include <initializer_list>
#include <vector>

namespace zemVolumeApp::testing_bytes {

using Bytes = std::vector<unsigned char>;

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline Bytes bytesOf(const host::cBitStream& stream) { return {stream.getData().begin(), stream.getData().end()}; }

}  // namespace zemVolumeApp::testing_bytes
