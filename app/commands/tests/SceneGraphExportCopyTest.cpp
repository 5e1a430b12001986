/*
 * Checks that copying a scene graph for export changes nothing in the exported text and leaves the
 * copy independent of the graph. One graph gathers the special cases, is copied once, and both are
 * exported by the same helper and compared.
 */
#include "app/commands/SceneGraphExportCopy.h"

#include "scene/export/cMermaidNodeExporter.h"
#include "scene/nodes/cNode.h"
#include "scene/nodes/cSeparator.h"
#include "core/text/cString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using zemCore::cString;

std::string exportCopyMermaid(const std::shared_ptr<zemGraphics::cNode>& root) {
    zemGraphics::cMermaidNodeExporter exporter;
    // The two colours differ, so that the export can tell enabled nodes from disabled ones.
    exporter.setEnabledColor({0.0f, 0.0f, 1.0f, 1.0f});
    exporter.setDisabledColor({0.5f, 0.5f, 0.5f, 1.0f});
    return exporter.exportNodeTree(root).toStdString();
}

// The copy exports to the same text as the graph: more children than the
// export writes, a node under two parents, a collapsed subtree, a subgraph
// and a disabled node; and it shares no node with the graph.
TEST(SceneGraphExportCopyTest, TheCopyExportsAsTheGraphDoesAndSharesNoNode) {
    const auto root = zemGraphics::cSeparator::create(cString(u"root"));
    const auto many = root->addNode(zemGraphics::cSeparator::create(cString(u"many")));
    const auto shared = zemGraphics::cSeparator::create(cString(u"shared"));
    shared->addNode(zemGraphics::cNode::create(zemGraphics::NodeType::Material, cString()));
    // Twelve children: the shared node takes place 3, so there is no "child 3", and the others run
    // from "child 0" to "child 11".
    for (int i = 0; i < 12; ++i)
        many->addNode(i == 3 ? shared : zemGraphics::cSeparator::create(cString::format("child %d", i)));
    // Second parent of the shared node, which becomes child 1 of the root; the collapsed node is
    // child 2 and the subgraph child 3.
    root->addNode(shared);
    const auto collapsed = root->addNode(zemGraphics::cSeparator::create(cString(u"collapsed")));
    collapsed->exportFlags = zemGraphics::ExportCollapsed;
    collapsed->addNode(zemGraphics::cSeparator::create(cString(u"hidden below")));
    const auto subgraph = root->addNode(zemGraphics::cSeparator::create(cString(u"grouped")));
    subgraph->exportFlags = zemGraphics::ExportAsSubgraph;
    subgraph->addNode(zemGraphics::cSeparator::create(cString(u"first")))->setEnabled(false);
    subgraph->addNode(zemGraphics::cSeparator::create(cString(u"second")));

    const auto copy = Lumivor::copySceneGraphForExport(root);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, root);
    EXPECT_NE(copy->child(0), many);
    EXPECT_EQ(copy->child(0)->childCount(), 12u);
    EXPECT_EQ(copy->child(0)->child(3), copy->child(1)) << "a node under two parents is copied once";
    // The original has one child here, but the copy stops at a collapsed node.
    EXPECT_EQ(copy->child(2)->childCount(), 0u);
    EXPECT_EQ(exportCopyMermaid(copy), exportCopyMermaid(root));

    // Added after the copy was made: the root now has five children and the copy must still have
    // four.
    root->addNode(zemGraphics::cSeparator::create(cString(u"joined later")));
    EXPECT_EQ(copy->childCount(), 4u);
    EXPECT_EQ(Lumivor::copySceneGraphForExport(nullptr), nullptr);
}

}  // namespace
