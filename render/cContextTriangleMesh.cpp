#include "render/cContextTriangleMesh.h"

#include "geometry/cTriangleMesh.h"
#include "scene/nodes/cRenderOption.h"
#include "scene/nodes/cTriangleMeshNode.h"

namespace zemGraphics {

namespace {

bool isDynamic(const cTriangleMeshNode& node) { return node.updateMode != 0 && node.updateMode != 1; }

}  // namespace

cContextTriangleMesh::cContextTriangleMesh(const std::shared_ptr<cTriangleMeshNode>& node, SetFactory makeSet)
    : cContextMeshBase(node, std::move(makeSet)) {
    if (node && node->mesh()) {
        vertexRevision = node->mesh()->vertexRevision();
        triangleRevision = node->mesh()->triangleRevision();
    }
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
