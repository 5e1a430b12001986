/*
 * Builds the context for each level of a pick: forRoot starts it, and forChild derives the next
 * level from the parent's.
 */
#include "render/sHitContext.h"

#include "scene/nodes/cNode.h"

namespace zemGraphics {

sHitContext sHitContext::forRoot(const cNode& root, const zemMath::Vector3<float>& origin,
                                 const zemMath::Vector3<float>& direction, int flags) {
    sHitContext context;
    context.flags = flags;
    context.hitObjectId = root.hitObjectId;
    // Group and element fall back to 0, but the object id above stays -1 when the root has none.
    context.hitGroupId = root.hitGroupId == -1 ? 0 : root.hitGroupId;
    context.hitElementId = root.hitElementId == -1 ? 0 : root.hitElementId;
    context.origin = origin;
    context.direction = direction;
    return context;
}

sHitContext sHitContext::forChild(const sHitContext& parent, const cNode& child) {
    // Carries flags and ray down unchanged. With parent group 2, a child of group -1 and element 7
    // gives group 2, element 7.
    sHitContext context = parent;
    if (child.hitObjectId != -1) context.hitObjectId = child.hitObjectId;
    if (child.hitGroupId != -1) context.hitGroupId = child.hitGroupId;
    if (child.hitElementId != -1) context.hitElementId = child.hitElementId;
    return context;
}

}  // namespace zemGraphics
