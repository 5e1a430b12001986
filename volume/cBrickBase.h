#pragma once

#include <cstdint>
#include <vector>

namespace zemImaging {

// A decoded brick of edge^3 voxels: its geometry (edge, edge^2, edge^3 and
// their log2), which the brick volumes use for their shifts, and in
// subclasses the decoded contents. A plain value of one owner.
class cBrickBase {
public:
    cBrickBase() = default;
    cBrickBase(const cBrickBase&) = default;
    cBrickBase& operator=(const cBrickBase&) = default;
    virtual ~cBrickBase() = default;

    // Nothing when the edge is unchanged and the arrays exist; otherwise
    // releases, recomputes the geometry, allocates and clears.
    virtual void setSize(std::uint8_t edge);
    virtual void clear() = 0;
    virtual std::uint32_t getCount() const = 0;
    virtual void allocate() = 0;
    virtual void release() = 0;
    virtual bool isAllocated() const = 0;

    std::uint8_t getEdge() const { return edge; }
    std::uint32_t getVoxelCount() const { return edgeCubed; }

protected:
    std::uint8_t edge = 0;
    std::uint32_t edgeSquared = 0;
    std::uint32_t edgeCubed = 0;
    std::uint32_t edgeShift = 0;
    std::uint32_t edgeSquaredShift = 0;
};

// A label brick: palette entries and one palette index per voxel (x fastest).
class cVariableBitBrick : public cBrickBase {
public:
    void clear() override;
    std::uint32_t getCount() const override { return count; }
    void allocate() override;
    void release() override;
    bool isAllocated() const override { return !palette.empty(); }

    // The label of voxel i; 0 past the palette.
    std::uint16_t label(std::uint32_t i) const {
        const std::uint16_t index = indices[i];
        return index < count ? palette[index] : 0;
    }

    std::uint16_t count = 0;
    std::vector<std::uint16_t> palette;
    std::vector<std::uint16_t> indices;
    std::uint8_t flag = 0;
};

// A colour brick: palette entries and three bytes per voxel.
class cColor6BitBrick : public cBrickBase {
public:
    void clear() override;
    std::uint32_t getCount() const override { return count; }
    void allocate() override;
    void release() override;
    bool isAllocated() const override { return !colours.empty(); }

    std::uint8_t count = 0;
    std::vector<std::uint8_t> colours;
};

}  // namespace zemImaging
