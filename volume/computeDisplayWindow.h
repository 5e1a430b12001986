#pragma once

#include <cstdint>

namespace zemImaging {

class c3DImage;

struct sDisplayWindow {
    std::int16_t center = 0;
    std::int16_t width = 0;
};

// The window of a volume of signed 16-bit voxels from the histogram of
// their high bytes: the span of the high bytes (taken as signed) whose
// count exceeds a tenth of a bin's share of the voxels. An uncompressed
// volume's array is walked directly; any other volume voxel by voxel.
// Without such a bin the window is centre -32768, width 0.
sDisplayWindow computeDisplayWindow(const c3DImage& volume);

}  // namespace zemImaging
