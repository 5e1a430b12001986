/*
 * Builds small trees of shared nodes by hand and checks display-order walks, row counts, child
 * insertion and removal, and destruction. A node made with a count starts with that many
 * unrealised children, and each addChild takes one off down to zero. While some are left, reading
 * the children, expanding, or walking over the node without a realiser throws. The fixture's named
 * tree serves the walk and count tests, while the others build what they need with makeTreeNode
 * and addTreeChild. Failures are compared by their exact message.
 */
#include "ui/overlay/table/TreePaneNode.h"

#include "core/cExceptionBase.h"

#include "host/testing/threadWithStack.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using zemUI::IndexPath;
using zemUI::TreePaneNode;
using NodePointer = std::shared_ptr<TreePaneNode>;

// The node has to live in a shared_ptr, since addChild throws std::bad_weak_ptr on a parent that
// no shared_ptr owns.
NodePointer makeTreeNode(const IndexPath& path, std::int32_t count = 0) {
    return std::make_shared<TreePaneNode>(path, count);
}

// Appends a new child; the walks do not read the paths.
NodePointer addTreeChild(const NodePointer& parent, std::int32_t count = 0) {
    // The last index is 0 for each child, so siblings made here share one path and the tests tell
    // them apart by pointer.
    auto child = makeTreeNode(IndexPath(parent->indexPath, 0), count);
    parent->addChild(child, nullptr);
    return child;
}

// Follows the forward links. The children must all be realised, as getFirstChild throws otherwise.
std::vector<NodePointer> childrenOf(const NodePointer& node) {
    std::vector<NodePointer> children;
    for (auto child = node->getFirstChild(); child; child = child->getNextSibling()) children.push_back(child);
    return children;
}

// Follows the backward links, so that checking it beside childrenOf shows that both directions of
// the chain agree after an insertion or removal.
std::vector<NodePointer> childrenBackwards(const NodePointer& node) {
    std::vector<NodePointer> children;
    for (auto child = node->getLastChild(); child; child = child->getPreviousSibling()) children.push_back(child);
    return children;
}

// An exception of another type is not caught here. It leaves the helper, and the test framework
// reports it as a failure.
void expectNodeFailure(const std::function<void()>& call, const char* message) {
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const zemCore::cExceptionBase& failure) {
        EXPECT_STREQ(failure.message.utf8(), message);
    }
}

// R (expanded): A (expanded): A0, A1 (expanded): A1a; B (collapsed): B0; C.
// Rows in display order: R A A0 A1 A1a B C.
class TreePaneNodeWalkTest : public testing::Test {
protected:
    TreePaneNodeWalkTest() {
        nodes["R"] = makeTreeNode(IndexPath::rootPath);
        nodes["A"] = addTreeChild(nodes["R"]);
        nodes["B"] = addTreeChild(nodes["R"]);
        nodes["C"] = addTreeChild(nodes["R"]);
        nodes["A0"] = addTreeChild(nodes["A"]);
        nodes["A1"] = addTreeChild(nodes["A"]);
        nodes["A1a"] = addTreeChild(nodes["A1"]);
        nodes["B0"] = addTreeChild(nodes["B"]);
        // Expanding comes after the children are added, because expand leaves a childless node
        // collapsed. B stays collapsed although it has B0, which gives the walks a subtree to pass
        // over.
        for (const char* name : {"R", "A", "A1"}) nodes[name]->expand();
    }

    // Gives "none" for a null node and "?" for one outside the fixture, so a failed walk prints a
    // readable name.
    std::string nameOf(const NodePointer& node) const {
        for (const auto& [name, candidate] : nodes)
            if (candidate == node) return name;
        return node ? "?" : "none";
    }

    std::map<std::string, NodePointer> nodes;
};

TEST_F(TreePaneNodeWalkTest, AdvancesInDisplayOrder) {
    struct sWalkCase {
        const char* start;
        std::int64_t steps;
        const char* expected;
    };
    // From R, six steps pass A, A0, A1, A1a and B and end on C; a seventh runs off the end and
    // gives null, as does one step back from R. B0 is hidden under collapsed B, yet a walk may
    // start there: forward it leaves to C, backward it reaches B.
    const sWalkCase cases[] = {
        {"R", 0, "R"},       {"A1a", 0, "A1a"},   {"R", 1, "A"},     {"A", 1, "A0"},
        {"A1a", 1, "B"},     {"B", 1, "C"},       {"C", 1, "none"},  {"R", 6, "C"},
        {"R", 7, "none"},    {"A", 100, "none"},  {"B", -1, "A1a"},  {"C", -1, "B"},
        {"A0", -1, "A"},     {"A1", -1, "A0"},    {"R", -1, "none"}, {"C", -6, "R"},
        {"A1a", -3, "A"},    {"C", -7, "none"},   {"B0", 1, "C"},    {"B0", -1, "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " by " + std::to_string(c.steps));
        EXPECT_EQ(nameOf(TreePaneNode::advance(nodes[c.start], c.steps, nullptr)), c.expected);
    }
}

TEST_F(TreePaneNodeWalkTest, CountsAndShowsOnlyExpandedSubtrees) {
    EXPECT_EQ(nodes["R"]->visibleRowCount(), 7u);
    EXPECT_EQ(nodes["A"]->visibleRowCount(), 4u);
    EXPECT_EQ(nodes["B"]->visibleRowCount(), 1u);
    EXPECT_TRUE(nodes["R"]->isVisible());
    EXPECT_TRUE(nodes["A1a"]->isVisible());
    EXPECT_FALSE(nodes["B0"]->isVisible());
    // The flag of A1 stays set, yet A1a is hidden because one collapsed ancestor is enough. The
    // count falls from 7 to 4: R, A, B and C.
    nodes["A"]->expanded = false;
    EXPECT_EQ(nodes["R"]->visibleRowCount(), 4u);
    EXPECT_FALSE(nodes["A1a"]->isVisible());
    EXPECT_EQ(nameOf(nodes["B"]->previousVisible(nullptr)), "A");
}

TEST(TreePaneNodeTest, RealisesChildrenOnTheWayAndRefusesWithoutARealiser) {
    auto root = makeTreeNode(IndexPath::rootPath, 2);
    addTreeChild(root, 2);
    auto last = addTreeChild(root, 1);
    root->expand();
    auto first = root->getFirstChild();

    EXPECT_EQ(root->nextVisible(nullptr), first);
    // The first child is collapsed, but stepping on from it still needs its children realised.
    // Stepping back from the last child lands on that same node and fails the same way.
    expectNodeFailure([&] { (void)first->nextVisible(nullptr); }, "Node has unrealized children.");
    expectNodeFailure([&] { (void)last->previousVisible(nullptr); }, "Node has unrealized children.");

    std::vector<TreePaneNode*> realised;
    const TreePaneNode::Realiser realiser = [&](TreePaneNode* node) {
        realised.push_back(node);
        // The realiser is handed a raw pointer, and addTreeChild wants the shared one. The loop
        // below ends because each added child lowers the count by one.
        const auto self = node->shared_from_this();
        while (node->unrealizedChildCount > 0) addTreeChild(self);
    };
    // The collapsed node's children are made though the walk passes them by.
    EXPECT_EQ(TreePaneNode::advance(root, 2, realiser), last);
    // The two steps go from the root over the first child to the last. The walk stops there, so
    // the last child's own unrealised child is not asked for.
    EXPECT_EQ(realised, std::vector<TreePaneNode*>{first.get()});
    EXPECT_EQ(childrenOf(first).size(), 2u);
    EXPECT_EQ(root->visibleRowCount(), 3u);
}

TEST(TreePaneNodeTest, RefusesWhatNeedsUnrealisedChildren) {
    auto node = makeTreeNode(IndexPath(1), 1);
    expectNodeFailure([&] { (void)node->getFirstChild(); }, "Node has unrealized children.");
    expectNodeFailure([&] { (void)node->getLastChild(); }, "Node has unrealized children.");
    expectNodeFailure([&] { node->expand(); }, "Node has unrealized children.");
    EXPECT_FALSE(node->expanded);
    // A collapsed node counts as one row without looking at its children, so nothing is thrown
    // here. Once it is expanded, the count needs them.
    EXPECT_EQ(node->visibleRowCount(), 1u);

    addTreeChild(node);
    node->expand();
    node->unrealizedChildCount = 1;
    expectNodeFailure([&] { (void)node->visibleRowCount(); }, "Node has unrealized children.");

    auto childless = makeTreeNode(IndexPath(2));
    childless->expand();
    EXPECT_FALSE(childless->expanded);
}

TEST(TreePaneNodeTest, CountsRealisedChildrenDownToZero) {
    auto node = makeTreeNode(IndexPath(0), 3);
    // Three children are announced and four are added: the count goes 2, 1, 0 and then stays at 0
    // instead of turning negative.
    for (std::int32_t expected : {2, 1, 0, 0}) {
        node->addChild(makeTreeNode(IndexPath(node->indexPath, 0)), nullptr);
        EXPECT_EQ(node->unrealizedChildCount, expected);
    }
}

TEST(TreePaneNodeTest, InsertsBeforeAChildAndKeepsBothLinks) {
    auto parent = makeTreeNode(IndexPath(0));
    auto b = makeTreeNode(IndexPath(1));
    auto d = makeTreeNode(IndexPath(3));
    auto a = makeTreeNode(IndexPath(0));
    auto c = makeTreeNode(IndexPath(2));
    parent->addChild(b, nullptr);
    parent->addChild(d, nullptr);
    // Inserting before b makes a new head, and inserting c before d goes into the middle. The
    // removals further down then take the tail and the head, so both ends of the chain are
    // relinked.
    parent->addChild(a, b);
    parent->addChild(c, d);
    EXPECT_EQ(childrenOf(parent), (std::vector<NodePointer>{a, b, c, d}));
    EXPECT_EQ(childrenBackwards(parent), (std::vector<NodePointer>{d, c, b, a}));
    EXPECT_EQ(c->getParent(), parent.get());

    parent->removeChild(d);
    parent->removeChild(a);
    EXPECT_EQ(childrenOf(parent), (std::vector<NodePointer>{b, c}));
    EXPECT_EQ(childrenBackwards(parent), (std::vector<NodePointer>{c, b}));
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(a->getNextSibling(), nullptr);
    // Removal cleared the parent and the sibling link, which is what lets the same node be added
    // again.
    parent->addChild(a, nullptr);
    EXPECT_EQ(childrenOf(parent), (std::vector<NodePointer>{b, c, a}));
}

TEST(TreePaneNodeTest, RefusesChildrenOfOthersAndKeepsTheList) {
    auto parent = makeTreeNode(IndexPath(0));
    auto other = makeTreeNode(IndexPath(1));
    auto mine = addTreeChild(parent);
    auto theirs = addTreeChild(other);

    expectNodeFailure([&] { parent->addChild(theirs, nullptr); }, "Node added already has a parent.");
    // The child named as the insertion point belongs to the other parent, so the call is refused
    // and both lists stay as they were.
    expectNodeFailure([&] { parent->addChild(makeTreeNode(IndexPath(5)), theirs); },
                      "insertBeforeChild must be a child of the containing node.");
    EXPECT_EQ(childrenOf(parent), std::vector<NodePointer>{mine});
    EXPECT_EQ(childrenOf(other), std::vector<NodePointer>{theirs});

    // Removing a child of another parent does nothing and throws nothing.
    parent->removeChild(theirs);
    EXPECT_EQ(theirs->getParent(), other.get());

    TreePaneNode unowned(IndexPath(9), 0);
    EXPECT_THROW(unowned.addChild(makeTreeNode(IndexPath(IndexPath(9), 0)), nullptr), std::bad_weak_ptr);
}

TEST(TreePaneNodeTest, RemovingTheOnlyChildCollapses) {
    auto parent = makeTreeNode(IndexPath(0));
    auto first = addTreeChild(parent);
    auto second = addTreeChild(parent);
    parent->expand();
    // One child is left, so the parent stays expanded. Taking the last one collapses it, and its
    // row count is 1 again.
    parent->removeChild(first);
    EXPECT_TRUE(parent->expanded);
    parent->removeChild(second);
    EXPECT_FALSE(parent->expanded);
    EXPECT_EQ(parent->getFirstChild(), nullptr);
    EXPECT_EQ(parent->getLastChild(), nullptr);
    EXPECT_EQ(parent->visibleRowCount(), 1u);
}

TEST(TreePaneNodeTest, ASiblingHeldElsewhereKeepsTheRestOfItsChain) {
    auto root = makeTreeNode(IndexPath::rootPath);
    addTreeChild(root);
    auto held = addTreeChild(root);
    // Weak pointers watch the nodes without keeping them alive. After the root is gone, the held
    // sibling still owns the one after it, while the one before it is destroyed.
    std::weak_ptr<TreePaneNode> after = addTreeChild(root);
    std::weak_ptr<TreePaneNode> first = root->getFirstChild();
    root.reset();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(held->getNextSibling(), after.lock());
    held.reset();
    EXPECT_TRUE(after.expired());
}

TEST(TreePaneNodeTest, DestroysAMillionSiblingsOnASmallStack) {
    // A destructor that let each sibling destroy the next would need a
    // frame per sibling: far more than 256 KiB holds.
    auto root = makeTreeNode(IndexPath::rootPath);
    for (std::uint64_t i = 0; i < 1'000'000; ++i) root->addChild(makeTreeNode(IndexPath(i)), nullptr);
    std::weak_ptr<TreePaneNode> last = root->getLastChild();

    // The stack has 262,144 bytes for a million siblings, about a quarter of a byte each, so
    // destruction cannot nest per sibling. The expired last node shows that the chain was released
    // to its end.
    ASSERT_TRUE(lumivorTesting::runOnThreadWithStack(256 * 1024, [&] { root.reset(); }));
    EXPECT_TRUE(last.expired());
}

}  // namespace
