#include "volume/cUncompressedVolume.h"

#include "volume/detail/SliceSampler.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"

#include "host/system/memory.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

std::uint8_t cUncompressedVolume::bytesOfKind(std::int32_t kind) {
    switch (kind) {
    case cUncompressedVolume::Unsigned16:
    case cUncompressedVolume::Signed16:
        return 2;
    case cUncompressedVolume::Colour24:
        return 3;
    default:
        throw cExceptionBase(
            cString::format("Unsupported voxel kind %d: expected 0 (unsigned 16-bit), 1 (signed 16-bit) or 2 "
                            "(colour).",
                            kind));
    }
}

namespace {

std::uint64_t byteCountOf(const zemMath::Vector3<std::uint32_t>& size, std::uint8_t bytes) {
    std::uint64_t count = bytes;
    for (std::uint32_t extent : {size.x, size.y, size.z}) {
        if (extent != 0 && count > std::numeric_limits<std::uint64_t>::max() / extent)
            throw cExceptionBase(cString::format("A volume of %u x %u x %u voxels is too large.", size.x, size.y,
                                                 size.z));
        count *= extent;
    }
    if (count > std::numeric_limits<std::size_t>::max())
        throw cExceptionBase(cString::format("A volume of %u x %u x %u voxels is too large.", size.x, size.y, size.z));
    return count;
}

// Direct array reads for the sampler: the accessors' results, inlined. The
// voxel size is a constant of the instance, so that each fetch is a move of
// known width rather than a library copy of a run-time length. A volume
// that throws outside has its reads throw there as getVoxelRel does, and
// keeps the row order, so that the same pixels are written before the
// exception.
template <unsigned bytes, bool throwing>
struct sArrayVoxelFetch {
    static constexpr bool walksTiles = !throwing;
    const c3DImage& volume;
    const std::uint8_t* voxels;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t depth;
    const std::uint8_t* outsideValue;
    bool read(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
        if (x >= width || y >= height || z >= depth) {
            if constexpr (throwing) return volume.checkVoxel(x, y, z);
            return false;
        }
        const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
        std::memcpy(out, voxels + index * bytes, bytes);
        return true;
    }
    void outside(std::uint8_t* out) const { std::memcpy(out, outsideValue, bytes); }
    // A volume that throws outside reads voxel by voxel, so that it throws
    // where the accessors do.
    std::size_t placeOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) const
        requires(!throwing)
    {
        if (x >= width || y >= height || z >= depth) return sliceSampling::outsidePlace;
        return (static_cast<std::size_t>(z) * height + y) * width + x;
    }
    void readPlace(std::size_t place, std::uint8_t* out) const { std::memcpy(out, voxels + place * bytes, bytes); }
    void prefetchPlace(std::size_t place) const {
        if (place != sliceSampling::outsidePlace) __builtin_prefetch(voxels + place * bytes);
    }
    // Asks for the line of a voxel ahead of its read; nothing outside.
    void prefetch(std::uint32_t x, std::uint32_t y, std::uint32_t z) const {
        if (x >= width || y >= height || z >= depth) return;
        __builtin_prefetch(voxels + ((static_cast<std::size_t>(z) * height + y) * width + x) * bytes);
    }
    // Asks for the four lines of the cube around a position ahead of its
    // read (its x neighbours share them but at a line's end); nothing when
    // the cube is not wholly inside. Truncation suffices for a hint and
    // costs less than the sampler's floor.
    void prefetchCube(const zemMath::Vector3<float>& at) const {
        if (!(at.x >= 0.0f && at.y >= 0.0f && at.z >= 0.0f)) return;
        if (!(at.x < static_cast<float>(width) - 1.0f && at.y < static_cast<float>(height) - 1.0f &&
              at.z < static_cast<float>(depth) - 1.0f))
            return;
        const std::size_t row = static_cast<std::size_t>(width) * bytes;
        const std::size_t slab = row * height;
        const std::uint8_t* first = voxels + static_cast<std::size_t>(at.z) * slab +
                                    static_cast<std::size_t>(at.y) * row + static_cast<std::size_t>(at.x) * bytes;
        __builtin_prefetch(first);
        __builtin_prefetch(first + row);
        __builtin_prefetch(first + slab);
        __builtin_prefetch(first + slab + row);
    }
    // The eight voxels from (x0, y0, z0) to (x0 + 1, y0 + 1, z0 + 1) in the
    // sampler's corner order, when all lie inside.
    bool readCube(std::int64_t x0, std::int64_t y0, std::int64_t z0, std::uint8_t (&cells)[8][4]) const {
        if (x0 < 0 || y0 < 0 || z0 < 0 || x0 + 1 >= width || y0 + 1 >= height || z0 + 1 >= depth) return false;
        const std::size_t row = static_cast<std::size_t>(width) * bytes;
        const std::size_t slab = row * height;
        const std::uint8_t* first = voxels + static_cast<std::size_t>(z0) * slab + static_cast<std::size_t>(y0) * row +
                                    static_cast<std::size_t>(x0) * bytes;
        const std::size_t offsets[8] = {0, bytes, row, row + bytes, slab, slab + bytes, slab + row, slab + row + bytes};
        for (int corner = 0; corner < 8; ++corner) {
            std::memset(cells[corner], 0, 4);
            std::memcpy(cells[corner], first + offsets[corner], bytes);
        }
        return true;
    }
    // The same cube of 16-bit voxels as the sampler's values, read straight
    // from the array.
    bool readCubeShorts(std::int64_t x0, std::int64_t y0, std::int64_t z0, float (&value)[8]) const
        requires(bytes == 2)
    {
        if (x0 < 0 || y0 < 0 || z0 < 0 || x0 + 1 >= width || y0 + 1 >= height || z0 + 1 >= depth) return false;
        const std::size_t row = width;
        const std::size_t slab = row * height;
        const std::uint8_t* first =
            voxels + ((static_cast<std::size_t>(z0) * height + static_cast<std::size_t>(y0)) * width +
                      static_cast<std::size_t>(x0)) * 2;
        const std::size_t offsets[8] = {0, 1, row, row + 1, slab, slab + 1, slab + row, slab + row + 1};
        for (int corner = 0; corner < 8; ++corner) {
            std::int16_t voxel;
            std::memcpy(&voxel, first + offsets[corner] * 2, 2);
            value[corner] = voxel;
        }
        return true;
    }
};

}  // namespace

cUncompressedVolume::cUncompressedVolume(std::int32_t kind, const zemMath::Vector3<std::uint32_t>& size,
                                         const zemMath::Vector3<std::int32_t>& offset, const Vector3f& voxelSize)
    : c3DImage(size, offset, voxelSize), voxelKind(kind), bytesPerVoxel(bytesOfKind(kind)) {
    voxelBytes = byteCountOf(size, bytesPerVoxel);
    // Huge pages asked for before the zeroing touches the array.
    voxels.reset(new std::uint8_t[static_cast<std::size_t>(voxelBytes)]);
    host::preferHugePages(voxels.get(), static_cast<std::size_t>(voxelBytes));
    std::memset(voxels.get(), 0, static_cast<std::size_t>(voxelBytes));
}

cUncompressedVolume::cUncompressedVolume(std::int32_t kind, const zemMath::Vector3<std::uint32_t>& size,
                                         const zemMath::Vector3<std::int32_t>& offset, const Vector3f& voxelSize,
                                         std::unique_ptr<std::uint8_t[]> filled)
    : c3DImage(size, offset, voxelSize), voxelKind(kind), bytesPerVoxel(bytesOfKind(kind)) {
    voxelBytes = byteCountOf(size, bytesPerVoxel);
    voxels = std::move(filled);
    assert(voxels && "a filled volume comes with its voxels");
    // Filled already: the kernel moves it to huge pages in the background.
    host::preferHugePages(voxels.get(), static_cast<std::size_t>(voxelBytes));
}

cUncompressedVolume::~cUncompressedVolume() = default;

bool cUncompressedVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                       z - static_cast<std::uint32_t>(originOffset.z), out);
}

bool cUncompressedVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    if (x >= width || y >= height || z >= depth) return outsideResult();
    const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
    std::memcpy(out, voxels.get() + index * bytesPerVoxel, bytesPerVoxel);
    return true;
}

void cUncompressedVolume::setVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) {
    setVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                z - static_cast<std::uint32_t>(originOffset.z), in);
}

void cUncompressedVolume::setVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, const std::uint8_t* in) {
    if (x >= width || y >= height || z >= depth) {
        outsideResult();
        return;
    }
    const std::size_t index = (static_cast<std::size_t>(z) * height + y) * width + x;
    std::memcpy(voxels.get() + index * bytesPerVoxel, in, bytesPerVoxel);
}

void cUncompressedVolume::getOutsideValue(std::uint8_t* out) const { std::memcpy(out, outsideValue, bytesPerVoxel); }

void cUncompressedVolume::sampleSlice(std::uint8_t* output, unsigned pixelBytes, const Vector3f& origin,
                                      const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                      unsigned firstRow, unsigned rowCount, int interpolation,
                                      const CancelFlag* cancel) const {
    const Vector3f relative = origin - Vector3f(static_cast<float>(originOffset.x), static_cast<float>(originOffset.y),
                                                static_cast<float>(originOffset.z));
    // The accessors throw outside the volume when told to: such a volume
    // samples by the generic rules only, whose reads throw as they do.
    if (interpolation != Trilinear && interpolation != Majority && pixelBytes >= 2 && !throwsOutside) {
        // Rows along one voxel axis, to within steps on the other two that
        // a whole row cannot turn into another voxel (a plane turned by
        // rotations that are whole quarter turns but for rounding).
        const float steps[3] = {std::abs(uStep.x), std::abs(uStep.y), std::abs(uStep.z)};
        const int axis = steps[0] >= steps[1] && steps[0] >= steps[2] ? 0 : steps[1] >= steps[2] ? 1 : 2;
        const float across = static_cast<float>(outputWidth) * 8.0f;
        if (steps[(axis + 1) % 3] * across <= 1.0f && steps[(axis + 2) % 3] * across <= 1.0f) {
            sampleRowsAlongAxis(axis, output, pixelBytes, relative, uStep, vStep, outputWidth, firstRow, rowCount,
                                cancel);
            return;
        }
    }
    sampleGenericRows(output, pixelBytes, relative, uStep, vStep, outputWidth, firstRow, rowCount, interpolation,
                      cancel);
}

template <class Use>
void cUncompressedVolume::withFetch(Use&& use) const {
    const std::uint8_t* array = voxels.get();
    if (bytesPerVoxel == 2 && !throwsOutside)
        use(sArrayVoxelFetch<2, false>{*this, array, width, height, depth, outsideValue});
    else if (bytesPerVoxel == 2)
        use(sArrayVoxelFetch<2, true>{*this, array, width, height, depth, outsideValue});
    else if (!throwsOutside)
        use(sArrayVoxelFetch<3, false>{*this, array, width, height, depth, outsideValue});
    else
        use(sArrayVoxelFetch<3, true>{*this, array, width, height, depth, outsideValue});
}

void cUncompressedVolume::sampleGenericRows(std::uint8_t* output, unsigned pixelBytes, const Vector3f& relativeOrigin,
                                            const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                            unsigned firstRow, unsigned rowCount, int interpolation,
                                            const CancelFlag* cancel) const {
    const std::uint32_t size[3] = {width, height, depth};
    withFetch([&](const auto& fetch) {
        sliceSampling::sampleRows(fetch, size, output, pixelBytes, relativeOrigin, uStep, vStep, outputWidth,
                                  firstRow, rowCount, interpolation, cancel);
    });
}

void cUncompressedVolume::copyAxisSlice(std::uint8_t* output, unsigned pixelBytes,
                                        const zemMath::Dimension2<unsigned>& size,
                                        const std::array<std::uint8_t, 2>& axes,
                                        const std::array<std::int8_t, 2>& steps, unsigned firstRow,
                                        unsigned rowCount, const std::array<std::int32_t, 3>& startVoxel) const {
    checkAxisCopy(pixelBytes, axes);
    withFetch([&](const auto& fetch) {
        sliceSampling::copyAxisRows(fetch, output, pixelBytes, std::min<unsigned>(bytesPerVoxel, 3), size.width, axes,
                                    steps, firstRow, rowCount, startVoxel);
    });
}

const std::uint8_t* cUncompressedVolume::line(std::uint32_t y, std::uint32_t z) const {
    return voxels.get() + (static_cast<std::size_t>(z) * height + y) * width * bytesPerVoxel;
}

// A row of 16-bit pixels whose step along x is one voxel either way (to
// within the drift that cannot move a pixel to another voxel): pixel i takes
// voxel x0 + direction * (i - first), where x0 is the first pixel's voxel.
// That is what the per-pixel rule gives when every position keeps a margin
// to the next voxel boundary larger than the drift of the step over the row
// and the roundings of the float arithmetic (positions below 4,096, so each
// rounding is at most 2^-12). False, writing nothing, when that is not sure.
bool cUncompressedVolume::copyRun(std::uint8_t* pixel, const std::uint8_t* voxelLine, float start, float step,
                                  unsigned first, unsigned last, const std::uint8_t* outsidePixel) const {
    const int direction = step > 0.0f ? 1 : -1;
    const double count = static_cast<double>(last) + 1.0;
    const double drift = count * std::abs(static_cast<double>(step) - direction);
    if (drift > 0.125 || std::abs(static_cast<double>(start)) + count * 1.01 >= 4096.0) return false;
    const double shifted = static_cast<double>(start) + static_cast<double>(first) * step + 0.5;
    const double fraction = shifted - std::floor(shifted);
    const double margin = std::min(fraction, 1.0 - fraction);
    if (!(margin > drift + 3.0 / 4096.0)) return false;
    const auto x0 = static_cast<std::int64_t>(std::floor(shifted));
    const std::uint8_t* source = voxelLine;
    for (unsigned i = first; i <= last;) {
        const std::int64_t x = x0 + direction * static_cast<std::int64_t>(i - first);
        if (x < 0 || x >= width) {
            std::memcpy(pixel, outsidePixel, 2);
            pixel += 2;
            ++i;
            continue;
        }
        // The pixels up to the volume's edge in the row's direction.
        const std::int64_t room = direction > 0 ? width - x : x + 1;
        const unsigned run = static_cast<unsigned>(std::min<std::int64_t>(room, last - i + 1));
        if (direction > 0 && bytesPerVoxel == 2) {
            std::memcpy(pixel, source + x * 2, static_cast<std::size_t>(run) * 2);
            pixel += static_cast<std::size_t>(run) * 2;
        } else {
            for (unsigned k = 0; k < run; ++k, pixel += 2)
                std::memcpy(pixel, source + (x + direction * static_cast<std::int64_t>(k)) * bytesPerVoxel, 2);
        }
        i += run;
    }
    return true;
}

// Nearest sampling of rows that step along one voxel axis (axial and
// coronal planes along x, sagittal ones along y or z), the other two
// coordinates moving too little to matter: those two are the same voxel for
// every pixel of a row when they are at its first and last pixel (each
// coordinate is p + i * step, computed as the generic path does, and its
// rounding never decreases with i), so the voxel line is found once and each
// pixel works out only its place on it, by the same float expression. A row
// whose other coordinates do cross a voxel boundary goes the generic way.
void cUncompressedVolume::sampleRowsAlongAxis(int axis, std::uint8_t* output, unsigned pixelBytes, Vector3f p,
                                              const Vector3f& uStep, const Vector3f& vStep, unsigned outputWidth,
                                              unsigned firstRow, unsigned rowCount, const CancelFlag* cancel) const {
    const std::uint32_t size[3] = {width, height, depth};
    const std::size_t strides[3] = {bytesPerVoxel, static_cast<std::size_t>(width) * bytesPerVoxel,
                                    static_cast<std::size_t>(width) * height * bytesPerVoxel};
    const std::size_t stride = strides[axis];
    const std::uint32_t extent = size[axis];
    const float uSteps[3] = {uStep.x, uStep.y, uStep.z};
    const float step = uSteps[axis];
    const bool colour = pixelBytes >= 3;
    const bool alpha = pixelBytes >= 4;
    std::uint8_t outsidePixel[4] = {0, 0, 0, 0};
    if (!colour) std::memcpy(outsidePixel, outsideValue, 2);
    // Colour outside is black with alpha 0; a 16-bit pixel takes the outside value.
    const std::size_t written = colour ? (alpha ? 4 : 3) : 2;
    // One operation a statement, as the generic path's vector operations.
    const auto voxelAt = [](float start, float stepOfAxis, unsigned i) {
        const float offset = static_cast<float>(i) * stepOfAxis;
        const float position = start + offset;
        return sliceSampling::nearestIndex(position);
    };
    const std::uint64_t end = static_cast<std::uint64_t>(firstRow) + rowCount;
    for (std::uint64_t row = firstRow; row < end; ++row) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0) return;
        unsigned first;
        unsigned last;
        if (sliceSampling::clipRow(p, uStep, size, outputWidth, first, last)) {
            std::uint8_t* pixel = output + (row * outputWidth + first) * pixelBytes;
            const float starts[3] = {p.x, p.y, p.z};
            const float start = starts[axis];
            // The fixed coordinates; the one along the row counts as 0 here.
            std::uint32_t fixed[3] = {0, 0, 0};
            bool straight = true;
            for (int other = 0; other < 3; ++other) {
                if (other == axis) continue;
                fixed[other] = voxelAt(starts[other], uSteps[other], first);
                straight = straight && voxelAt(starts[other], uSteps[other], last) == fixed[other];
            }
            if (!straight) {
                sampleGenericRows(output, pixelBytes, p, uStep, vStep, outputWidth, static_cast<unsigned>(row), 1,
                                  Nearest, nullptr);
            } else if (fixed[0] >= width || fixed[1] >= height || fixed[2] >= depth) {
                for (unsigned i = first; i <= last; ++i, pixel += pixelBytes) std::memcpy(pixel, outsidePixel, written);
            } else if (axis == 0 && !colour && copyRun(pixel, line(fixed[1], fixed[2]), p.x, uStep.x, first, last,
                                                       outsidePixel)) {
                // Whole runs of voxels copied as they are.
            } else {
                const std::uint8_t* line = voxels.get() + fixed[0] * strides[0] + fixed[1] * strides[1] +
                                           fixed[2] * strides[2];
                for (unsigned i = first; i <= last; ++i, pixel += pixelBytes) {
                    // Across the volume's rows every pixel may need a line
                    // from memory: ask for the one some pixels on early.
                    if (axis != 0) {
                        const std::uint32_t ahead = voxelAt(start, step, i + sliceSampling::prefetchDistance);
                        if (ahead < extent) __builtin_prefetch(line + ahead * stride);
                    }
                    const std::uint32_t at = voxelAt(start, step, i);
                    if (at >= extent) {
                        std::memcpy(pixel, outsidePixel, written);
                    } else if (!colour) {
                        std::memcpy(pixel, line + static_cast<std::size_t>(at) * stride, 2);
                    } else {
                        std::uint8_t cell[4] = {0, 0, 0, 0};
                        std::memcpy(cell, line + static_cast<std::size_t>(at) * stride, 3);
                        std::memcpy(pixel, cell, 3);
                        if (alpha) pixel[3] = sliceSampling::isBlack(cell) ? 0 : 255;
                    }
                }
            }
        }
        p += vStep;
    }
}

void cUncompressedVolume::chooseOutsideValue() {
    if (voxelKind == Colour24) return;
    const std::size_t count = static_cast<std::size_t>(voxelBytes / 2);
    if (count == 0) return;
    std::int32_t minimum = std::numeric_limits<std::int32_t>::max();
    std::int32_t maximum = std::numeric_limits<std::int32_t>::min();
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t value;
        if (voxelKind == Signed16) {
            std::int16_t v;
            std::memcpy(&v, voxels.get() + 2 * i, 2);
            value = v;
        } else {
            std::uint16_t v;
            std::memcpy(&v, voxels.get() + 2 * i, 2);
            value = v;
        }
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    const std::int32_t lowest = voxelKind == Signed16 ? -32768 : 0;
    const std::int32_t highest = voxelKind == Signed16 ? 32767 : 65535;
    std::int32_t chosen;
    if (minimum != lowest)
        chosen = lowest;
    else if (maximum == highest)
        throw cExceptionBase(cString("Unable to assign zero value."));
    else
        chosen = highest;
    const auto bits = static_cast<std::uint16_t>(chosen);
    std::memcpy(outsideValue, &bits, 2);
}

}  // namespace zemImaging
