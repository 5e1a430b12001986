#pragma once

#include <memory>

namespace zemCore {
class cProgress;
}
namespace zemIO {
class cInputStream;
}

namespace zemImaging {

class c3DImage;

// Reads any supported volume file from the stream: a typed file
// ("VariableBitBrickVolume", "Color6BitBrickVolume", "UncompressedVolume",
// exact names), gzip-encoded NRRD, or else a legacy raw volume. Nothing of
// the file is trusted: sizes, edges and counts are checked against each
// other and against what the stream holds before anything is allocated.
// Throws cExceptionBase naming what is wrong; the caller, who opened the
// file, adds its name. The stream stays the caller's.
std::unique_ptr<c3DImage> loadVolumeFile(const std::shared_ptr<zemIO::cInputStream>& stream,
                                         const std::shared_ptr<zemCore::cProgress>& progress);

}  // namespace zemImaging
