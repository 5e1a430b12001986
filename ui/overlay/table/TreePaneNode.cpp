/*
 * Builds a tree out of sibling lists and walks it as the rows a pane would show. addChild and
 * removeChild relink the parent, first, last and neighbour pointers together, and the walking
 * methods rely on those links agreeing. A node starts with a count of children still to be made;
 * addChild lowers it, and until it reaches 0 the child getters and expand throw. nextVisible and
 * previousVisible call a realiser to fill such a node, and advance repeats them one row at a time.
 */
#include "ui/overlay/table/TreePaneNode.h"

#include "core/cExceptionBase.h"

#include <utility>


namespace zemUI {

namespace {

// Does not return, so callers go straight on to code that needs the complete child list.
void throwUnrealizedChildren() { throw zemCore::cExceptionBase("Node has unrealized children."); }

}  // namespace

TreePaneNode::TreePaneNode(IndexPath path, std::int32_t unrealizedChildCount)
    : unrealizedChildCount(unrealizedChildCount), indexPath(std::move(path)) {}

TreePaneNode::~TreePaneNode() {
    // Each node owns the next, so letting nextSibling go would destroy the
    // chain one nested destructor per sibling. Taking each node's link
    // before letting the node go leaves every node to die alone; the first
    // child does the same for the child list when it dies. A node that
    // someone else still holds keeps the rest of its chain.
    std::shared_ptr<TreePaneNode> next = std::move(nextSibling);
    while (next && next.use_count() == 1) {
        std::shared_ptr<TreePaneNode> after = std::move(next->nextSibling);
        next = std::move(after);
    }
}

void TreePaneNode::addChild(const std::shared_ptr<TreePaneNode>& child,
                            const std::shared_ptr<TreePaneNode>& insertBeforeChild) {
    // Thrown as the system's exception rather than a bare string: the
    // handlers that must catch everything catch cExceptionBase.
    if (!child->parent.expired()) throw zemCore::cExceptionBase("Node added already has a parent.");
    if (insertBeforeChild && insertBeforeChild->parent.lock().get() != this)
        throw zemCore::cExceptionBase("insertBeforeChild must be a child of the containing node.");
    // Comes after both checks and before the list is touched, so a throw up to here leaves the
    // existing links unchanged.
    child->parent = shared_from_this();

    if (insertBeforeChild) {
        if (insertBeforeChild == firstChild) {
            // The old first child must be handed to the new one before firstChild is overwritten,
            // or the list would lose its owner.
            child->nextSibling = firstChild;
            firstChild->previousSibling = child;
            firstChild = child;
        } else {
            // A child other than the first has a predecessor that owns it, so this lock yields a
            // node. Inserting X before B in the list A, B gives A, X, B; lastChild still points at
            // B.
            const std::shared_ptr<TreePaneNode> before = insertBeforeChild->previousSibling.lock();
            before->nextSibling = child;
            child->previousSibling = before;
            insertBeforeChild->previousSibling = child;
            child->nextSibling = insertBeforeChild;
        }
    } else if (!firstChild) {
        firstChild = child;
        lastChild = child.get();
    } else {
        lastChild->nextSibling = child;
        child->previousSibling = lastChild->weak_from_this();
        lastChild = child.get();
    }

    // A node made with a count of 2 reaches 0 on the second child; a third leaves it at 0 instead
    // of going negative.
    if (unrealizedChildCount > 0) --unrealizedChildCount;
}

void TreePaneNode::removeChild(const std::shared_ptr<TreePaneNode>& child) {
    if (!child || child->parent.lock().get() != this) return;
    const std::shared_ptr<TreePaneNode> before = child->previousSibling.lock();
    if (child == firstChild) {
        firstChild = child->nextSibling;
        if (!firstChild) expanded = false;
    }
    if (before) before->nextSibling = child->nextSibling;
    // Removing the tail moves lastChild back one node, or to null when the list is now empty.
    if (child->nextSibling)
        child->nextSibling->previousSibling = before;
    else
        lastChild = before.get();
    // The links are cleared last because the steps above read them. An empty parent lets addChild
    // take the node again.
    child->previousSibling.reset();
    child->nextSibling.reset();
    child->parent.reset();
}

// The raw pointer does not keep the parent alive; it is null for a root.
TreePaneNode* TreePaneNode::getParent() const { return parent.lock().get(); }

std::shared_ptr<TreePaneNode> TreePaneNode::getFirstChild() const {
    if (unrealizedChildCount != 0) throwUnrealizedChildren();
    return firstChild;
}

std::shared_ptr<TreePaneNode> TreePaneNode::getLastChild() const {
    if (unrealizedChildCount != 0) throwUnrealizedChildren();
    return lastChild ? lastChild->shared_from_this() : nullptr;
}

void TreePaneNode::expand() {
    if (unrealizedChildCount != 0) throwUnrealizedChildren();
    if (firstChild) expanded = true;
}

bool TreePaneNode::isVisible() const {
    for (auto ancestor = parent.lock(); ancestor; ancestor = ancestor->parent.lock())
        if (!ancestor->expanded) return false;
    return true;
}

// A collapsed node counts as 1 even with unrealised children. An expanded root with a collapsed
// child and an expanded child of two leaves gives 1 + 1 + 3 = 5.
std::uint32_t TreePaneNode::visibleRowCount() const {
    if (!expanded) return 1;
    if (unrealizedChildCount != 0) throwUnrealizedChildren();
    std::uint32_t rows = 1;
    for (TreePaneNode* child = firstChild.get(); child; child = child->nextSibling.get())
        rows += child->visibleRowCount();
    return rows;
}

void TreePaneNode::realiseForStep(const Realiser& realiser) {
    if (unrealizedChildCount == 0) return;
    if (!realiser) throwUnrealizedChildren();
    realiser(this);
}

std::shared_ptr<TreePaneNode> TreePaneNode::nextVisible(const Realiser& realiser) {
    realiseForStep(realiser);
    if (expanded && firstChild) return firstChild;
    if (nextSibling) return nextSibling;
    // With no child to enter and no sibling, the next row follows the nearest ancestor that has
    // one. If A holds only A1 and B follows A, the step from A1 climbs to A and returns B.
    for (auto ancestor = parent.lock(); ancestor; ancestor = ancestor->parent.lock())
        if (ancestor->nextSibling) return ancestor->nextSibling;
    return {};
}

std::shared_ptr<TreePaneNode> TreePaneNode::previousVisible(const Realiser& realiser) {
    std::shared_ptr<TreePaneNode> previous = previousSibling.lock();
    // A first child steps up to its parent without calling the realiser. Otherwise the row above
    // is the end of the previous sibling's expanded subtree, reached through its last children.
    if (!previous) return parent.lock();
    realiseForStep(realiser);
    while (previous->expanded && previous->lastChild) previous = previous->lastChild->shared_from_this();
    return previous;
}

std::shared_ptr<TreePaneNode> TreePaneNode::advance(const std::shared_ptr<TreePaneNode>& node, std::int64_t steps,
                                                    const Realiser& realiser) {
    std::shared_ptr<TreePaneNode> reached = node;
    // At most one of the two loops runs, by the sign of steps; both stop once the walk yields an
    // empty pointer.
    for (; steps > 0 && reached; --steps) reached = reached->nextVisible(realiser);
    for (; steps < 0 && reached; ++steps) reached = reached->previousVisible(realiser);
    return reached;
}

}  // namespace zemUI
