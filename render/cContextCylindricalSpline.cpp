/*
 * Turns a node's spline into a tube mesh and draws it. update first works out the tube's counts
 * and a signature of its inputs, and returns early when a set exists and neither differs from the
 * last build. Otherwise it generates the vertices, then either builds a new vertex array set or
 * refreshes the existing one. draw relies on the triangle count that update recorded, so update
 * has to run first.
 */
#include "render/cContextCylindricalSpline.h"

#include "geometry/cCylindricalSpline.h"
#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cRenderOption.h"

#include <algorithm>
#include <cmath>

namespace zemGraphics {

cContextCylindricalSpline::cContextCylindricalSpline(const std::shared_ptr<cCylindricalSplineNode>& node,
                                                     SetFactory makeSet)
    : cContextMeshBase(node, std::move(makeSet)) {}

void cContextCylindricalSpline::update(cContext3D& context, const cRenderOption&) {
    const std::shared_ptr<cCylindricalSplineNode> node =
        std::static_pointer_cast<cCylindricalSplineNode>(mNode.lock());
    if (!node) return;
    // Without a spline the set is released for all contexts and dropped. The missing set alone
    // makes a later spline build from scratch, whatever the old signature was.
    if (!node->tubeSpline()) {
        if (mVertexArraySet) mVertexArraySet->release(-1);
        mVertexArraySet.reset();
        builtVertexCount = 0;
        builtTriangleCount = 0;
        return;
    }
    const ulkGeometry::cCylindricalSpline& spline = *node->tubeSpline();
    // Clamped before the cast: a negative setting would otherwise wrap to a huge unsigned count,
    // -1 becoming 4294967295.
    const auto segmentsPerControlPoint = static_cast<std::uint32_t>(std::max(node->segmentsPerControlPoint, 0));
    const auto verticesPerLoop = static_cast<std::uint32_t>(std::max(node->verticesPerLoop, 0));
    // A spline of 3 segments with 8 per control point gives 24 tube segments.
    const auto segments = static_cast<std::uint32_t>(spline.segmentCount() * segmentsPerControlPoint);
    const ulkGeometry::sTubeCounts counts = ulkGeometry::cCylindricalSpline::tubeCounts(
        segments, verticesPerLoop, spline.startCapStyle(), spline.endCapStyle());
    const auto vertexCount = static_cast<std::uint32_t>(counts.vertexCount);
    // An empty tube counts as one triangle, to match the placeholder triangle appended below; the
    // two must stay in step, as draw derives its index count from this number.
    const auto triangleCount = static_cast<std::uint32_t>(counts.triangleCount == 0 ? 1 : counts.triangleCount);

    // One float sums up the inputs: repeat length 2 and a single control point at (1, -2, 3) with
    // radius 0.5 give 2 + 1 + 2 + 3 + 0.5 = 8.5.
    float newSignature = node->textureRepeatLength();
    for (std::uint64_t i = 0; i < spline.controlPointCount(); ++i) {
        const ulkGeometry::sCylinderControlPoint point = spline.controlPoint(i);
        newSignature += std::fabs(point.centre.x) + std::fabs(point.centre.y) + std::fabs(point.centre.z) + point.radius;
    }
    const bool countsChanged = vertexCount != builtVertexCount || triangleCount != builtTriangleCount;
    if (mVertexArraySet && !countsChanged && newSignature == signature) return;

    const bool textured = node->texture() != nullptr;
    ulkGeometry::cCylindricalSpline::Positions positions;
    ulkGeometry::cCylindricalSpline::Normals normals;
    ulkGeometry::cCylindricalSpline::TextureCoordinates textureCoordinates;
    spline.generateTube(verticesPerLoop, segmentsPerControlPoint, positions, normals,
                        textured ? &textureCoordinates : nullptr, node->textureRepeatLength(), true);
    // Holds pointers to the local arrays above, which therefore have to outlive the build and
    // update calls below.
    sVertexAttributeArrays attributes;
    attributes.normals = &normals;
    if (textured) attributes.textureCoordinates = &textureCoordinates;

    const bool hadSet = mVertexArraySet != nullptr;
    if (countsChanged || !hadSet) {
        ulkGeometry::cCylindricalSpline::Triangles triangles = ulkGeometry::cCylindricalSpline::tubeTriangles(
            segments, verticesPerLoop, spline.startCapStyle(), spline.endCapStyle(), textured);
        // Keeps at(0) below valid when there are no triangles. All three corners are the same
        // vertex, so it covers no pixels.
        if (triangles.count() == 0) triangles.append({0, 0, 0});
        if (!hadSet) {
            std::unique_ptr<cContextVertexArraySet> set = mMakeSet(node->updateMode != 0 ? 2 : 0);
            set->buildDeindexed(context, positions, triangles, attributes);
            // Stored only after the build, so if that throws there is still no set and the next
            // update tries again.
            mVertexArraySet = std::move(set);
        } else {
            mVertexArraySet->updateIndexBuffer(context, triangles.at(0).index,
                                               static_cast<unsigned>(3 * triangles.count()), false);
        }
    }
    // A set built just now already has these vertices; only an older one needs them rewritten,
    // after any new indices.
    if (hadSet) mVertexArraySet->updateAttributes(context, positions, attributes);
    // Recorded last, so an exception in the steps above leaves the old values and the next update
    // sees the difference again.
    builtVertexCount = vertexCount;
    builtTriangleCount = triangleCount;
    signature = newSignature;
}

void cContextCylindricalSpline::draw(cContext3D& context, const cRenderOption& option) {
    const std::shared_ptr<cCylindricalSplineNode> node =
        std::static_pointer_cast<cCylindricalSplineNode>(mNode.lock());
    if (!node || !mVertexArraySet) return;
    if (option.renderMode == RenderMode::Points) {
        const std::uint64_t points = node->tubeSpline() ? node->tubeSpline()->controlPointCount() : 0;
        mVertexArraySet->draw(context, cContextVertexArraySet::PointList, false, static_cast<unsigned>(points), 0);
    } else {
        mVertexArraySet->draw(context, cContextVertexArraySet::TriangleList, true, 3 * builtTriangleCount, 0);
    }
}

}  // namespace zemGraphics
