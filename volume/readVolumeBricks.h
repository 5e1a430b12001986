#pragma once

#include "volume/readVolumeHeader.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zemCore {
class cProgress;
}
namespace zemIO {
class cInputStream;
}

namespace zemImaging {

class cColor6BitBrickVolume;
class cVariableBitBrickVolume;

// Fills the mask volume's store with the bricks first .. last (inclusive
// per axis) of a file with `counts` bricks per axis: version 3 and later
// files begin with the label box table. The whole volume costs one
// allocation of what the stream still holds; a part of it on a stream that
// can move is sized by a first pass that reads only each brick's first
// word. Brick (first + i) becomes the volume's brick i. swap: big-endian
// words. Progress per slab. Throws on a damaged or short file.
void readVariableBitBricks(const sVolumeHeader& header, cVariableBitBrickVolume& volume, zemIO::cInputStream& stream,
                           const BrickCoordinates& counts, const BrickCoordinates& first,
                           const BrickCoordinates& last, bool swap, const std::shared_ptr<zemCore::cProgress>& progress);

// The same for 6-bit colour bricks, which follow the header (and any
// brick-index tables, which the caller skips).
void readColor6BitBricks(cColor6BitBrickVolume& volume, zemIO::cInputStream& stream, const BrickCoordinates& counts,
                         const BrickCoordinates& first, const BrickCoordinates& last,
                         const std::shared_ptr<zemCore::cProgress>& progress);

}  // namespace zemImaging
