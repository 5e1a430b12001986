#pragma once

#include "volume/cBrickBase.h"
#include "volume/cBrickVolume.h"

#include "core/math/cBoundingBox.h"

#include <cstdint>
#include <map>
#include <memory>

namespace zemImaging {

// A label (mask) volume of 16-bit labels kept as variable-bit bricks in one
// word store: per brick a header word (palette entries - 1 in bits 0-11, the
// index width code in bits 12-15), the palette, then the indices packed most
// significant bit first (none for a brick of one label). Decoded bricks in
// the edited map take precedence over the store. Filled once by the loader;
// any number of threads read it afterwards.
class cVariableBitBrickVolume : public cBrickVolume {
public:
    explicit cVariableBitBrickVolume(std::uint32_t brickEdge);
    cVariableBitBrickVolume(const cVariableBitBrickVolume& other);
    ~cVariableBitBrickVolume() override;

    // The words a brick of palette size n takes for edge^3 voxels: 1 + n +
    // the index words (none for one label; V/16, V/8, V/4, V/2 or V).
    static std::uint64_t brickWordsFor(std::uint32_t paletteSize, std::uint32_t voxelsPerBrick);
    // The header's index width code that goes with palette size n.
    static std::uint16_t widthCodeFor(std::uint32_t paletteSize);

    std::unique_ptr<c3DImage> clone() const override;
    unsigned getBytesPerVoxel() const override { return 2; }
    bool getVoxel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    bool getVoxelRel(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint8_t* out) const override;
    void getOutsideValue(std::uint8_t* out) const override;
    void allocateBrickStore(std::uint64_t words) override;

    // For the loader: the store, and where each brick starts in it.
    std::uint16_t* getBrickWords() { return brickWords.get(); }
    std::uint64_t getBrickWordCount() const { return brickWordCount; }
    void setBrickStart(std::uint32_t brick, const std::uint16_t* start) { brickTable[brick] = start; }
    const std::uint16_t* getBrickStart(std::uint32_t brick) const { return brickTable[brick]; }

    // A decoded brick that replaces the stored one.
    void setEditedBrick(std::uint32_t brick, const cVariableBitBrick& decoded);
    bool hasEditedBricks() const { return editedBricks && !editedBricks->empty(); }

    using LabelBoxes = std::map<std::uint16_t, zemMath::cBoundingBox<std::uint32_t>>;
    // The voxel box of each label, from the file.
    const LabelBoxes& getLabelBoxes() const { return labelBoxes; }
    LabelBoxes& getLabelBoxes() { return labelBoxes; }

private:
    std::unique_ptr<const std::uint16_t*[]> brickTable;
    Store<std::uint16_t> brickWords;
    std::uint64_t brickWordCount = 0;
    cVariableBitBrick shapeBrick;
    std::unique_ptr<std::map<std::uint32_t, cVariableBitBrick>> editedBricks;
    LabelBoxes labelBoxes;
};

}  // namespace zemImaging
