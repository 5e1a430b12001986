#pragma once

#include "volume/c3DImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// The slice sampler of every volume class, written once over a voxel
// fetcher so that a class with direct access to its voxels gets exactly the
// pixels of the generic path (which fetches through getVoxelRel) without a
// virtual call per voxel.
//
// A fetcher offers:
//   bool read(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const;
//     relative coordinates, getVoxelRel's contract;
//   void outside(std::uint8_t* out) const;   getOutsideValue;
// and may offer prefetch hints, cube reads (below),
//   static constexpr bool walksTiles = true;
//     trilinear planes across the volume's rows walk in tiles (walkTiles);
//   std::size_t placeOf(std::uint32_t x, std::uint32_t y, std::uint32_t z) const;
//     the voxel's place in an array of voxels, outsidePlace outside;
//   void readPlace(std::size_t place, std::uint8_t* out) const; and
//   void prefetchPlace(std::size_t place) const;
//     nearest planes across the rows keep each pixel's place (walkPlaces).
namespace zemImaging::sliceSampling {

using Vector3f = zemMath::Vector3<float>;

// Huge and not-a-number positions become this, far outside on the negative
// side, so that the neighbour one voxel on is outside too.
constexpr std::int64_t farOutside = -1099511627776LL;

// trunc(value) as a whole number. Exact for every float in range: the
// conversion truncates, and floats beyond 2^23 are whole already.
inline std::int64_t truncIndex(float value) {
    if (!(value > -1099511627776.0f && value < 1099511627776.0f)) return farOutside;
    return static_cast<std::int64_t>(value);
}

// floor(value) as a whole number, without a library call on processors
// that have no rounding instruction; exactly std::floor's result.
inline std::int64_t floorIndex(float value) {
    if (!(value > -1099511627776.0f && value < 1099511627776.0f)) return farOutside;
    const auto truncated = static_cast<std::int64_t>(value);
    return truncated - (value < static_cast<float>(truncated) ? 1 : 0);
}

// A voxel coordinate: negatives and values past 32 bits become the largest
// coordinate, which lies outside every volume (the unsigned comparisons of
// the accessors then refuse it, as they do a negative coordinate).
inline std::uint32_t toCoordinate(std::int64_t value) {
    if (value >= 0 && value <= std::numeric_limits<std::uint32_t>::max()) return static_cast<std::uint32_t>(value);
    return std::numeric_limits<std::uint32_t>::max();
}

// The voxel that nearest sampling takes along one axis: floor(x + 0.5).
inline std::uint32_t nearestIndex(float value) { return toCoordinate(floorIndex(value + 0.5f)); }

// The pixels of one row, [first, last], whose sample positions p + i * step
// can reach the open box (-1, n) on every axis; false when none can, so a
// row wholly outside writes nothing. A step of 0 does not shorten the row.
// The span may include one pixel beyond the box on each side (floor and
// ceiling of the bounds).
inline bool clipRow(const Vector3f& p, const Vector3f& step, const std::uint32_t (&size)[3], unsigned outputWidth,
                    unsigned& first, unsigned& last) {
    if (outputWidth == 0) return false;
    float lower = -std::numeric_limits<float>::infinity();
    float upper = std::numeric_limits<float>::infinity();
    const float position[3] = {p.x, p.y, p.z};
    const float stride[3] = {step.x, step.y, step.z};
    for (int axis = 0; axis < 3; ++axis) {
        const float s = stride[axis];
        const float n = static_cast<float>(size[axis]);
        float low;
        float high;
        if (s > 0.0f) {
            low = (-1.0f - position[axis]) / s;
            high = (n - position[axis]) / s;
        } else if (s < 0.0f) {
            low = (n - position[axis]) / s;
            high = (-1.0f - position[axis]) / s;
        } else if (position[axis] > -1.0f && position[axis] < n) {
            // A zero step leaves the whole row inside on this axis...
            low = 0.0f;
            high = std::numeric_limits<float>::infinity();
        } else {
            // ...or the whole row outside.
            return false;
        }
        if (!(low <= lower)) lower = low;
        if (!(high >= upper)) upper = high;
    }
    // An upper bound at or below 0 leaves no pixel of the row inside.
    if (!(upper > 0.0f)) return false;
    const float start = lower > 0.0f ? std::floor(lower) : 0.0f;
    const float end = std::fmin(std::ceil(upper), static_cast<float>(outputWidth - 1));
    if (!(start <= end)) return false;
    first = static_cast<unsigned>(start);
    last = static_cast<unsigned>(end);
    return true;
}

inline bool isBlack(const std::uint8_t* cell) { return cell[0] == 0 && cell[1] == 0 && cell[2] == 0; }

inline std::int16_t readShort(const std::uint8_t* cell) {
    std::int16_t value;
    std::memcpy(&value, cell, sizeof value);
    return value;
}

// The cube of voxels whose first corner is (x0, y0, z0), and the position's
// fraction of the way to the opposite corner on each axis.
struct sCube {
    std::int64_t x0;
    std::int64_t y0;
    std::int64_t z0;
    float fraction[3];
};

inline sCube cubeAround(const Vector3f& x) {
    sCube cube{floorIndex(x.x), floorIndex(x.y), floorIndex(x.z), {}};
    cube.fraction[0] = x.x - static_cast<float>(cube.x0);
    cube.fraction[1] = x.y - static_cast<float>(cube.y0);
    cube.fraction[2] = x.z - static_cast<float>(cube.z0);
    return cube;
}

// Whether the voxel nearest to the position lies inside the volume: where it
// does not, a trilinear sample is the nearest one (the outside value, or
// transparent black), so that a refined slice covers the pixels of the
// nearest slice, no more and no fewer.
inline bool nearestInside(const Vector3f& x, const std::uint32_t (&size)[3]) {
    return nearestIndex(x.x) < size[0] && nearestIndex(x.y) < size[1] && nearestIndex(x.z) < size[2];
}

// The eight corners of the cube in the order (x0, y0, z0), (x0 + 1, y0, z0),
// (x0, y0 + 1, z0), ..., (x0 + 1, y0 + 1, z0 + 1), for a position whose
// nearest voxel is inside. A corner beyond a face takes the voxel on the
// face (its coordinate clamped on that axis): between the centres of the
// edge voxels and the volume's boundary a sample shows those voxels, on every
// side alike, and never blends in the outside value, which is no data.
template <class Fetch>
inline void readCorners(const Fetch& fetch, const sCube& cube, const std::uint32_t (&size)[3],
                        std::uint8_t (&cells)[8][4]) {
    // A fetcher with its voxels at hand reads a cube that lies wholly
    // inside at once; the same eight values.
    if constexpr (requires { fetch.readCube(cube.x0, cube.y0, cube.z0, cells); }) {
        if (fetch.readCube(cube.x0, cube.y0, cube.z0, cells)) return;
    }
    const auto clamped = [&](std::int64_t at, int axis) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(at, 0, static_cast<std::int64_t>(size[axis]) - 1));
    };
    for (int corner = 0; corner < 8; ++corner) {
        std::uint8_t* cell = cells[corner];
        std::memset(cell, 0, 4);
        fetch.read(clamped(cube.x0 + (corner & 1), 0), clamped(cube.y0 + ((corner >> 1) & 1), 1),
                   clamped(cube.z0 + (corner >> 2), 2), cell);
    }
}

inline float interpolateCorners(const float (&value)[8], const float (&f)[3]) {
    const float a01 = value[0] + (value[1] - value[0]) * f[0];
    const float a23 = value[2] + (value[3] - value[2]) * f[0];
    const float a45 = value[4] + (value[5] - value[4]) * f[0];
    const float a67 = value[6] + (value[7] - value[6]) * f[0];
    const float b0 = a01 + (a23 - a01) * f[1];
    const float b1 = a45 + (a67 - a45) * f[1];
    return b0 + (b1 - b0) * f[2];
}

template <class Fetch>
inline void nearestColour(const Fetch& fetch, const Vector3f& x, std::uint8_t* pixel, unsigned pixelBytes) {
    std::uint8_t cell[4] = {0, 0, 0, 0};
    fetch.read(nearestIndex(x.x), nearestIndex(x.y), nearestIndex(x.z), cell);
    std::memcpy(pixel, cell, 3);
    if (pixelBytes >= 4) pixel[3] = isBlack(cell) ? 0 : 255;
}

template <class Fetch>
inline void nearestShort(const Fetch& fetch, const Vector3f& x, std::uint8_t* pixel) {
    std::uint8_t cell[4] = {0, 0, 0, 0};
    if (!fetch.read(nearestIndex(x.x), nearestIndex(x.y), nearestIndex(x.z), cell))
        fetch.outside(cell);
    std::memcpy(pixel, cell, 2);
}

// A cube that lies wholly inside: no corner needs the edge rule.
inline bool cubeInside(const sCube& cube, const std::uint32_t (&size)[3]) {
    return cube.x0 >= 0 && cube.y0 >= 0 && cube.z0 >= 0 && cube.x0 + 1 < size[0] && cube.y0 + 1 < size[1] &&
           cube.z0 + 1 < size[2];
}

template <class Fetch>
inline void trilinearColour(const Fetch& fetch, const Vector3f& x, const std::uint32_t (&size)[3],
                            std::uint8_t* pixel, unsigned pixelBytes) {
    const sCube cube = cubeAround(x);
    if (!cubeInside(cube, size) && !nearestInside(x, size)) {
        nearestColour(fetch, x, pixel, pixelBytes);
        return;
    }
    std::uint8_t cells[8][4];
    readCorners(fetch, cube, size, cells);
    if (pixelBytes >= 4) {
        // Black is no data: it must not darken the edge of the colour data.
        int lastColoured = -1;
        for (int corner = 0; corner < 8; ++corner)
            if (!isBlack(cells[corner])) lastColoured = corner;
        if (lastColoured < 0) {
            pixel[3] = 0;
        } else {
            for (auto& cell : cells)
                if (isBlack(cell)) std::memcpy(cell, cells[lastColoured], 3);
            pixel[3] = 255;
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        float value[8];
        for (int corner = 0; corner < 8; ++corner) value[corner] = cells[corner][channel];
        pixel[channel] = static_cast<std::uint8_t>(interpolateCorners(value, cube.fraction));
    }
}

template <class Fetch>
inline void trilinearShort(const Fetch& fetch, const Vector3f& x, const std::uint32_t (&size)[3],
                           std::uint8_t* pixel) {
    const sCube cube = cubeAround(x);
    float value[8];
    bool read = false;
    // A fetcher with 16-bit voxels at hand reads a cube wholly inside
    // straight into the values, without the cells in between.
    if constexpr (requires { fetch.readCubeShorts(cube.x0, cube.y0, cube.z0, value); })
        read = fetch.readCubeShorts(cube.x0, cube.y0, cube.z0, value);
    if (!read) {
        if (!cubeInside(cube, size) && !nearestInside(x, size)) {
            nearestShort(fetch, x, pixel);
            return;
        }
        std::uint8_t cells[8][4];
        readCorners(fetch, cube, size, cells);
        for (int corner = 0; corner < 8; ++corner) value[corner] = readShort(cells[corner]);
    }
    const auto result = static_cast<std::int16_t>(static_cast<std::int32_t>(interpolateCorners(value, cube.fraction)));
    std::memcpy(pixel, &result, sizeof result);
}

// The nine samples at x + k * v + l * u (k, then l, from -1 to 1), truncated
// toward zero; the value seen most often wins, the first seen on a tie.
// Writes `bytes` bytes (3 for colour, 2 for 16-bit values).
template <class Fetch>
inline void majority(const Fetch& fetch, const Vector3f& x, const Vector3f& u, const Vector3f& v,
                     std::uint8_t* pixel, unsigned bytes) {
    std::uint8_t values[9][4];
    int counts[9];
    int distinct = 0;
    for (int k = -1; k <= 1; ++k) {
        for (int l = -1; l <= 1; ++l) {
            const Vector3f s = x + static_cast<float>(k) * v + static_cast<float>(l) * u;
            std::uint8_t cell[4] = {0, 0, 0, 0};
            if (!fetch.read(toCoordinate(truncIndex(s.x)), toCoordinate(truncIndex(s.y)),
                            toCoordinate(truncIndex(s.z)), cell))
                fetch.outside(cell);
            int found = 0;
            while (found < distinct && std::memcmp(values[found], cell, bytes) != 0) ++found;
            if (found == distinct) {
                std::memcpy(values[distinct], cell, 4);
                counts[distinct++] = 1;
            } else {
                ++counts[found];
            }
        }
    }
    int best = 0;
    for (int candidate = 1; candidate < distinct; ++candidate)
        if (counts[candidate] > counts[best]) best = candidate;
    std::memcpy(pixel, values[best], bytes);
}

// How many pixels ahead of the one it samples a row asks the fetcher to
// bring voxels into the cache: far enough to cover a miss to memory, near
// enough that the lines stay until they are read.
constexpr unsigned prefetchDistance = 24;

// Walks the rows: position p (relative voxel coordinates of the first pixel
// of the current row) advances by v per row, a pixel samples at p + i * u.
// prefetch(position) is told of the sample prefetchDistance pixels on: on
// planes across the volume's rows each pixel may need a line from memory,
// and a row's own reads come too late to overlap those misses.
template <class Kernel, class Prefetch>
inline void walkRows(Kernel&& kernel, Prefetch&& prefetch, const std::uint32_t (&size)[3], std::uint8_t* output,
                     unsigned pixelBytes, Vector3f p, const Vector3f& u, const Vector3f& v, unsigned outputWidth,
                     unsigned firstRow, unsigned rowCount, const c3DImage::CancelFlag* cancel) {
    const std::uint64_t end = static_cast<std::uint64_t>(firstRow) + rowCount;
    for (std::uint64_t row = firstRow; row < end; ++row) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0) return;
        unsigned first;
        unsigned last;
        if (clipRow(p, u, size, outputWidth, first, last)) {
            std::uint8_t* pixel = output + (row * outputWidth + first) * pixelBytes;
            const unsigned warm = std::min(last, first + prefetchDistance);
            for (unsigned i = first; i < warm; ++i) prefetch(p + static_cast<float>(i) * u);
            for (unsigned i = first; i <= last; ++i, pixel += pixelBytes) {
                prefetch(p + static_cast<float>(i + prefetchDistance) * u);
                kernel(p + static_cast<float>(i) * u, pixel);
            }
        }
        p += v;
    }
}

// No voxel's place: a position outside the volume.
constexpr std::size_t outsidePlace = std::numeric_limits<std::size_t>::max();

// Nearest sampling across the volume's rows from a fetcher that places its
// voxels: walkRows's pixels in its order, but each pixel's voxel is worked
// out once, prefetchDistance pixels ahead, where its line is asked for, and
// its place kept in a ring until the pixel is written (walkRows works the
// position out twice, for the hint and for the read; the rounding and the
// bounds were most of a pixel's work after the loads). write(place, pixel)
// writes the voxel at the place, or the outside pixel for outsidePlace.
template <class Fetch, class Write>
inline void walkPlaces(const Fetch& fetch, Write&& write, const std::uint32_t (&size)[3], std::uint8_t* output,
                       unsigned pixelBytes, Vector3f p, const Vector3f& u, const Vector3f& v, unsigned outputWidth,
                       unsigned firstRow, unsigned rowCount, const c3DImage::CancelFlag* cancel) {
    constexpr unsigned ringSize = 32;
    static_assert(ringSize > prefetchDistance, "a place stays in the ring until its pixel is written");
    std::size_t places[ringSize];
    const std::uint64_t end = static_cast<std::uint64_t>(firstRow) + rowCount;
    for (std::uint64_t row = firstRow; row < end; ++row) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0) return;
        unsigned first;
        unsigned last;
        if (clipRow(p, u, size, outputWidth, first, last)) {
            const auto place = [&](unsigned i) {
                const Vector3f x = p + static_cast<float>(i) * u;
                const std::size_t at = fetch.placeOf(nearestIndex(x.x), nearestIndex(x.y), nearestIndex(x.z));
                fetch.prefetchPlace(at);
                places[i % ringSize] = at;
            };
            std::uint8_t* pixel = output + (row * outputWidth + first) * pixelBytes;
            const unsigned warm = std::min(last, first + prefetchDistance - 1);
            for (unsigned i = first; i <= warm; ++i) place(i);
            for (unsigned i = first; i <= last; ++i, pixel += pixelBytes) {
                if (i + prefetchDistance <= last) place(i + prefetchDistance);
                write(places[i % ringSize], pixel);
            }
        }
        p += v;
    }
}

// The edge of the output tiles of a tiled walk, in pixels: a tile's rows
// read voxels near each other, so that the lines one row brings in are
// still in the first-level cache when the next row of the tile reads them.
constexpr unsigned tileEdge = 16;

// walkRows's pixels, in the same positions, in another order: bands of
// tileEdge rows (each row clipped and its position advanced by v as
// walkRows does), each band walked tile by tile, a tile row by row. A
// pixel asks for the voxels of the pixel below it in its tile (for a
// tile's last row, of the first row one tile on). A set cancel byte stops
// before the next band.
template <class Kernel, class Prefetch>
inline void walkTiles(Kernel&& kernel, Prefetch&& prefetch, const std::uint32_t (&size)[3], std::uint8_t* output,
                      unsigned pixelBytes, Vector3f p, const Vector3f& u, const Vector3f& v, unsigned outputWidth,
                      unsigned firstRow, unsigned rowCount, const c3DImage::CancelFlag* cancel) {
    const std::uint64_t end = static_cast<std::uint64_t>(firstRow) + rowCount;
    Vector3f starts[tileEdge];
    unsigned firsts[tileEdge];
    unsigned lasts[tileEdge];
    bool reached[tileEdge];
    for (std::uint64_t band = firstRow; band < end; band += tileEdge) {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed) != 0) return;
        const auto rows = static_cast<unsigned>(std::min<std::uint64_t>(tileEdge, end - band));
        unsigned lowest = outputWidth;
        unsigned highest = 0;
        for (unsigned k = 0; k < rows; ++k) {
            starts[k] = p;
            reached[k] = clipRow(p, u, size, outputWidth, firsts[k], lasts[k]);
            if (reached[k]) {
                lowest = std::min(lowest, firsts[k]);
                highest = std::max(highest, lasts[k]);
            }
            p += v;
        }
        for (std::uint64_t column = lowest; column <= highest; column += tileEdge) {
            const auto columnEnd = static_cast<unsigned>(std::min<std::uint64_t>(highest, column + tileEdge - 1));
            for (unsigned k = 0; k < rows; ++k) {
                const unsigned from = std::max(firsts[k], static_cast<unsigned>(column));
                const unsigned to = std::min(lasts[k], columnEnd);
                if (!reached[k] || from > to) continue;
                const bool lastOfTile = k + 1 == rows;
                const Vector3f& below = lastOfTile ? starts[0] : starts[k + 1];
                const unsigned shift = lastOfTile ? tileEdge : 0;
                std::uint8_t* pixel = output + ((band + k) * outputWidth + from) * pixelBytes;
                for (unsigned i = from; i <= to; ++i, pixel += pixelBytes) {
                    prefetch(below + static_cast<float>(i + shift) * u);
                    kernel(starts[k] + static_cast<float>(i) * u, pixel);
                }
            }
        }
    }
}

template <class Fetch>
void sampleRows(const Fetch& fetch, const std::uint32_t (&size)[3], std::uint8_t* output, unsigned pixelBytes,
                const Vector3f& p, const Vector3f& u, const Vector3f& v, unsigned outputWidth, unsigned firstRow,
                unsigned rowCount, int interpolation, const c3DImage::CancelFlag* cancel) {
    if (pixelBytes < 2) return;
    // A fetcher without its voxels in memory at hand is told nothing.
    const auto nearestAhead = [&](const Vector3f& x) {
        if constexpr (requires { fetch.prefetch(0u, 0u, 0u); })
            fetch.prefetch(nearestIndex(x.x), nearestIndex(x.y), nearestIndex(x.z));
    };
    const auto cubeAhead = [&](const Vector3f& x) {
        if constexpr (requires { fetch.prefetchCube(x); }) fetch.prefetchCube(x);
    };
    // Rows that stay within a few voxel rows read memory in order, which
    // the processor fetches ahead by itself: telling it costs more there.
    const bool alongRows = (std::abs(u.y) + std::abs(u.z)) * static_cast<float>(outputWidth) <= 4.0f;
    // Rows across them walk in tiles when told to (tiles: a std::bool_constant).
    const auto walk = [&](auto&& kernel, auto&& ahead, auto tiles) {
        if (alongRows)
            walkRows(kernel, [](const Vector3f&) {}, size, output, pixelBytes, p, u, v, outputWidth, firstRow,
                     rowCount, cancel);
        else if constexpr (decltype(tiles)::value)
            walkTiles(kernel, ahead, size, output, pixelBytes, p, u, v, outputWidth, firstRow, rowCount, cancel);
        else
            walkRows(kernel, ahead, size, output, pixelBytes, p, u, v, outputWidth, firstRow, rowCount, cancel);
    };
    // A trilinear cube spans two voxel rows, which the output row below
    // reads again: tiles keep them in the first-level cache in between.
    // Nearest samples read a voxel row once (the row below lies a voxel
    // on), so tiles gain nothing there and the rows keep their order.
    constexpr bool tiledCubes = requires { requires Fetch::walksTiles; };
    const std::bool_constant<tiledCubes> cubeTiles;
    const std::false_type rowsOnly;
    const bool colour = pixelBytes >= 3;
    switch (interpolation) {
    case c3DImage::Trilinear:
        if (colour)
            walk([&](const Vector3f& x, std::uint8_t* pixel) { trilinearColour(fetch, x, size, pixel, pixelBytes); },
                 cubeAhead, cubeTiles);
        else
            walk([&](const Vector3f& x, std::uint8_t* pixel) { trilinearShort(fetch, x, size, pixel); }, cubeAhead,
                 cubeTiles);
        break;
    case c3DImage::Majority:
        walk([&](const Vector3f& x, std::uint8_t* pixel) { majority(fetch, x, u, v, pixel, colour ? 3 : 2); },
             nearestAhead, rowsOnly);
        break;
    default:
        if constexpr (requires { fetch.placeOf(0u, 0u, 0u); }) {
            if (!alongRows) {
                if (colour)
                    walkPlaces(
                        fetch,
                        [&](std::size_t place, std::uint8_t* pixel) {
                            std::uint8_t cell[4] = {0, 0, 0, 0};
                            if (place != outsidePlace) fetch.readPlace(place, cell);
                            std::memcpy(pixel, cell, 3);
                            if (pixelBytes >= 4) pixel[3] = isBlack(cell) ? 0 : 255;
                        },
                        size, output, pixelBytes, p, u, v, outputWidth, firstRow, rowCount, cancel);
                else
                    walkPlaces(
                        fetch,
                        [&](std::size_t place, std::uint8_t* pixel) {
                            std::uint8_t cell[4] = {0, 0, 0, 0};
                            if (place != outsidePlace)
                                fetch.readPlace(place, cell);
                            else
                                fetch.outside(cell);
                            std::memcpy(pixel, cell, 2);
                        },
                        size, output, pixelBytes, p, u, v, outputWidth, firstRow, rowCount, cancel);
                break;
            }
        }
        if (colour)
            walk([&](const Vector3f& x, std::uint8_t* pixel) { nearestColour(fetch, x, pixel, pixelBytes); },
                 nearestAhead, rowsOnly);
        else
            walk([&](const Vector3f& x, std::uint8_t* pixel) { nearestShort(fetch, x, pixel); }, nearestAhead,
                 rowsOnly);
        break;
    }
}

// copyAxisSlice's rows: pixel j of row i takes the voxel startVoxel + j
// steps along axes[0] + i steps along axes[1] (relative coordinates), no
// resampling; a voxel outside clears the pixel's first `cleared` bytes, and
// a fourth byte says whether the first three are other than black.
template <class Fetch>
void copyAxisRows(const Fetch& fetch, std::uint8_t* output, unsigned pixelBytes, unsigned cleared,
                  unsigned outputWidth, const std::array<std::uint8_t, 2>& axes,
                  const std::array<std::int8_t, 2>& steps, unsigned firstRow, unsigned rowCount,
                  const std::array<std::int32_t, 3>& startVoxel) {
    for (unsigned i = 0; i < rowCount; ++i) {
        std::int64_t position[3] = {startVoxel[0], startVoxel[1], startVoxel[2]};
        position[axes[1]] += static_cast<std::int64_t>(i) * steps[1];
        std::uint8_t* pixel =
            output + (static_cast<std::size_t>(firstRow + i) * outputWidth) * static_cast<std::size_t>(pixelBytes);
        for (unsigned j = 0; j < outputWidth; ++j, pixel += pixelBytes) {
            if (!fetch.read(toCoordinate(position[0]), toCoordinate(position[1]), toCoordinate(position[2]), pixel))
                std::memset(pixel, 0, cleared);
            if (pixelBytes > 3) pixel[3] = (pixel[0] | pixel[1] | pixel[2]) != 0 ? 255 : 0;
            position[axes[0]] += steps[0];
        }
    }
}

}  // namespace zemImaging::sliceSampling
