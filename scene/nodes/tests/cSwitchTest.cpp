/*
 * Checks which selections a switch accepts and which child it then returns. A selection is -1 for
 * none, -3 for all, or the index of a present child. The index is checked against the children
 * when it is set, and again when the child is asked for, because children can be removed in
 * between.
 */
#include "scene/nodes/cSwitch.h"

#include "scene/tests/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sceneTest::messageOf;
using zemCore::cString;
using zemGraphics::cNode;
using zemGraphics::cSwitch;
using zemGraphics::NodeType;

// Nothing is selected here, so the switch comes back with its starting value of -3, which the
// tests rely on.
std::shared_ptr<cSwitch> makeSwitch(int children) {
    auto node = cSwitch::create();
    for (int i = 0; i < children; ++i)
        node->addNode(cNode::create(NodeType::Separator, cString::format("child%d", i)));
    return node;
}

TEST(cSwitchTest, SetWhichTakesNoneAllOrAPresentChild) {
    // The upper bound is the current child count: with three children 2 passes and 3 fails, and
    // with none even 0 fails. The values -2 and -4 show that -3 is accepted on its own, not as
    // part of a range.
    const struct {
        int children;
        int which;
        bool accepted;
    } cases[] = {
        {0, -1, true}, {0, -3, true}, {0, 0, false}, {3, 2, true}, {3, 0, true},
        {3, 3, false}, {3, -2, false}, {3, -4, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.children) + " children, which " + std::to_string(row.which));
        // Each row needs a fresh switch, since a refused value is recognised by which() still
        // being -3.
        const auto node = makeSwitch(row.children);
        EXPECT_EQ(messageOf([&] { node->setWhich(row.which); }), row.accepted ? "" : "Invalid selection index.");
        EXPECT_EQ(node->which(), row.accepted ? row.which : -3) << "a refused value keeps the old one";
    }
}

TEST(cSwitchTest, WhichChildFollowsTheSelection) {
    const auto node = makeSwitch(3);
    EXPECT_EQ(node->which(), -3);
    EXPECT_EQ(node->whichChild(), node->child(0)) << "all: the first child";
    node->setWhich(-1);
    EXPECT_EQ(node->whichChild(), nullptr);
    node->setWhich(2);
    EXPECT_EQ(node->whichChild(), node->child(2));

    // One child is left while the selection stays 2. Removal does not adjust it, so whichChild
    // fails until a new selection is made.
    node->removeNodeAt(2);
    node->removeNodeAt(1);
    EXPECT_EQ(node->which(), 2) << "the selection survives the removal";
    EXPECT_EQ(messageOf([&] { node->whichChild(); }), "Index outside of array bounds");
    node->setWhich(-1);
    EXPECT_EQ(node->which(), -1);

    const auto empty = makeSwitch(0);
    EXPECT_EQ(empty->whichChild(), nullptr) << "all of no children";
}

TEST(cSwitchTest, TheDumpsShowTheSelection) {
    const auto node = makeSwitch(2);
    node->setWhich(1);
    // The prefix comes before the line's own two spaces, and no line break follows the single
    // line.
    EXPECT_EQ(node->describe("\t", cString("\n")).toStdString(), "\t  which:     1");
    const auto pairs = node->properties(false);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs.back().first.toStdString(), "which");
    EXPECT_EQ(pairs.back().second.toStdString(), "1");
    node->setWhich(-3);
    EXPECT_EQ(node->properties(false).back().second.toStdString(), "-3");
}

}  // namespace
