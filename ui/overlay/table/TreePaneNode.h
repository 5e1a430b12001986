#pragma once

#include "ui/overlay/table/IndexPath.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemUI {

// One node of the tree that a tree pane keeps in step with its data source:
// the item at indexPath, whether it shows its children, and how many of the
// children the source reported have not been made as nodes yet. Children are
// made lazily; every operation that needs the whole child list refuses while
// unrealizedChildCount is not 0.
//
// A parent owns its first child and each child owns the next one; parent and
// previous-sibling links are weak. Always held by a shared pointer (addChild
// takes the parent's own pointer). Main thread only.
class TreePaneNode : public std::enable_shared_from_this<TreePaneNode> {
public:
    // Makes the children of the node it is given; may be empty.
    using Realiser = std::function<void(TreePaneNode*)>;

    TreePaneNode(IndexPath path, std::int32_t unrealizedChildCount);
    TreePaneNode(const TreePaneNode&) = delete;
    TreePaneNode& operator=(const TreePaneNode&) = delete;
    // Releases a sibling chain of any length without recursing along it.
    virtual ~TreePaneNode();

    // Appends the child, or inserts it before insertBeforeChild, and counts
    // unrealizedChildCount down to 0. Throws cExceptionBase when the child
    // has a parent or insertBeforeChild is not this node's child, and
    // std::bad_weak_ptr when this node is not held by a shared pointer.
    void addChild(const std::shared_ptr<TreePaneNode>& child, const std::shared_ptr<TreePaneNode>& insertBeforeChild);
    // Ignores a node that is not a child; the last child leaving collapses
    // the node.
    void removeChild(const std::shared_ptr<TreePaneNode>& child);

    TreePaneNode* getParent() const;
    // Both throw cExceptionBase while children are unrealised.
    std::shared_ptr<TreePaneNode> getFirstChild() const;
    std::shared_ptr<TreePaneNode> getLastChild() const;
    const std::shared_ptr<TreePaneNode>& getNextSibling() const { return nextSibling; }
    std::shared_ptr<TreePaneNode> getPreviousSibling() const { return previousSibling.lock(); }

    // Expands a node that has children; throws cExceptionBase while children
    // are unrealised.
    void expand();
    // Whether every ancestor is expanded; a root always is.
    bool isVisible() const;
    // The rows the subtree occupies: the node, and its children's rows when
    // it is expanded.
    std::uint32_t visibleRowCount() const;

    // The rows after and before this one in display order (pre-order over
    // expanded nodes); empty past either end. A step first has the realiser
    // make this node's children while they are unrealised, and throws
    // cExceptionBase without one.
    std::shared_ptr<TreePaneNode> nextVisible(const Realiser& realiser);
    std::shared_ptr<TreePaneNode> previousVisible(const Realiser& realiser);
    // That many rows on (back for a negative count); empty when the walk
    // leaves the tree, the node itself for 0.
    static std::shared_ptr<TreePaneNode> advance(const std::shared_ptr<TreePaneNode>& node, std::int64_t steps,
                                                 const Realiser& realiser);

    std::int32_t unrealizedChildCount;
    // Only ever true for a node with a child; the pane collapses it directly.
    bool expanded = false;
    IndexPath indexPath;

private:
    void realiseForStep(const Realiser& realiser);

    std::weak_ptr<TreePaneNode> parent;
    std::shared_ptr<TreePaneNode> firstChild;
    std::weak_ptr<TreePaneNode> previousSibling;
    std::shared_ptr<TreePaneNode> nextSibling;
    // The end of the child list, so that realising n children by appending
    // them costs n steps rather than n squared. Owned through the chain.
    TreePaneNode* lastChild = nullptr;
};

}  // namespace zemUI
