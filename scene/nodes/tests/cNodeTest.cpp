/*
 * Checks the scene node base: its defaults, child edits, lookups, property dump, copying and the
 * release of its context objects. Many tests are tables whose rows hold a change as a callable;
 * the loop builds a new parent for each row, applies the change and compares child names, logged
 * events and the exception message. The helpers turn node state into short strings such as
 * "a,b,c", so a mismatch reads directly in the failure text. Listeners and mirrors write into
 * locals of the test by reference, so those locals have to outlive whatever may still write to
 * them.
 */
#include "scene/nodes/cNode.h"

#include "scene/hits/cHitTester.h"
#include "scene/nodes/cNodeContextObject.h"
#include "scene/tests/SceneTestSupport.h"

#include "core/cExceptionBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace sceneTest {

// A tester class with a known name, for the property dump.
class cPinValidator : public zemGraphics::cHitTester {};

}  // namespace sceneTest

namespace {

using sceneTest::messageOf;
using zemCore::cExceptionBase;
using zemCore::cString;
using zemGraphics::ChildChange;
using zemGraphics::cNode;
using zemGraphics::cNodeContextObject;
using zemGraphics::NodeType;

std::shared_ptr<cNode> makeNode(const char* name) {
    return cNode::create(NodeType::Separator, cString(name));
}

// Joins the child names in order with commas. The comma depends on the text so far being
// non-empty, so a leading child with an empty name would vanish: "" followed by "a" gives just
// "a". Name the children of a node passed here.
std::string namesOf(const cNode& node) {
    std::string names;
    for (std::uint64_t i = 0; i < node.childCount(); ++i) {
        if (!names.empty()) names += ",";
        names += node.child(i)->name().toStdString();
    }
    return names;
}

// Builds a parent with the first children of the list a, b, c, d, so children must lie in 0 to 4;
// a larger count would read past the array. The distinct names let a test read the order back
// through namesOf.
std::shared_ptr<cNode> makeParent(int children) {
    auto parent = makeNode("parent");
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < children; ++i) parent->addNode(makeNode(names[i]));
    return parent;
}

// Writes both children events of a node into a log, one line each.
struct sChildEventLog {
    std::vector<std::string> lines;

    // Both listeners capture the address of this log, so it must not be moved or destroyed while
    // the node can still fire. Attach after building the parent, or the adds that set it up land
    // in the log as well.
    void attach(cNode& node) {
        node.childrenChanging.addListener(1, [this](cNode&, ChildChange kind, std::uint64_t first, std::uint64_t last) {
            record("changing", kind, first, last);
        });
        node.childrenChanged.addListener(1, [this](cNode&, ChildChange kind, std::uint64_t first, std::uint64_t last) {
            record("changed", kind, first, last);
        });
    }
    // Formats one event as "changing Added 3 3". The range includes both ends, so removing all of
    // four children logs "0 3" and a single child logs the same index twice.
    void record(const char* when, ChildChange kind, std::uint64_t first, std::uint64_t last) {
        lines.push_back(std::string(when) + (kind == ChildChange::Added ? " Added " : " Removed ") +
                        std::to_string(first) + " " + std::to_string(last));
    }
};

// A mirror that writes its releases into a shared log.
class cReleaseLoggingMirror : public cNodeContextObject {
public:
    // Keeps a reference to the log, not a copy, so the vector must be declared before the nodes
    // that hold the mirror and die after them.
    cReleaseLoggingMirror(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(log) {}
    // The key goes into the line so that a test can tell an explicit releaseContextObjects(7) from
    // a release through replacement or destruction, which arrives with -1.
    void release(int contextKey) override { mLog.push_back(mName + " release " + std::to_string(contextKey)); }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

TEST(cNodeTest, ANewNodeHasTheDefaults) {
    const auto node = cNode::create(NodeType::Separator, cString());
    EXPECT_EQ(node->nodeType(), NodeType::Separator);
    EXPECT_TRUE(node->name().isEmpty());
    EXPECT_TRUE(node->isEnabled());
    EXPECT_TRUE(node->hitTestingEnabled);
    EXPECT_EQ(node->childCount(), 0u);
    EXPECT_EQ(node->hitGroupId, -1);
    EXPECT_EQ(node->hitObjectId, -1);
    EXPECT_EQ(node->hitElementId, -1);
    EXPECT_EQ(node->triangleRenderLimit, 0u);
    EXPECT_FALSE(node->releaseWhenHidden);
    EXPECT_EQ(node->exportFlags, 0u);
    EXPECT_EQ(node->hitTester(), nullptr);
    EXPECT_FALSE(node->hasContextObjects());
    // The base writes nothing while the triangle limit is 0, so a default node describes itself as
    // empty text.
    EXPECT_TRUE(node->describe("", cString("\n")).isEmpty());
    EXPECT_TRUE(node->attachedNodes().empty());
    // Reading a child of an empty node throws; it does not yield null. Code that walks the
    // children must stay below childCount().
    EXPECT_EQ(messageOf([&] { node->child(0); }), "Index outside of array bounds");
}

TEST(cNodeTest, TypeNamesFollowTheTableAndNumberTheRest) {
    // The rows cover the table's edges: 11 is a gap between two named types, 37 lies just past the
    // last name and -1 lies below the first. Each of these falls back to "Type:" and the signed
    // number.
    const struct {
        std::int32_t number;
        const char* name;
    } cases[] = {
        {0, "Camera"},   {5, "CoordinateAxes"}, {10, "FaceRenderOption"}, {11, "Type:11"},
        {12, "Material"}, {22, "Separator"},    {26, "StateInvariantMeshCollection"},
        {36, "VertexWeights"}, {37, "Type:37"}, {-1, "Type:-1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.number);
        // The cast lets numbers without a name reach the function, which must answer with text for
        // them too.
        EXPECT_EQ(cNode::nodeTypeName(static_cast<NodeType>(row.number)).toStdString(), row.name);
    }
}

// Each row: children before, the change, the events it fires in order, the
// children after and the failure it reports (empty: none).
struct sChildChangeCase {
    const char* label;
    int childrenBefore;
    std::function<void(cNode&)> change;
    std::vector<std::string> events;
    std::string childrenAfter;
    std::string failure;
};

TEST(cNodeTest, ChildChangesFireTheirEventsAroundTheChange) {
    // The failing rows pin the order of the checks. Null is refused before any event, so the log
    // stays empty. An insert index beyond the count is refused only after childrenChanging has
    // fired, so "changing Added 2 2" stands without its "changed" partner. Removing an index
    // beyond the count, or a node that is no child, does nothing and reports nothing.
    const std::vector<sChildChangeCase> cases = {
        {"add to three", 3, [](cNode& n) { n.addNode(makeNode("x")); },
         {"changing Added 3 3", "changed Added 3 3"}, "a,b,c,x", ""},
        {"insert into none", 0, [](cNode& n) { n.insertNode(makeNode("x"), 0); },
         {"changing Added 0 0", "changed Added 0 0"}, "x", ""},
        {"insert in the middle", 3, [](cNode& n) { n.insertNode(makeNode("x"), 1); },
         {"changing Added 1 1", "changed Added 1 1"}, "a,x,b,c", ""},
        {"insert at the count appends", 2, [](cNode& n) { n.insertNode(makeNode("x"), 2); },
         {"changing Added 2 2", "changed Added 2 2"}, "a,b,x", ""},
        {"insert beyond the count", 1, [](cNode& n) { n.insertNode(makeNode("x"), 2); },
         {"changing Added 2 2"}, "a", "Index outside of array bounds"},
        {"add null", 1, [](cNode& n) { n.addNode(nullptr); },
         {}, "a", "cNode::addNode - adding null node is not permited."},
        {"insert null", 1, [](cNode& n) { n.insertNode(nullptr, 0); },
         {}, "a", "cNode::insertNode - adding null node is not permited."},
        {"remove at an index", 3, [](cNode& n) { n.removeNodeAt(1); },
         {"changing Removed 1 1", "changed Removed 1 1"}, "a,c", ""},
        {"remove beyond the count", 2, [](cNode& n) { n.removeNodeAt(5); }, {}, "a,b", ""},
        {"remove a child", 3, [](cNode& n) { n.removeNode(n.child(2)); },
         {"changing Removed 2 2", "changed Removed 2 2"}, "a,b", ""},
        {"remove a stranger", 2, [](cNode& n) { n.removeNode(makeNode("a")); }, {}, "a,b", ""},
        {"remove all of four", 4, [](cNode& n) { n.removeAllNodes(); },
         {"changing Removed 0 3", "changed Removed 0 3"}, "", ""},
        {"remove all of none", 0, [](cNode& n) { n.removeAllNodes(); }, {}, "", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        // A new parent per row keeps one change from shifting the indices that the next row
        // expects.
        const auto parent = makeParent(row.childrenBefore);
        sChildEventLog log;
        log.attach(*parent);
        // messageOf gives the exception's message, or an empty string when nothing was thrown,
        // which is why rows that succeed hold "" as their failure.
        EXPECT_EQ(messageOf([&] { row.change(*parent); }), row.failure);
        // Comparing the whole vector checks the order and also that no extra event was fired.
        EXPECT_EQ(log.lines, row.events);
        EXPECT_EQ(namesOf(*parent), row.childrenAfter);
    }
}

TEST(cNodeTest, AddAndInsertReturnTheNodeTheyWereGiven) {
    const auto parent = makeParent(3);
    const auto added = makeNode("x");
    EXPECT_EQ(parent->addNode(added), added);
    const auto inserted = makeNode("y");
    EXPECT_EQ(parent->insertNode(inserted, 0), inserted);
    // The first add put x at index 3, after a, b and c. Inserting y at 0 moved everything up by
    // one, so y is at 0 and x at 4.
    EXPECT_EQ(parent->indexOfChild(inserted.get()), 0);
    EXPECT_EQ(parent->indexOfChild(added.get()), 4);
    // The search goes by address, not by name: a different node that is also called "x" is not a
    // child, and the answer is -1.
    EXPECT_EQ(parent->indexOfChild(makeNode("x").get()), -1);
}

TEST(cNodeTest, AChildSharedTwiceIsRemovedAtItsFirstPlace) {
    const auto parent = makeParent(2);
    const auto twice = makeNode("x");
    // The same node may stand in the list more than once. The children are now x,a,b and after the
    // next add x,a,b,x; one removeNode takes index 0 and leaves the later x in place.
    parent->insertNode(twice, 0);
    parent->addNode(twice);
    parent->removeNode(twice);
    EXPECT_EQ(namesOf(*parent), "a,b,x");
}

TEST(cNodeTest, RemovalFailsWhenAListenerTookTheIndexAway) {
    const auto parent = makeParent(3);
    int changed = 0;
    bool cleared = false;
    // The index 2 is valid when removeNodeAt starts, but this listener empties the list before the
    // removal itself. The index therefore has to be checked again after the event, and this time
    // it throws, unlike an index that was already too high at the call.
    parent->childrenChanging.addListener(1, [&](cNode& node, ChildChange, std::uint64_t, std::uint64_t) {
        // removeAllNodes fires childrenChanging again and so re-enters this listener. The flag
        // must be set before that call, or the listener would keep calling itself.
        if (cleared) return;
        cleared = true;
        node.removeAllNodes();
    });
    parent->childrenChanged.addListener(1, [&](cNode&, ChildChange kind, std::uint64_t, std::uint64_t) {
        // Counts completed removals. The inner removeAllNodes adds one; the outer removeNodeAt
        // throws before its own childrenChanged, so the total stays at 1.
        changed += kind == ChildChange::Removed ? 1 : 0;
    });
    EXPECT_EQ(messageOf([&] { parent->removeNodeAt(2); }), "Index outside of array bounds");
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_EQ(changed, 1) << "only the listener's own removal completed";
}

TEST(cNodeTest, AThrowingListenerNeverLeavesTheChildrenHalfChanged) {
    // A throw from childrenChanging cancels the change, and a throw from childrenChanged comes too
    // late to undo it. Either way the list is wholly old or wholly new: "remove at" leaves a,b,c
    // in the first case and b,c in the second.
    const struct {
        const char* label;
        std::function<void(cNode&)> change;
        std::string afterChanging;  // the listener of childrenChanging throws
        std::string afterChanged;   // the listener of childrenChanged throws
    } cases[] = {
        {"add", [](cNode& n) { n.addNode(makeNode("x")); }, "a,b,c", "a,b,c,x"},
        {"insert", [](cNode& n) { n.insertNode(makeNode("x"), 1); }, "a,b,c", "a,x,b,c"},
        {"remove at", [](cNode& n) { n.removeNodeAt(0); }, "a,b,c", "b,c"},
        {"remove all", [](cNode& n) { n.removeAllNodes(); }, "a,b,c", ""},
    };
    // Throws the exception type whose message messageOf returns, so the test can also see that the
    // listener's own failure reaches the caller unchanged.
    const auto thrower = [](cNode&, ChildChange, std::uint64_t, std::uint64_t) {
        throw cExceptionBase(cString("listener failed"));
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const auto before = makeParent(3);
        before->childrenChanging.addListener(1, thrower);
        EXPECT_EQ(messageOf([&] { row.change(*before); }), "listener failed");
        EXPECT_EQ(namesOf(*before), row.afterChanging);

        // The second half needs its own parent, since the first one still carries the listener
        // that throws before the change.
        const auto after = makeParent(3);
        after->childrenChanged.addListener(1, thrower);
        EXPECT_EQ(messageOf([&] { row.change(*after); }), "listener failed");
        EXPECT_EQ(namesOf(*after), row.afterChanged);
    }
}

// A mirror that, when its dying node releases it, looks at the parent the
// node was removed from: the parent's children must be whole by then.
class cParentInspectingContextObject : public cNodeContextObject {
public:
    cParentInspectingContextObject(const cNode& parent, std::string& seen) : mParent(parent), mSeen(seen) {}
    // Runs while the child is being destroyed and walks the parent's list at that moment. An empty
    // slot would show up as "<null>", and a child not yet taken out would show its name, so "bc"
    // proves that a is gone and the rest has closed up.
    void release(int) override {
        std::string names;
        for (std::uint64_t i = 0; i < mParent.childCount(); ++i) {
            const auto child = mParent.child(i);
            names += child ? child->name().toStdString() : std::string("<null>");
        }
        mSeen = names;
    }

private:
    const cNode& mParent;
    std::string& mSeen;
};

TEST(cNodeTest, ARemovedChildDiesOnlyOnceTheChildrenAreWhole) {
    const struct {
        const char* label;
        std::function<void(cNode&)> change;
        std::string seen;
    } cases[] = {
        {"remove the first", [](cNode& n) { n.removeNodeAt(0); }, "bc"},
        {"remove by node", [](cNode& n) { n.removeNode(n.child(0)); }, "bc"},
        {"remove all", [](cNode& n) { n.removeAllNodes(); }, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.label);
        const auto parent = makeParent(3);
        // A start value that no row expects. The "remove all" row expects an empty string, so
        // starting from "" would pass even if the mirror were never released.
        std::string seen = "not released";
        // The test keeps no pointer of its own to the child or the mirror. Removing the child from
        // the parent therefore drops its last owner, and the release happens within row.change.
        parent->child(0)->setContextObject(std::make_shared<cParentInspectingContextObject>(*parent, seen));
        row.change(*parent);
        EXPECT_EQ(seen, row.seen);
    }
}

TEST(cNodeTest, SetEnabledAnnouncesOnlyRealChanges) {
    const auto node = makeNode("n");
    int announced = 0;
    node->enabledChanged.addListener(1, [&](cNode& changed) {
        EXPECT_EQ(&changed, node.get());
        EXPECT_FALSE(changed.isEnabled()) << "fired after the flag changed";
        ++announced;
    });
    // The node starts enabled, so setting true again must stay silent.
    node->setEnabled(true);
    EXPECT_EQ(announced, 0);
    node->setEnabled(false);
    // The repeated false is no change either; the two calls together announce once.
    node->setEnabled(false);
    EXPECT_EQ(announced, 1);
}

TEST(cNodeTest, LookupsSearchBelowTheNodeInPreOrder) {
    // root (named "Target" itself)
    //   a (Separator)
    //     target (Transform)     <- first in pre-order
    //   TARGET (Transform)       <- the only direct child of that name
    const auto root = cNode::create(NodeType::Separator, cString("Target"));
    const auto a = root->addNode(makeNode("a"));
    const auto grandchild = a->addNode(cNode::create(NodeType::Transform, cString("target")));
    const auto child = root->addNode(cNode::create(NodeType::Transform, cString("TARGET")));

    // Without recursion only direct children are compared, so the search passes over a and finds
    // TARGET. Case is ignored, and the root's own matching name does not count.
    EXPECT_EQ(root->findNodeByName(cString("target"), false), child);
    // With recursion the walk goes a, then a's child target, then TARGET, so the deeper node wins
    // because its branch comes first.
    EXPECT_EQ(root->findNodeByName(cString("target"), true), grandchild);
    EXPECT_EQ(root->findNodeByName(cString("b"), true), nullptr);
    EXPECT_EQ(a->findNodeByName(cString("a"), true), nullptr) << "the node itself is never found";

    EXPECT_EQ(root->findNodeByType(NodeType::Transform, false), child);
    EXPECT_EQ(root->findNodeByType(NodeType::Transform, true), grandchild);
    // a is itself a Separator, but below it there is only a Transform, so the answer is null.
    EXPECT_EQ(a->findNodeByType(NodeType::Separator, true), nullptr);

    root->removeNode(child);
    EXPECT_EQ(root->findNodeByName(cString("Target"), false), nullptr) << "a grandchild needs recursive";
}

TEST(cNodeTest, PropertiesListTheBasePairsInOrder) {
    const auto text = [](const zemGraphics::NodeProperties& pairs) {
        std::string joined;
        for (const auto& [key, value] : pairs) joined += key.toStdString() + "=" + value.toStdString() + ";";
        return joined;
    };
    const auto unnamed = cNode::create(NodeType::Switch, cString());
    // The name pair is left out while the name is empty, and the hitTester pair is left out when
    // no tester is set, even though the full dump was asked for.
    EXPECT_EQ(text(unnamed->properties(true)), "nodeType=Switch;enabled=true;hitTestingEnabled=true;");

    const auto named = makeNode("Body");
    named->setEnabled(false);
    named->hitTestingEnabled = false;
    // The dump prints the tester's class name with its namespace. The class therefore lives in a
    // named namespace; moving or renaming it changes the expected text below.
    named->setHitTester(std::make_shared<sceneTest::cPinValidator>());
    // With false the tester is left out although one is set; with true the same pairs come first
    // and the tester is appended.
    EXPECT_EQ(text(named->properties(false)), "nodeType=Separator;name=Body;enabled=false;hitTestingEnabled=false;");
    EXPECT_EQ(text(named->properties(true)),
              "nodeType=Separator;name=Body;enabled=false;hitTestingEnabled=false;"
              "hitTester=sceneTest::cPinValidator;");
}

TEST(cNodeTest, TheBaseDescribesOnlyASetTriangleLimit) {
    const auto node = makeNode("n");
    node->triangleRenderLimit = 500;
    // The caller's indent comes first, then two fixed spaces, and the line ends with the line
    // break the caller passed.
    EXPECT_EQ(node->describe("\t", cString("\n")).toStdString(), "\t  triangleRenderLimit:  500ms\n");
    // The value is above 2147483647, the largest signed 32-bit number, so a signed conversion on
    // the way to text would print a negative limit.
    node->triangleRenderLimit = 3000000000u;
    EXPECT_EQ(node->describe("", cString("\r\n")).toStdString(), "  triangleRenderLimit:  3000000000ms\r\n")
        << "the limit is unsigned";
}

TEST(cNodeTest, ACopySharesTheChildrenButNotTheRest) {
    std::vector<std::string> releases;  // outlives the nodes that release into it
    // The fields below are moved off their defaults on purpose: a default in the copy then proves
    // that the value was not carried over.
    const auto original = makeParent(2);
    original->setEnabled(false);
    original->releaseWhenHidden = true;
    original->hitTestingEnabled = false;
    original->triangleRenderLimit = 7;
    original->exportFlags = zemGraphics::ExportCollapsed;
    original->hitGroupId = 1;
    original->hitObjectId = 42;
    original->hitElementId = 3;
    // The link is weak, as the expired() check below relies on, so a node pointing at itself does
    // not keep itself alive.
    original->associatedNode = original;
    original->setHitTester(std::make_shared<sceneTest::cPinValidator>());
    original->setContextObject(std::make_shared<cReleaseLoggingMirror>("mirror", releases));
    int originalEvents = 0;
    original->childrenChanged.addListener(1, [&](cNode&, ChildChange, std::uint64_t, std::uint64_t) {
        ++originalEvents;
    });

    // Copies through the copy constructor but under a new shared owner, which is what gives the
    // copy a working shared_from_this().
    const auto copy = std::make_shared<cNode>(*original);
    EXPECT_EQ(copy->nodeType(), NodeType::Separator);
    EXPECT_EQ(copy->name().toStdString(), "parent");
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->releaseWhenHidden);
    // Stops the test here if the count is wrong, because the child reads that follow need two
    // children.
    ASSERT_EQ(copy->childCount(), 2u);
    EXPECT_EQ(copy->child(0), original->child(0)) << "the same child, not a copy";
    EXPECT_EQ(copy->child(1), original->child(1));

    EXPECT_TRUE(copy->hitTestingEnabled);
    EXPECT_EQ(copy->triangleRenderLimit, 0u);
    EXPECT_EQ(copy->exportFlags, 0u);
    EXPECT_EQ(copy->hitGroupId, -1);
    EXPECT_EQ(copy->hitObjectId, -1);
    EXPECT_EQ(copy->hitElementId, -1);
    EXPECT_TRUE(copy->associatedNode.expired());
    EXPECT_EQ(copy->hitTester(), nullptr);
    EXPECT_EQ(copy->contextObject(), nullptr);
    EXPECT_EQ(copy->shared_from_this(), copy) << "the copy owns its own self-reference";

    // The children are shared but the list is not: adding x to the copy leaves the original at
    // a,b.
    copy->addNode(makeNode("x"));
    EXPECT_EQ(namesOf(*copy), "a,b,x");
    EXPECT_EQ(namesOf(*original), "a,b");
    EXPECT_EQ(originalEvents, 0) << "the copy's events have no listeners";
    EXPECT_TRUE(releases.empty());
}

TEST(cNodeTest, ContextObjectsAreReleasedChildrenFirstAndReplacedWithRelease) {
    std::vector<std::string> log;
    const auto root = makeParent(2);
    const auto grandchild = root->child(0)->addNode(makeNode("a0"));
    // Node a is left without a mirror on purpose. It still has to pass the release on to a0 and
    // fire its own contextReleased.
    for (const auto& node : {root, root->child(1), grandchild}) {
        node->setContextObject(std::make_shared<cReleaseLoggingMirror>(node->name().toStdString(), log));
        node->contextReleased.addListener(1, [&log](cNode& released) {
            log.push_back(released.name().toStdString() + " released");
        });
    }
    root->child(0)->contextReleased.addListener(1, [&log](cNode&) { log.push_back("a released"); });
    EXPECT_TRUE(root->child(0)->hasContextObjects()) << "a grandchild's mirror counts";

    // The walk releases a node's own mirror first, then goes through its children in order, and
    // fires the node's contextReleased last. So "parent release 7" opens the log and "parent
    // released" closes it, with a's whole branch before b's.
    root->releaseContextObjects(7);
    EXPECT_EQ(log, (std::vector<std::string>{"parent release 7", "a0 release 7", "a0 released", "a released",
                                             "b release 7", "b released", "parent released"}));
    EXPECT_FALSE(root->hasContextObjects());

    log.clear();
    auto node = makeNode("n");
    const auto first = std::make_shared<cReleaseLoggingMirror>("first", log);
    node->setContextObject(first);
    node->setContextObject(first);
    EXPECT_TRUE(log.empty()) << "the same mirror again is no replacement";
    // Replacing the mirror calls release(-1) on the old one at once. It cannot come from
    // destruction, as the local first still owns that mirror.
    node->setContextObject(std::make_shared<cReleaseLoggingMirror>("second", log));
    EXPECT_EQ(log, std::vector<std::string>{"first release -1"});
    log.clear();
    // The weak pointer proves that the reset really destroyed the node, so the release logged
    // after it comes from the node's end of life.
    const std::weak_ptr<cNode> gone = node;
    node.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(log, std::vector<std::string>{"second release -1"});
}

}  // namespace
