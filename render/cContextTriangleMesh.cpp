#include "render/cContextTriangleMesh.h"

#include "geometry/VertexCacheOrder.h"
#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace zemGraphics {

namespace {

bool isDynamic(const cTriangleMeshNode& node) { return node.updateMode != 0 && node.updateMode != 1; }

// One entry per device vertex, indexed per corner through the device's index
// list, whose triangles are the mesh's in drawing order: de-indexing these
// again gives the same vertex for every corner. The triangles must be the
// ones the set was built from; when the device's copy does not fit them (or
// could not be read) the mesh is left as it is.
void restoreAttributes(ulkGeometry::cTriangleMesh& mesh, cContextVertexArraySet& set,
                       const std::vector<std::uint32_t>& drawingOrder) {
    using Set = cContextVertexArraySet;
    const unsigned layout = set.layoutCode();
    const bool normals = mesh.normals().count() == 0 &&
                         (layout == Set::LNT || layout == Set::LNTT || layout == Set::LN || layout == Set::LNC);
    const bool textured =
        mesh.textureCoordinates().count() == 0 && (layout == Set::LT || layout == Set::LNT || layout == Set::LNTT);
    if (!normals && !textured) return;

    const sVertexArrayContents contents = set.readBack();
    const std::uint32_t stride = set.stride;
    const std::size_t vertexCount = stride ? contents.vertices.size() / stride : 0;
    if (vertexCount == 0 || contents.vertices.size() % stride != 0) return;
    const auto& triangles = mesh.triangles();
    std::uint64_t liveCorners = 0;
    for (std::uint64_t t = 0; t < triangles.count(); ++t)
        if (!triangles.at(t).isDeleted()) liveCorners += 3;
    if (liveCorners != contents.indices.size() || 3 * drawingOrder.size() != liveCorners) return;
    for (const unsigned index : contents.indices)
        if (index >= vertexCount) return;

    // Deleted triangles keep their place and their marker.
    ulkGeometry::cTriangleMeshBase::Triangles corners = triangles;
    for (std::size_t drawn = 0; drawn < drawingOrder.size(); ++drawn) {
        if (drawingOrder[drawn] >= corners.count() || corners.at(drawingOrder[drawn]).isDeleted()) return;
        const unsigned* device = contents.indices.data() + 3 * drawn;
        corners.at(drawingOrder[drawn]) = {device[0], device[1], device[2]};
    }
    const auto floatAt = [&](std::size_t vertex, std::size_t offset) {
        float value = 0;
        std::memcpy(&value, contents.vertices.data() + vertex * stride + offset, sizeof value);
        return value;
    };
    if (normals) {
        ulkGeometry::cTriangleMeshBase::Normals values;
        values.reserve(vertexCount);
        for (std::size_t v = 0; v < vertexCount; ++v) values.append({floatAt(v, 12), floatAt(v, 16), floatAt(v, 20)});
        mesh.normals() = std::move(values);
        mesh.normalIndices() = corners;
    }
    if (textured) {
        const std::size_t offset = layout == Set::LT ? 12 : 24;
        ulkGeometry::cTriangleMeshBase::TextureCoordinates values;
        values.reserve(vertexCount);
        for (std::size_t v = 0; v < vertexCount; ++v) values.append({floatAt(v, offset), floatAt(v, offset + 4)});
        mesh.textureCoordinates() = std::move(values);
        mesh.textureCoordinateIndices() = std::move(corners);
    }
}

// The most triangles of one unit: small enough that the hidden inner walls
// of a large model fall into units of their own, large enough that a
// frame's box tests and draw calls stay few (the cuts halve, so the
// atlas's 1.36 million triangles make 512 units of about 2,650).
constexpr std::size_t kUnitTriangles = 4096;

float axisOf(const zemMath::Vector3<float>& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Sorts the drawn triangles (the mesh's triangle index of each) into
// spatially compact runs by median cuts across the longest extent of their
// centres, each run keeping the order it had, and gives the runs. Nothing
// changes, and there are no runs, when an index lies outside the vertices.
std::vector<sDrawUnit> orderIntoUnits(std::vector<std::uint32_t>& order,
                                      const ulkGeometry::cTriangleMeshBase::Triangles& triangles,
                                      const zemCore::cArray<zemMath::Vector3<float>>& vertices) {
    const std::uint64_t vertexCount = vertices.count();
    std::vector<zemMath::Vector3<float>> centres(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& corners = triangles.at(order[i]).index;
        if (corners[0] >= vertexCount || corners[1] >= vertexCount || corners[2] >= vertexCount) return {};
        centres[i] = (1.0f / 3.0f) * (vertices.at(corners[0]) + vertices.at(corners[1]) + vertices.at(corners[2]));
    }
    std::vector<std::uint32_t> positions(order.size());
    for (std::uint32_t i = 0; i < positions.size(); ++i) positions[i] = i;
    // Ranges of positions still to cut, depth first so that the runs come
    // out in space-filling order.
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, positions.size()}};
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    while (!pending.empty()) {
        const auto [begin, end] = pending.back();
        pending.pop_back();
        if (end - begin <= kUnitTriangles) {
            std::sort(positions.begin() + begin, positions.begin() + end);
            runs.emplace_back(begin, end);
            continue;
        }
        zemMath::Vector3<float> low = centres[positions[begin]], high = low;
        for (std::size_t i = begin; i < end; ++i) {
            const auto& c = centres[positions[i]];
            low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
            high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
        }
        const zemMath::Vector3<float> extent = high - low;
        const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : extent.y >= extent.z ? 1 : 2;
        const std::size_t middle = begin + (end - begin) / 2;
        std::nth_element(positions.begin() + begin, positions.begin() + middle, positions.begin() + end,
                         [&](std::uint32_t a, std::uint32_t b) {
                             return axisOf(centres[a], axis) < axisOf(centres[b], axis);
                         });
        pending.emplace_back(middle, end);
        pending.emplace_back(begin, middle);
    }
    std::vector<std::uint32_t> reordered(order.size());
    for (std::size_t i = 0; i < positions.size(); ++i) reordered[i] = order[positions[i]];
    order = std::move(reordered);

    std::vector<sDrawUnit> units;
    units.reserve(runs.size());
    constexpr float far = std::numeric_limits<float>::max();
    for (const auto& [begin, end] : runs) {
        sDrawUnit unit{{far, far, far}, {-far, -far, -far}, static_cast<unsigned>(3 * begin),
                       static_cast<unsigned>(3 * (end - begin))};
        for (std::size_t i = begin; i < end; ++i)
            for (const std::uint32_t corner : triangles.at(order[i]).index) {
                const auto& v = vertices.at(corner);
                unit.minimum = {std::min(unit.minimum.x, v.x), std::min(unit.minimum.y, v.y),
                                std::min(unit.minimum.z, v.z)};
                unit.maximum = {std::max(unit.maximum.x, v.x), std::max(unit.maximum.y, v.y),
                                std::max(unit.maximum.z, v.z)};
            }
        units.push_back(unit);
    }
    return units;
}

// Builds the set from the mesh's live triangles in vertex cache order within
// spatially compact units (written to units) and returns that order (the
// mesh's triangle index of each drawn triangle). The order the mesh's maker
// prepared is taken when there is one.
std::vector<std::uint32_t> buildInVertexCacheOrder(cContext3D& context, cContextVertexArraySet& set,
                                                   ulkGeometry::cTriangleMesh& mesh,
                                                   const sVertexAttributeArrays& attributes,
                                                   std::vector<sDrawUnit>& units) {
    const auto& triangles = mesh.triangles();
    // Index arrays that do not pair with the triangles are left to the
    // build, which refuses them.
    const auto pairs = [&triangles](const ulkGeometry::cTriangleMeshBase::Triangles* indices) {
        return !indices || indices->count() == 0 || indices->count() == triangles.count();
    };
    if (!pairs(attributes.normalIndices) || !pairs(attributes.textureCoordinateIndices)) {
        set.buildDeindexed(context, mesh.vertices(), triangles, attributes);
        return {};
    }
    std::optional<std::vector<std::uint32_t>> prepared = mesh.takeVertexCacheOrder();
    std::vector<std::uint32_t> order =
        prepared ? std::move(*prepared)
                 : ulkGeometry::vertexCacheOrder(triangles, static_cast<std::uint32_t>(mesh.vertices().count()));
    units = orderIntoUnits(order, triangles, mesh.vertices());
    const auto reordered = [&order](const ulkGeometry::cTriangleMeshBase::Triangles* indices) {
        ulkGeometry::cTriangleMeshBase::Triangles result;
        if (!indices || indices->count() == 0) return result;
        result.reserve(order.size());
        for (const std::uint32_t t : order) result.append(indices->at(t));
        return result;
    };
    const ulkGeometry::cTriangleMeshBase::Triangles drawnTriangles = reordered(&triangles);
    const ulkGeometry::cTriangleMeshBase::Triangles normalIndices = reordered(attributes.normalIndices);
    const ulkGeometry::cTriangleMeshBase::Triangles textureIndices = reordered(attributes.textureCoordinateIndices);
    sVertexAttributeArrays drawn = attributes;
    drawn.normalIndices = &normalIndices;
    drawn.textureCoordinateIndices = &textureIndices;
    set.buildDeindexed(context, mesh.vertices(), drawnTriangles, drawn);
    return order;
}

}  // namespace

cContextTriangleMesh::cContextTriangleMesh(const std::shared_ptr<cTriangleMeshNode>& node, SetFactory makeSet)
    : cContextMeshBase(node, std::move(makeSet)) {
    if (node && node->mesh()) {
        vertexRevision = node->mesh()->vertexRevision();
        triangleRevision = node->mesh()->triangleRevision();
    }
}

void cContextTriangleMesh::release(int contextKey) {
    if (mVertexArraySet) {
        const std::shared_ptr<cTriangleMeshNode> node = std::static_pointer_cast<cTriangleMeshNode>(mNode.lock());
        if (node && node->mesh() && node->updateMode == 1)
            restoreAttributes(*node->mesh(), *mVertexArraySet, mDrawingOrder);
    }
    mDrawingOrder = {};
    cContextMeshBase::release(contextKey);
}


void cContextTriangleMesh::update(cContext3D& context, const cRenderOption&) {
    const std::shared_ptr<cTriangleMeshNode> node = std::static_pointer_cast<cTriangleMeshNode>(mNode.lock());
    if (!node || !node->mesh()) return;
    ulkGeometry::cTriangleMesh& mesh = *node->mesh();

    // Tangents and colours go into every build: a rebuild after a topology
    // change must give the same layout as the first build.
    sVertexAttributeArrays attributes;
    attributes.normals = &mesh.normals();
    attributes.textureCoordinates = &mesh.textureCoordinates();
    attributes.tangents = &mesh.tangents();
    attributes.colors = &mesh.colors();
    attributes.normalIndices = &mesh.normalIndices();
    attributes.textureCoordinateIndices = &mesh.textureCoordinateIndices();

    if (!mVertexArraySet) {
        std::unique_ptr<cContextVertexArraySet> set = mMakeSet(isDynamic(*node) ? 2 : 0);
        // A static mesh is ordered once for the vertex cache; a dynamic one
        // is rebuilt too often for that to pay.
        std::vector<std::uint32_t> order;
        if (isDynamic(*node))
            set->buildDeindexed(context, mesh.vertices(), mesh.triangles(), attributes);
        else
            order = buildInVertexCacheOrder(context, *set, mesh, attributes, mUnits);
        mVertexArraySet = std::move(set);
        if (node->updateMode == 1) {
            // The device copy becomes the only one; its order maps it back.
            mDrawingOrder = std::move(order);
            mesh.normals() = ulkGeometry::cTriangleMeshBase::Normals();
            mesh.textureCoordinates() = ulkGeometry::cTriangleMeshBase::TextureCoordinates();
        }
        return;
    }
    if (!isDynamic(*node)) return;
    if (triangleRevision < mesh.triangleRevision()) {
        mUnits.clear();
        mVertexArraySet->buildDeindexed(context, mesh.vertices(), mesh.triangles(), attributes);
        triangleRevision = mesh.triangleRevision();
        vertexRevision = mesh.vertexRevision();
    } else if (vertexRevision < mesh.vertexRevision()) {
        sVertexAttributeArrays values;
        values.normals = &mesh.normals();
        values.textureCoordinates = &mesh.textureCoordinates();
        mVertexArraySet->updateAttributes(context, mesh.vertices(), values);
        vertexRevision = mesh.vertexRevision();
    }
}

void cContextTriangleMesh::draw(cContext3D& context, const cRenderOption& option) {
    const std::shared_ptr<cTriangleMeshNode> node = std::static_pointer_cast<cTriangleMeshNode>(mNode.lock());
    if (!node || !node->mesh() || !mVertexArraySet) return;
    const RenderMode mode = option.renderMode;
    if (mode != RenderMode::Points)
        mVertexArraySet->draw(context, cContextVertexArraySet::TriangleList, true, 3 * node->mesh()->triangleCount(), 0);
    if (mode == RenderMode::Points || mode == RenderMode::LinePoints)
        mVertexArraySet->draw(context, cContextVertexArraySet::PointList, false, mVertexArraySet->vertexCount(), 0);
}

unsigned cContextTriangleMesh::primitiveCount() const {
    const std::shared_ptr<cNode> node = mNode.lock();
    if (!node) return 0;
    const auto& mesh = static_cast<const cTriangleMeshNode&>(*node).mesh();
    return mesh ? mesh->triangleCount() : 0;
}

}  // namespace zemGraphics
