#include "render/cContextMeshBase.h"

namespace zemGraphics {

cContextMeshBase::~cContextMeshBase() {
    if (mVertexArraySet) mVertexArraySet->release(-1);
}

void cContextMeshBase::release(int contextKey) {
    if (!mVertexArraySet) return;
    mVertexArraySet->release(contextKey);
    mVertexArraySet.reset();
}

}  // namespace zemGraphics
