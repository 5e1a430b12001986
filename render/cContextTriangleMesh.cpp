#include "render/cContextTriangleMesh.h"

#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cTriangleMeshNode.h"

#include <cstring>

namespace zemGraphics {

namespace {

bool isDynamic(const cTriangleMeshNode& node) { return node.updateMode != 0 && node.updateMode != 1; }

// One entry per device vertex, indexed per corner through the device's index
// list: de-indexing these again gives the same vertex for every corner. The
// triangles must be the ones the set was built from; when the device's copy
// does not fit them (or could not be read) the mesh is left as it is.
void restoreAttributes(ulkGeometry::cTriangleMesh& mesh, cContextVertexArraySet& set) {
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
    if (liveCorners != contents.indices.size()) return;
    for (const unsigned index : contents.indices)
        if (index >= vertexCount) return;

    ulkGeometry::cTriangleMeshBase::Triangles corners;
    corners.reserve(triangles.count());
    std::size_t next = 0;
    for (std::uint64_t t = 0; t < triangles.count(); ++t) {
        if (triangles.at(t).isDeleted()) {
            corners.append(triangles.at(t));
            continue;
        }
        corners.append({contents.indices[next], contents.indices[next + 1], contents.indices[next + 2]});
        next += 3;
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
        if (node && node->mesh() && node->updateMode == 1) restoreAttributes(*node->mesh(), *mVertexArraySet);
    }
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
        set->buildDeindexed(context, mesh.vertices(), mesh.triangles(), attributes);
        mVertexArraySet = std::move(set);
        if (node->updateMode == 1) {
            // The device copy becomes the only one.
            mesh.normals() = ulkGeometry::cTriangleMeshBase::Normals();
            mesh.textureCoordinates() = ulkGeometry::cTriangleMeshBase::TextureCoordinates();
        }
        return;
    }
    if (!isDynamic(*node)) return;
    if (triangleRevision < mesh.triangleRevision()) {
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
