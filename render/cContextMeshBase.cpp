/*
 * Creates the mesh context object that fits a node's type and draws its index ranges. make stores
 * the new object in the node's slot, so later calls return the same one. drawUnits and release
 * then work on the vertex array set and the units, which the derived classes share through this
 * base.
 */
#include "render/cContextMeshBase.h"

#include "core/cExceptionBase.h"
#include "core/text/cString.h"
#include "render/cContextCylindricalSpline.h"
#include "render/cContextTriangleMesh.h"
#include "render/cContextVertexSpline.h"
#include "scene/nodes/cCylindricalSplineNode.h"
#include "scene/nodes/cTriangleMeshNode.h"
#include "scene/nodes/cVertexSpline.h"

#include <cstdio>

namespace zemGraphics {

namespace {

[[noreturn]] void throwMakeFailed(NodeType type) {
    // The text takes at most 57 characters with the longest 32-bit number and the terminator, so
    // 64 hold it.
    char message[64];
    std::snprintf(message, sizeof message, "cContextMeshBase::make failed for node type %d.", static_cast<int>(type));
    throw zemCore::cExceptionBase(zemCore::cString(message));
}

}  // namespace

cContextMeshBase::~cContextMeshBase() {
    if (mVertexArraySet) mVertexArraySet->release(-1);
}

std::shared_ptr<cContextMeshBase> cContextMeshBase::make(const std::shared_ptr<cNode>& node,
                                                         const SetFactory& makeSet) {
    if (const std::shared_ptr<cNodeContextObject>& existing = node->contextObject()) {
        // The node's slot is shared with other kinds of context object; using
        // one of those as a mesh would call into the wrong class.
        std::shared_ptr<cContextMeshBase> mesh = std::dynamic_pointer_cast<cContextMeshBase>(existing);
        if (!mesh) throwMakeFailed(node->nodeType());
        return mesh;
    }
    std::shared_ptr<cContextMeshBase> mesh;
    switch (node->nodeType()) {
    case NodeType::TriangleMesh:
        // A node that reports this type but is of another class leaves mesh null and ends in the
        // exception below, as an unlisted type does.
        if (auto meshNode = std::dynamic_pointer_cast<cTriangleMeshNode>(node))
            mesh = std::make_shared<cContextTriangleMesh>(meshNode, makeSet);
        break;
    case NodeType::CylindricalSpline:
        if (auto splineNode = std::dynamic_pointer_cast<cCylindricalSplineNode>(node))
            mesh = std::make_shared<cContextCylindricalSpline>(splineNode, makeSet);
        break;
    case NodeType::VertexSpline:
        if (auto splineNode = std::dynamic_pointer_cast<cVertexSpline>(node))
            mesh = std::make_shared<cContextVertexSpline>(splineNode, makeSet);
        break;
    default:
        break;
    }
    if (!mesh) throwMakeFailed(node->nodeType());
    node->setContextObject(mesh);
    return mesh;
}

// Joins neighbouring units that are not skipped into one draw call, which requires units to follow
// each other without gaps in the index buffer. Units starting at 0, 30 and 90 with 30, 60 and 90
// indices, the second skipped, give two draws: 30 from 0 and 90 from 90. With none skipped it is
// one draw of 180. Units beyond the end of the skipped list are drawn.
void cContextMeshBase::drawUnits(cContext3D& context, const std::vector<std::uint8_t>& skipped) {
    if (!mVertexArraySet) return;
    std::size_t unit = 0;
    while (unit < mUnits.size()) {
        if (unit < skipped.size() && skipped[unit]) {
            ++unit;
            continue;
        }
        const unsigned first = mUnits[unit].firstIndex;
        unsigned count = 0;
        for (; unit < mUnits.size() && !(unit < skipped.size() && skipped[unit]); ++unit)
            count += mUnits[unit].indexCount;
        mVertexArraySet->draw(context, cContextVertexArraySet::TriangleList, true, count, first);
    }
}

// Drops the set itself as well as its buffers, whichever context key is given, so drawUnits draws
// nothing until an update has built a new one.
void cContextMeshBase::release(int contextKey) {
    mUnits.clear();
    if (!mVertexArraySet) return;
    mVertexArraySet->release(contextKey);
    mVertexArraySet.reset();
}

}  // namespace zemGraphics
