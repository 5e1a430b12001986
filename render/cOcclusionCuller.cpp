/*
 * Carries skip flags per unit from one drawing of the opaque pass to the next, matching meshes by
 * their place in the pass. The calls of a drawing have a fixed order: beginRun moves the current
 * records to mPrevious, enter adds a record per mesh, boxes builds what is to be tested and
 * finishRun turns the results into new flags. The flags are sized in enter and indexed through
 * mBoxUnits in finishRun, so a mesh must keep its number of units in between.
 */
#include "render/cOcclusionCuller.h"

#include "core/math/Vector4.h"
#include "render/cContextMeshBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zemGraphics {

bool cOcclusionCuller::beginRun(bool repeat) {
    if (repeat) {
        ++mStatistics.repeats;
    } else {
        mStatistics = {};
        mOrderDependent = false;
    }
    mStatistics.drawn = 0;
    mStatistics.skipped = 0;
    // The records take their flags along, so on a repeat these are the ones finishRun has just
    // written.
    mPrevious = std::move(mCurrent);
    mCurrent.clear();
    for (const auto& record : mPrevious)
        if (std::find(record.skipped.begin(), record.skipped.end(), 1) != record.skipped.end()) return true;
    return false;
}

const std::vector<std::uint8_t>& cOcclusionCuller::enter(std::shared_ptr<cContextMeshBase> mesh,
                                                         const zemMath::Matrix4& clipFromModel) {
    const std::size_t place = mCurrent.size();
    const std::size_t units = mesh->units().size();
    sRecord record{std::move(mesh), clipFromModel, {}};
    // Place, mesh and unit count must all match: when the pass A, B, C becomes A, C, then C meets
    // B's record and starts with its units drawn.
    if (place < mPrevious.size() && mPrevious[place].mesh == record.mesh && mPrevious[place].skipped.size() == units)
        record.skipped = mPrevious[place].skipped;
    else
        record.skipped.assign(units, 0);
    for (const std::uint8_t flag : record.skipped) ++(flag ? mStatistics.skipped : mStatistics.drawn);
    mCurrent.push_back(std::move(record));
    // Valid until the next enter, whose push_back may move the records.
    return mCurrent.back().skipped;
}

const std::vector<sOcclusionBox>& cOcclusionCuller::boxes() {
    mBoxes.clear();
    mBoxUnits.clear();
    for (std::uint32_t r = 0; r < mCurrent.size(); ++r) {
        const sRecord& record = mCurrent[r];
        const auto& units = record.mesh->units();
        for (std::uint32_t u = 0; u < units.size(); ++u) {
            const zemMath::Vector3<float>& low = units[u].minimum;
            const zemMath::Vector3<float>& high = units[u].maximum;
            // A hundredth of the diagonal keeps the box's faces clear of the
            // unit's own triangles at any depth resolution that matters; the
            // part of the largest coordinate keeps a flat or point-like unit
            // clear of the rounding of its position.
            const zemMath::Vector3<float> extent = high - low;
            const float diagonal = std::sqrt(extent.x * extent.x + extent.y * extent.y + extent.z * extent.z);
            const float largest = std::max({std::fabs(low.x), std::fabs(low.y), std::fabs(low.z), std::fabs(high.x),
                                            std::fabs(high.y), std::fabs(high.z), 1e-3f});
            // For a unit from (0, 0, 0) to (1, 1, 1) this is 0.01732 + 0.0001, about 0.0174.
            const float margin = 0.01f * diagonal + 1e-4f * largest;
            sOcclusionBox box;
            bool testable = true;
            for (int c = 0; c < 8 && testable; ++c) {
                const zemMath::Vector4<float> corner{(c & 1) ? high.x + margin : low.x - margin,
                                                     (c >> 1 & 1) ? high.y + margin : low.y - margin,
                                                     (c >> 2 & 1) ? high.z + margin : low.z - margin, 1.0f};
                const zemMath::Vector4<float> clip = record.clipFromModel.transform(corner);
                // Before the near plane the box loses the faces that lie in
                // front of the unit.
                if (!(clip.w > 0.0f) || !(clip.z >= 0.0f)) testable = false;
                box.corners[c] = {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
            }
            if (!testable) continue;
            mBoxes.push_back(box);
            mBoxUnits.emplace_back(r, u);
        }
    }
    mStatistics.tested = static_cast<int>(mBoxes.size());
    return mBoxes;
}

bool cOcclusionCuller::finishRun(const std::vector<std::uint8_t>& visible) {
    std::vector<std::vector<std::uint8_t>> hidden(mCurrent.size());
    for (std::size_t r = 0; r < mCurrent.size(); ++r) hidden[r].assign(mCurrent[r].skipped.size(), 0);
    // Units without a box or a result keep 0 and so count as shown; in an order-dependent pass
    // that goes for all of them.
    if (!mOrderDependent)
        for (std::size_t b = 0; b < mBoxUnits.size() && b < visible.size(); ++b)
            hidden[mBoxUnits[b].first][mBoxUnits[b].second] = visible[b] ? 0 : 1;
    bool again = false;
    // A repeat is needed when a unit was left out but shows: flags 1, 0, 1 against hidden 0, 1, 1
    // give true because of the first unit. A unit that was drawn and proves hidden asks for
    // nothing; its flag serves the next drawing.
    for (std::size_t r = 0; r < mCurrent.size(); ++r) {
        for (std::size_t u = 0; u < hidden[r].size(); ++u)
            if (mCurrent[r].skipped[u] && !hidden[r][u]) again = true;
        mCurrent[r].skipped = std::move(hidden[r]);
    }
    mBoxes.clear();
    mBoxUnits.clear();
    return again;
}

void cOcclusionCuller::forget() {
    mPrevious.clear();
    mCurrent.clear();
    mBoxes.clear();
    mBoxUnits.clear();
    mStatistics = {};
    mOrderDependent = false;
}

}  // namespace zemGraphics
