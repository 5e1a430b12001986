#pragma once

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {

class cContextMeshBase;

// What occlusion culling did in the last frame's opaque pass, counted in
// units (the runs of a mesh's triangles that are drawn alone): tested are
// the boxes tested against the finished depth buffer, drawn and skipped
// the units of the pass as it was last drawn.
struct sOcclusionStatistics {
    int tested = 0;
    int drawn = 0;
    int skipped = 0;
    // Opaque passes drawn again in the frame because a skipped unit showed.
    int repeats = 0;
};

// One box to test, as its eight corners in normalised device coordinates
// (x and y -1 to 1, depth 0 to 1); corner c is at (c & 1, c >> 1 & 1,
// c >> 2 & 1) of the box.
struct sOcclusionBox {
    std::array<zemMath::Vector3<float>, 8> corners;
};

// The bookkeeping of occlusion culling in the opaque pass; the renderer owns
// it and the device tests the boxes. The pass is drawn in tree order as
// always, but without the units whose boxes the last test found hidden.
// After the pass every unit's box is tested against the finished depth
// buffer. A skipped unit whose box shows there means the pass must be drawn
// again from the saved target with that unit in (so no frame has a hole),
// and the results hold for the next frame.
//
// Why the pictures stay the same: a box fails when all its samples lie
// behind the depth there (a test of less or equal), and the box is a little
// larger than the unit, so each of the unit's fragments lies strictly
// behind the depth that the pass ends with. Under a less (or less or equal)
// depth test that depth is the least of what is drawn before and after the
// unit, so the unit can neither win a sample nor tie with its winner, and
// leaving it out changes nothing. A pass that draws anything under another
// depth test is order-dependent in ways the boxes do not see: such a pass
// skips nothing. Main thread only.
class cOcclusionCuller {
public:
    // Starts the first drawing of a frame's opaque pass (repeat false: the
    // flags come from the last frame) or the repeat (the flags come from
    // this frame's test). Answers whether anything may be skipped, in which
    // case the target must be saved before a first drawing.
    bool beginRun(bool repeat);
    // The flags (1: skip) for the units of one mesh drawn with the clip
    // transform; kept with the mesh for the test. A mesh met at another
    // place in the pass than last time starts with every unit drawn.
    const std::vector<std::uint8_t>& enter(std::shared_ptr<cContextMeshBase> mesh,
                                           const zemMath::Matrix4& clipFromModel);
    // Something was drawn that the argument above does not cover.
    void markOrderDependent() { mOrderDependent = true; }
    // The boxes to test after the first drawing; units whose box reaches
    // before the near plane are left out and count as shown.
    const std::vector<sOcclusionBox>& boxes();
    // Takes the visibility of each box of boxes (non-zero: some sample
    // shows) and answers whether the pass must be drawn again.
    bool finishRun(const std::vector<std::uint8_t>& visible);
    // Culling is off, or the frame had nothing to cull: nothing is carried
    // to the next frame.
    void forget();

    const sOcclusionStatistics& statistics() const { return mStatistics; }

private:
    struct sRecord {
        std::shared_ptr<cContextMeshBase> mesh;
        zemMath::Matrix4 clipFromModel;
        std::vector<std::uint8_t> skipped;
    };

    std::vector<sRecord> mPrevious;
    std::vector<sRecord> mCurrent;
    std::vector<sOcclusionBox> mBoxes;
    // Per box: the record and the unit it belongs to.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> mBoxUnits;
    sOcclusionStatistics mStatistics;
    bool mOrderDependent = false;
};

}  // namespace zemGraphics
