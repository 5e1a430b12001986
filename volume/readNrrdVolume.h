#pragma once

#include <memory>

namespace zemCore {
class cProgress;
}
namespace zemIO {
class cInputStream;
}

namespace zemImaging {

class cUncompressedVolume;

// Reads a gzip-encoded NRRD volume of 16-bit voxels from the stream, which
// stands just after the "NRRD" magic line. The header's lines are "key:
// value" (keys and the values "short", "unsigned short", "little" and
// "gzip" compared ignoring case, lines beginning with "#" and key/value
// lines "key:=value" skipped, a "line skip" or "byte skip" other than 0
// refused) and end
// at the blank line of standard files, or at the first byte of the gzip
// data in files without one. "type", "sizes" and "space directions" are
// required; the voxel size is the length of each direction and voxel axis i
// runs along direction i from the world box's corner (directions at right
// angles only: skewed ones are refused; in a mirrored frame the slices are
// taken in the other order, so that the last axis steps against its
// direction and each voxel keeps its world position); the origin offset
// is the "space origin" in whole voxels (0 without one) and the outside
// value 0. The gzip
// member's header is read as RFC 1952 lays it out, and its trailer's CRC-32
// and length are checked when the stream can move. Throws naming what is
// wrong; progress follows the inflated bytes.
std::unique_ptr<cUncompressedVolume> readNrrdVolume(const std::shared_ptr<zemIO::cInputStream>& stream,
                                                    const std::shared_ptr<zemCore::cProgress>& progress);

}  // namespace zemImaging
