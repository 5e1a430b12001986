#pragma once

#include "volume/readVolumeBricks.h"

#include <cstdint>
#include <vector>

namespace zemIO {
class cInputStream;
}

namespace zemImaging {

// The brick-index tables of a colour file: where each z slab's bricks begin
// (counted from the first byte after the tables) and where each brick ends
// (counted from its slab's start). A slab's first brick starts at the slab;
// every other brick where the one before it in index order ends.
struct sBrickIndexTables {
    std::vector<std::uint64_t> slabOffsets;
    std::vector<std::uint32_t> brickEnds;

    // Where brick b, the one at (bx, by) of its slab, starts in its slab.
    std::uint32_t brickStart(std::uint32_t b, bool firstOfSlab) const { return firstOfSlab ? 0 : brickEnds[b - 1]; }
};

// Reads the tables of a file with `counts` bricks per axis (little-endian)
// and checks that neither slabs nor bricks go backwards. The tables are read
// in pieces as their bytes arrive, so no count in the header makes a large
// allocation on its own. Throws naming the slab or brick at fault, or "End
// of file reached prematurely.".
sBrickIndexTables readBrickIndexTables(zemIO::cInputStream& stream, const BrickCoordinates& counts);

}  // namespace zemImaging
