/*
 * Ties a shared triangle mesh to the textures it is drawn with and reports on both. Construction
 * settles the textures: the ones given are used, and a missing one is made around the mesh's own
 * image. After that describe, properties and attachedNodes read the mesh and textures afresh on
 * each call, so their output follows later changes. The mesh pointer may be null when both
 * textures were supplied, so the reporting methods test it before reading counts.
 */
#include "scene/nodes/cTriangleMeshNode.h"

#include "scene/nodes/cFaceRenderOption.h"
#include "scene/nodes/cMaterial.h"
#include "scene/nodes/cTexture.h"
#include "scene/nodes/cTransform.h"

#include "geometry/cTriangleMesh.h"

#include <cassert>
#include <string>

namespace zemGraphics {

using zemCore::cString;

// Passes no textures, so the other constructor makes both from the mesh, which therefore must not
// be null here.
cTriangleMeshNode::cTriangleMeshNode(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh, const cString& name)
    : cTriangleMeshNode(std::move(mesh), nullptr, nullptr, name) {}

cTriangleMeshNode::cTriangleMeshNode(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh,
                                     std::shared_ptr<cTexture> texture, std::shared_ptr<cTexture> normalTexture,
                                     const cString& name)
    : cMeshNodeBase(NodeType::TriangleMesh, name), mMesh(std::move(mesh)) {
    // Checked only in builds that keep assertions; with NDEBUG the caller alone must keep this
    // rule, because the next two lines read the mesh for a missing texture.
    assert((mMesh || (texture && normalTexture)) && "a missing texture is made from the mesh's image");
    // Reads mMesh, not the parameter: the initializer list has moved the parameter away, and it is
    // null by now.
    if (!texture) texture = std::make_shared<cTexture>(mMesh->textureImage(), cString("Color"));
    if (!normalTexture) normalTexture = std::make_shared<cTexture>(mMesh->normalMapImage(), cString("Normal"));
    setTexture(std::move(texture));
    setNormalTexture(std::move(normalTexture));
}

cTriangleMeshNode::~cTriangleMeshNode() {
    // Gives up this node's share before the base part is destroyed; a mesh that others still hold
    // lives on.
    mMesh.reset();
}

std::shared_ptr<cTriangleMeshNode> cTriangleMeshNode::create(std::shared_ptr<ulkGeometry::cTriangleMesh> mesh,
                                                             const cString& name) {
    return std::make_shared<cTriangleMeshNode>(std::move(mesh), name);
}

// Builds the text from the top down. Unlike the texture and transform texts nested in it, the
// result ends with a line end.
cString cTriangleMeshNode::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    cString text = cNode::describe(indent, lineEnd);
    if (mMesh) {
        const int triangles = static_cast<int>(mMesh->triangles().count());
        text += cString::format("%s  mesh:  %s%s", indent, mMesh->name.utf8(), end);
        text += cString::format("%s\t  triangles:  %d%s", indent, triangles, end);
        text += cString::format("%s\t  vertices:  %d%s", indent, static_cast<int>(mMesh->vertexCount()), end);
        if (triangles != 0) text += cString::format("%s\t  vertexIndices:  %d%s", indent, triangles, end);
        text += cString::format("%s\t  normals:  %d%s", indent, static_cast<int>(mMesh->normalCount()), end);
        text += cString::format("%s\t  texCoords:  %d%s", indent, static_cast<int>(mMesh->textureCoordinateCount()),
                                end);
        text += cString::format("%s\t  colors:  %d%s", indent, static_cast<int>(mMesh->colorCount()), end);
    } else {
        text += cString::format("%s  mesh: EMPTY  %s", indent, end);
    }

    // The string needs a name of its own, because childIndent points into it until the end of the
    // method. With an empty indent, the texture's first line starts with a tab, then its own two
    // spaces and "filename:".
    const std::string childIndentText = std::string(indent) + "\t";
    const char* childIndent = childIndentText.c_str();
    // A disabled transform is cut to a single line, and its values are not shown.
    if (ownTransform()->isEnabled()) {
        text += cString::format("%s  transform:%s", indent, end);
        // The nested text stops without a line end, so one is added here, or the material heading
        // would run on in the same line.
        text += ownTransform()->describe(childIndent, lineEnd) + lineEnd;
    } else {
        text += cString::format("%s  transform: disabled", indent) + lineEnd;
    }
    text += cString::format("%s  material (%s):%s", indent, ownMaterial()->name().utf8(), end);
    text += ownMaterial()->describe(childIndent, lineEnd) + lineEnd;
    text += cString::format("%s  faceRenderOption:%s", indent, end);
    text += ownFaceRenderOption()->describe(childIndent, lineEnd) + lineEnd;
    if (const auto colorTexture = texture()) {
        text += cString::format("%s  colorTexture:%s", indent, end);
        text += colorTexture->describe(childIndent, lineEnd) + lineEnd;
    }
    // The constructor makes a normal texture even for a mesh without a normal map, and this image
    // test keeps such an empty one out of the text. The colour texture has no such test and then
    // shows "NO IMAGE".
    const auto normalMap = normalTexture();
    if (normalMap && normalMap->image()) {
        text += cString::format("%s  normalTexture:%s", indent, end);
        text += normalMap->describe(childIndent, lineEnd) + lineEnd;
    }
    return text;
}

NodeProperties cTriangleMeshNode::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    // Returns early, since the pairs below read through the mesh pointer.
    if (!mMesh) {
        pairs.emplace_back(cString("mesh"), cString("EMPTY"));
        return pairs;
    }
    pairs.emplace_back(cString("mesh"), mMesh->name);
    if (detailed) {
        pairs.emplace_back(cString("triangles"), cString(mMesh->triangles().count()));
        pairs.emplace_back(cString("vertices"), cString(mMesh->vertexCount()));
        pairs.emplace_back(cString("normals"), cString(mMesh->normalCount()));
        pairs.emplace_back(cString("texCoords"), cString(mMesh->textureCoordinateCount()));
        pairs.emplace_back(cString("colors"), cString(mMesh->colorCount()));
    }
    return pairs;
}

// Gives nought to two nodes. A normal texture without an image is still listed here, although
// describe leaves it out, so a caller that needs pixels has to check image() itself.
std::vector<std::shared_ptr<cNode>> cTriangleMeshNode::attachedNodes() const {
    std::vector<std::shared_ptr<cNode>> nodes;
    if (auto colorTexture = texture()) nodes.push_back(std::move(colorTexture));
    if (auto normalMap = normalTexture()) nodes.push_back(std::move(normalMap));
    return nodes;
}

}  // namespace zemGraphics
