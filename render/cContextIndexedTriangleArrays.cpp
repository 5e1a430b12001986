/*
 * Builds the vertex array set of an indexed triangle set on the first update and looks after it
 * from then on. The node supplies the index arrays, while the caller passes the coordinates and
 * attributes in force. If the node is gone, update does nothing.
 */
#include "render/cContextIndexedTriangleArrays.h"

#include "scene/nodes/cIndexedTriangleSet.h"

namespace zemGraphics {

cContextIndexedTriangleArrays::cContextIndexedTriangleArrays(const std::shared_ptr<cIndexedTriangleSet>& node,
                                                             SetFactory makeSet)
    : mNode(node), mMakeSet(std::move(makeSet)) {}

cContextIndexedTriangleArrays::~cContextIndexedTriangleArrays() {
    if (mVertexArraySet) mVertexArraySet->release(-1);
}

void cContextIndexedTriangleArrays::release(int contextKey) {
    if (mVertexArraySet) mVertexArraySet->release(contextKey);
}

void cContextIndexedTriangleArrays::update(cContext3D& context,
                                           const zemCore::cArray<zemMath::Vector3<float>>& coordinates,
                                           const sVertexAttributeArrays& attributes) {
    const std::shared_ptr<cIndexedTriangleSet> node = mNode.lock();
    if (!node) return;
    if (mVertexArraySet) {
        // In other update modes the vertices from the first build stay in use, and later changes
        // to the arrays do not reach the set.
        if (node->updateMode == 1 || node->updateMode == 2)
            mVertexArraySet->updateAttributes(context, coordinates, attributes);
        return;
    }
    // A copy, because the caller's attributes are const and the node's own index arrays have to
    // replace theirs.
    sVertexAttributeArrays indexed = attributes;
    indexed.normalIndices = &node->normalIndex;
    indexed.textureCoordinateIndices = &node->textureCoordIndex;
    indexed.colorIndices = nullptr;
    // Kept only once the build succeeded: a failing build leaves no set, so
    // the next frame tries again.
    std::unique_ptr<cContextVertexArraySet> set = mMakeSet(0);
    set->buildDeindexed(context, coordinates, node->coordIndex, indexed);
    mVertexArraySet = std::move(set);
}

}  // namespace zemGraphics
