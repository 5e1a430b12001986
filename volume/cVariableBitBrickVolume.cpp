/*
 * Reads and copies label volumes whose bricks carry a palette and packed palette indices. A lookup
 * turns x, y, z into a brick number and a place inside it, asks the edited bricks first, then
 * follows brickTable into the word store and unpacks one index. The table holds bare pointers into
 * brickWords, so a copy has to point at its own words. The sizes from brickWordsFor must agree
 * with the widths that decodeLabel unpacks.
 */
#include "volume/cVariableBitBrickVolume.h"

#include <cstring>

namespace zemImaging {

namespace {

// The label of voxel i of an encoded brick; 0 for an index past the palette,
// which only a damaged brick can hold.
std::uint16_t decodeLabel(const std::uint16_t* words, std::uint32_t i) {
    // A header of 0x3004 means five palette entries and 4-bit indices. Voxel 5 then lies in index
    // word 1, which is shifted right by 8 so that bits 8 to 11 remain.
    const std::uint32_t entries = (words[0] & 0x0FFFu) + 1;
    if (entries == 1) return words[1];
    const std::uint16_t* indices = words + 1 + entries;
    std::uint32_t index;
    switch (words[0] >> 12) {
    case 0:
        index = (indices[i >> 4] >> (15 - (i & 15))) & 1u;
        break;
    case 1:
        index = (indices[i >> 3] >> ((7 - (i & 7)) * 2)) & 3u;
        break;
    case 3:
        index = (indices[i >> 2] >> ((3 - (i & 3)) * 4)) & 15u;
        break;
    case 7:
        index = (indices[i >> 1] >> ((1 - (i & 1)) * 8)) & 255u;
        break;
    default:
        index = indices[i];
        break;
    }
    return index < entries ? words[1 + index] : 0;
}

}  // namespace

cVariableBitBrickVolume::cVariableBitBrickVolume(std::uint32_t edge) : cBrickVolume(edge) {
    allocateBrickStore(0);
}

cVariableBitBrickVolume::cVariableBitBrickVolume(const cVariableBitBrickVolume& other)
    : cBrickVolume(other), labelBoxes(other.labelBoxes) {
    // allocateBrickStore sets storeFilled from the word count alone, so the source's flag is kept
    // here and put back after the bricks are copied.
    const bool filled = other.storeFilled;
    std::uint64_t total = 0;
    for (std::uint32_t brick = 0; brick < brickCount; ++brick)
        if (const std::uint16_t* words = other.brickTable[brick])
            total += brickWordsFor((words[0] & 0x0FFFu) + 1, brickEdge * brickEdge * brickEdge);
    allocateBrickStore(total);
    // Bricks are laid end to end in brick order. Their starts are set anew because the source's
    // pointers lead into the source's own store.
    std::uint16_t* next = brickWords.get();
    for (std::uint32_t brick = 0; brick < brickCount; ++brick) {
        const std::uint16_t* words = other.brickTable[brick];
        if (words == nullptr) continue;
        const std::uint64_t length = brickWordsFor((words[0] & 0x0FFFu) + 1, brickEdge * brickEdge * brickEdge);
        std::memcpy(next, words, static_cast<std::size_t>(length) * 2);
        brickTable[brick] = next;
        next += length;
    }
    storeFilled = filled;
    if (other.editedBricks) editedBricks = std::make_unique<std::map<std::uint32_t, cVariableBitBrick>>(*other.editedBricks);
}

cVariableBitBrickVolume::~cVariableBitBrickVolume() = default;

std::uint64_t cVariableBitBrickVolume::brickWordsFor(std::uint32_t n, std::uint32_t v) {
    // V / 16, V / 8, V / 4, V / 2 or V words, rounded up: bricks of edge 1
    // or 2 hold fewer voxels than one word of indices.
    std::uint64_t bits;
    if (n <= 1)
        bits = 0;
    else if (n == 2)
        bits = 1;
    else if (n <= 4)
        bits = 2;
    else if (n <= 16)
        bits = 4;
    else if (n <= 256)
        bits = 8;
    else
        bits = 16;
    // With 5 labels and 512 voxels this is 1 + 5 + 512 * 4 / 16 = 134 words; with 2 labels and a
    // single voxel it is 1 + 2 + 1 = 4.
    return 1 + static_cast<std::uint64_t>(n) + (static_cast<std::uint64_t>(v) * bits + 15) / 16;
}

std::uint16_t cVariableBitBrickVolume::widthCodeFor(std::uint32_t n) {
    // The code is the index width in bits minus one, and the five values match the cases of
    // decodeLabel.
    if (n <= 2) return 0;
    if (n <= 4) return 1;
    if (n <= 16) return 3;
    if (n <= 256) return 7;
    return 15;
}

std::unique_ptr<c3DImage> cVariableBitBrickVolume::clone() const {
    return std::make_unique<cVariableBitBrickVolume>(*this);
}

void cVariableBitBrickVolume::allocateBrickStore(std::uint64_t words) {
    shapeBrick.setSize(static_cast<std::uint8_t>(brickEdge));
    // The new table starts out all null, and a null start reads as label 0.
    if (brickCount > 0) brickTable = std::make_unique<const std::uint16_t*[]>(brickCount);
    storeFilled = words != 0;
    if (words == 0) return;
    brickWords = zeroedStore<std::uint16_t>(words);
    brickWordCount = words;
    if (brickCount > 0) brickTable[0] = brickWords.get();
}

bool cVariableBitBrickVolume::getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const {
    // A coordinate below the offset wraps to a huge unsigned value, such as 2 - 5 = 4294967293,
    // and so fails the upper range test of getVoxelRel; no test for negatives is needed.
    return getVoxelRel(x - static_cast<std::uint32_t>(originOffset.x), y - static_cast<std::uint32_t>(originOffset.y),
                       z - static_cast<std::uint32_t>(originOffset.z), out);
}

bool cVariableBitBrickVolume::getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z,
                                          std::uint8_t* out) const {
    if (x >= width || y >= height || z >= depth) return outsideResult();
    const std::uint32_t brick = brickIndexOf(x, y, z);
    const std::uint32_t inside = indexInBrick(x, y, z);
    std::uint16_t label = 0;
    if (editedBricks) {
        const auto edited = editedBricks->find(brick);
        if (edited != editedBricks->end()) {
            label = edited->second.label(inside);
            std::memcpy(out, &label, 2);
            return true;
        }
    }
    if (const std::uint16_t* words = brickTable[brick]) label = decodeLabel(words, inside);
    std::memcpy(out, &label, 2);
    return true;
}

void cVariableBitBrickVolume::getOutsideValue(std::uint8_t* out) const { std::memset(out, 0, 2); }

void cVariableBitBrickVolume::setEditedBrick(std::uint32_t brick, const cVariableBitBrick& decoded) {
    if (!editedBricks) editedBricks = std::make_unique<std::map<std::uint32_t, cVariableBitBrick>>();
    (*editedBricks)[brick] = decoded;
}

}  // namespace zemImaging
