/*
 * Turns a spline node into one vertex array: the n control points first, then the sampled curve,
 * with indices that cover just the samples. update samples the spline and decides between
 * building, rewriting and leaving the buffers; draw picks the unindexed control points or the
 * indexed strip. draw takes its index count from builtVertexCount, so update must have run for the
 * current control points first.
 */
#include "render/cContextVertexSpline.h"

#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cVertexSpline.h"

#include <cmath>
#include <vector>

namespace zemGraphics {

cContextVertexSpline::cContextVertexSpline(const std::shared_ptr<cVertexSpline>& node, SetFactory makeSet)
    : cContextMeshBase(node, std::move(makeSet)) {}

void cContextVertexSpline::update(cContext3D& context, const cRenderOption&) {
    const std::shared_ptr<cVertexSpline> node = std::static_pointer_cast<cVertexSpline>(mNode.lock());
    if (!node || !node->pointSpline()) return;
    const cVertexSpline::Spline& spline = *node->pointSpline();
    const std::uint64_t n = spline.controlPointCount();
    const std::uint64_t s = n == 0 ? 0 : spline.segmentCount();
    const std::uint64_t p = node->pointsPerSegment > 0 ? static_cast<std::uint64_t>(node->pointsPerSegment) : 0;
    // The s segments give p samples each and the curve's end adds one: n 4, s 3, p 10 makes 4 + 30
    // + 1 = 35 vertices. Without segments the control points stand alone.
    const std::uint32_t vertexCount = static_cast<std::uint32_t>(s == 0 ? n : n + s * p + 1);

    float newSignature = node->textureRepeatLength();
    zemCore::cArray<zemMath::Vector3<float>> points;
    for (std::uint64_t i = 0; i < n; ++i) {
        const zemMath::Vector3<float> point = spline.controlPoint(i);
        newSignature += std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z);
        points.append(point);
    }
    if (s != 0) {
        // Sample j of segment i lies at (j / p + i) / s of the whole curve: with p 10 and s 3, j 5
        // of segment 1 gives 0.5. These loops stop short of 1, so the end point is appended after
        // them.
        for (std::uint64_t i = 0; i < s; ++i)
            for (std::uint64_t j = 0; j < p; ++j)
                points.append(spline.valueAt((static_cast<float>(j) / static_cast<float>(p) + static_cast<float>(i)) /
                                             static_cast<float>(s)));
        points.append(spline.valueAt(1.0f));
    }

    if (mVertexArraySet && vertexCount == builtVertexCount) {
        if (newSignature != signature) mVertexArraySet->updateCoordinates(context, points, false);
    } else {
        std::vector<unsigned> indices;
        // With n 4 and 35 vertices the indices run from 4 to 34, 31 in all.
        for (std::uint32_t v = static_cast<std::uint32_t>(n); v < vertexCount; ++v) indices.push_back(v);
        if (!mVertexArraySet) {
            std::unique_ptr<cContextVertexArraySet> set =
                mMakeSet(node->updateMode != 0 && node->updateMode != 1 ? 2 : 0);
            // Built before it is stored: when buildDirect throws, mVertexArraySet stays null and
            // the next update builds again.
            set->buildDirect(context, points, indices.data(), static_cast<unsigned>(indices.size()), {});
            mVertexArraySet = std::move(set);
        } else {
            mVertexArraySet->updateCoordinates(context, points, false);
            mVertexArraySet->updateIndexBuffer(context, indices.data(), static_cast<unsigned>(indices.size()), false);
        }
    }
    builtVertexCount = vertexCount;
    signature = newSignature;
}

void cContextVertexSpline::draw(cContext3D& context, const cRenderOption& option) {
    const std::shared_ptr<cVertexSpline> node = std::static_pointer_cast<cVertexSpline>(mNode.lock());
    if (!node || !node->pointSpline() || !mVertexArraySet) return;
    const std::uint64_t n = node->pointSpline()->controlPointCount();
    const RenderMode mode = n == 1 ? RenderMode::Points : option.renderMode;
    if (mode == RenderMode::Points)
        mVertexArraySet->draw(context, cContextVertexArraySet::PointList, false, static_cast<unsigned>(n), 0);
    else
        mVertexArraySet->draw(context, cContextVertexArraySet::LineStrip, true,
                              builtVertexCount - static_cast<unsigned>(n), 0);
}

}  // namespace zemGraphics
