/*
 * Reads two tables that lie back to back, eight-byte slab offsets and then four-byte brick ends,
 * and checks their order only when both are complete. The stream is left at the first byte after
 * them, from which the slab offsets count.
 */
#include "volume/readBrickIndexTables.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "io/cInputStream.h"

#include <algorithm>
#include <cstring>

namespace zemImaging {

using zemCore::cExceptionBase;
using zemCore::cString;

namespace {

// A multiple of both value sizes, so a piece holds whole values: 8192 slab offsets or 16384 brick
// ends.
constexpr std::size_t tablePieceBytes = 65536;

// Reads count little-endian values (the machine's order), growing the vector
// only by what arrived.
template <class Value>
void readTableValues(zemIO::cInputStream& stream, std::uint64_t count, std::vector<Value>& values) {
    values.clear();
    std::vector<std::uint8_t> piece(tablePieceBytes);
    while (values.size() < count) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - values.size(), tablePieceBytes / sizeof(Value)));
        if (stream.read(piece.data(), wanted * sizeof(Value)) != wanted * sizeof(Value))
            throw cExceptionBase(cString("End of file reached prematurely."));
        const std::size_t before = values.size();
        // Grows only after the piece was read in full, so a false count costs no more than the
        // data behind it.
        values.resize(before + wanted);
        std::memcpy(values.data() + before, piece.data(), wanted * sizeof(Value));
    }
}

}  // namespace

sBrickIndexTables readBrickIndexTables(zemIO::cInputStream& stream, const BrickCoordinates& counts) {
    // Counts of 4, 4, 2 give 16 bricks a slab, so 2 offsets and 32 ends are read, 144 bytes in
    // all.
    const std::uint64_t slabBricks = static_cast<std::uint64_t>(counts[0]) * counts[1];
    sBrickIndexTables tables;
    readTableValues(stream, counts[2], tables.slabOffsets);
    readTableValues(stream, slabBricks * counts[2], tables.brickEnds);
    // Starts at 1, as the first slab has none before it. Equal offsets pass.
    for (std::uint32_t z = 1; z < counts[2]; ++z)
        if (tables.slabOffsets[z] < tables.slabOffsets[z - 1])
            throw cExceptionBase(cString::format("Brick-index table: slab %u starts at %llu, before slab %u at %llu.",
                                                 z, static_cast<unsigned long long>(tables.slabOffsets[z]), z - 1,
                                                 static_cast<unsigned long long>(tables.slabOffsets[z - 1])));
    // With 16 bricks a slab, brick 16 is compared with 0 and not with the end of brick 15, because
    // ends count anew in each slab. An end equal to its start passes. With no bricks the loop does
    // not run, so the remainder never divides by zero.
    for (std::uint64_t b = 0; b < tables.brickEnds.size(); ++b) {
        const bool firstOfSlab = b % slabBricks == 0;
        const std::uint32_t start = tables.brickStart(static_cast<std::uint32_t>(b), firstOfSlab);
        if (tables.brickEnds[b] < start)
            throw cExceptionBase(cString::format("Brick-index table: brick %llu ends at %u, before its start at %u.",
                                                 static_cast<unsigned long long>(b), tables.brickEnds[b], start));
    }
    return tables;
}

}  // namespace zemImaging
