/*
 * Sizes and clears the two kinds of decoded brick. setSize derives the geometry fields first,
 * because the subclasses' allocate reads edgeCubed to size its arrays.
 */
#include "volume/cBrickBase.h"

#include <algorithm>
#include <bit>

namespace zemImaging {

void cBrickBase::setSize(std::uint8_t newEdge) {
    if (newEdge == edge && isAllocated()) return;
    release();
    edge = newEdge;
    edgeSquared = static_cast<std::uint32_t>(edge) * edge;
    edgeCubed = edgeSquared * edge;
    // An edge of 8 gives shift 3, since bit_width(8) is 4; edgeSquaredShift is then 6.
    edgeShift = edge == 0 ? 0 : static_cast<std::uint32_t>(std::bit_width(static_cast<unsigned>(edge)) - 1);
    edgeSquaredShift = 2 * edgeShift;
    allocate();
    clear();
}

void cVariableBitBrick::clear() {
    count = 0;
    std::fill(indices.begin(), indices.end(), 0);
}

void cVariableBitBrick::allocate() {
    // An edge of 0 still gets one entry, so isAllocated holds and a repeated setSize(0) returns
    // early.
    palette.assign(edgeCubed == 0 ? 1 : edgeCubed, 0);
    indices.assign(edgeCubed, 0);
}

void cVariableBitBrick::release() {
    palette.clear();
    indices.clear();
}

void cColor6BitBrick::clear() {
    count = 0;
    std::fill(colours.begin(), colours.end(), 0);
}

void cColor6BitBrick::allocate() { colours.assign(static_cast<std::size_t>(edgeCubed == 0 ? 1 : edgeCubed) * 3, 0); }

void cColor6BitBrick::release() { colours.clear(); }

}  // namespace zemImaging
