/*
 * Checks the exporter by building small trees and comparing its text with expected text, either
 * whole or by searching for telling pieces. Most cases go through exportTree, which makes a new
 * exporter for each call; the colour and repeat cases drive an exporter directly. Identifiers in
 * the expected texts follow the path of child indexes from the root N_0, so the order of the
 * addNode calls decides them.
 */
#include "scene/export/cMermaidNodeExporter.h"

#include "scene/nodes/cNode.h"
#include "scene/nodes/cSeparator.h"
#include "scene/nodes/cSwitch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zemCore::cString;
using zemGraphics::cMermaidNodeExporter;
using zemGraphics::cNode;
using zemGraphics::cSeparator;
using zemGraphics::cSwitch;
using zemMath::Color4;

const Color4<float> Blue{0, 0, 1, 1};
// The float nearest 127/255 lies slightly above it, so multiplying by 255 and truncating gives
// 127, written 7F, and not 126.
const Color4<float> Grey{127.0f / 255.0f, 127.0f / 255.0f, 127.0f / 255.0f, 1};

std::shared_ptr<cSeparator> named(const char* name) {
    return cSeparator::create(cString(name));
}

// Without colours both settings keep their default of four zeros, so the styling section holds its
// heading alone.
std::string exportTree(const std::shared_ptr<cNode>& root, bool colored = true) {
    cMermaidNodeExporter exporter;
    if (colored) {
        exporter.setEnabledColor(Blue);
        exporter.setDisabledColor(Grey);
    }
    return exporter.exportNodeTree(root).toStdString();
}

// The expected texts below are written from the format by hand: header,
// boxes, arrows, styles, every line ended by a line feed.

TEST(cMermaidNodeExporterTest, ANullRootGivesNoText) {
    // Not even the header is written, although both colours are set.
    EXPECT_EQ(exportTree(nullptr), "");
}

TEST(cMermaidNodeExporterTest, ASingleUnnamedNodeIsTitledByItsType) {
    // The type serves as title, so no nodeType line follows, and a node without children gets no
    // count line.
    EXPECT_EQ(exportTree(cSeparator::create()),
              "graph LR\n"
              "\n%% Nodes\n"
              "N_0(\"**Separator**\n*hitTestingEnabled*: true\")\n"
              "\n%% Edge connections\n"
              "\n%% Node styling\n"
              "style N_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n");
}

TEST(cMermaidNodeExporterTest, ASmallTreeShowsBoxesArrowsAndBothColours) {
    // Root
    //   (switch)
    //   Body (disabled)
    //     (separator)
    const auto root = named("Root");
    root->addNode(cSwitch::create());
    const auto body = root->addNode(named("Body"));
    // Only Body turns grey: the expected text keeps the separator below it blue, since each style
    // line follows the node's own enabled state.
    body->setEnabled(false);
    body->addNode(cSeparator::create());

    EXPECT_EQ(exportTree(root),
              "graph LR\n"
              "\n%% Nodes\n"
              "N_0(\"**Root**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**2 Children**\")\n"
              "N_0_0(\"**Switch**\n*hitTestingEnabled*: true\n*which*: -3\")\n"
              "N_0_1(\"**Body**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**1 Children**\")\n"
              "N_0_1_0(\"**Separator**\n*hitTestingEnabled*: true\")\n"
              "\n%% Edge connections\n"
              "N_0 --> N_0_0 & N_0_1\n"
              "N_0_1 --> N_0_1_0\n"
              "\n%% Node styling\n"
              "style N_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_1 color:#FFFFFF, fill:#7F7F7F, stroke:#7F7F7F\n"
              "style N_0_1_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n");
    // The heading "Node styling" does not contain "style", so the search can only hit a style
    // line.
    EXPECT_EQ(exportTree(root, false).find("style"), std::string::npos) << "no colours, no style lines";
}

TEST(cMermaidNodeExporterTest, OnlyTheFirstTenChildrenAreWrittenButAllAreCounted) {
    const auto root = named("Root");
    for (int i = 0; i < 15; ++i) root->addNode(named(cString::format("c%d", i).utf8()));
    const std::string text = exportTree(root, false);

    // The count comes from the full child list, not from the ten that are written.
    EXPECT_NE(text.find("\n**15 Children**\")\n"), std::string::npos);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        // The parenthesis after the identifier keeps N_0_1 from matching the box of a longer
        // identifier such as N_0_10.
        const std::string box = "N_0_" + std::to_string(i) + "(\"**c" + std::to_string(i) + "**";
        EXPECT_EQ(text.find(box) != std::string::npos, i < 10);
    }
    // The line feeds at both ends make this a match of the whole line, so an eleventh target would
    // fail it.
    EXPECT_NE(text.find("\nN_0 --> N_0_0 & N_0_1 & N_0_2 & N_0_3 & N_0_4 & N_0_5 & N_0_6 & N_0_7 & N_0_8 & N_0_9\n"),
              std::string::npos);
}

TEST(cMermaidNodeExporterTest, ANodeUnderTwoParentsIsWrittenOnceAndReachedFromBoth) {
    // R -> A -> S, R -> B -> S
    const auto root = named("R");
    // The box pass reaches S through A first, which fixes its identifier as N_0_0_0; the arrow
    // from B must lead there and not to N_0_1_0. The style pass does not skip nodes met before, so
    // the line for S is expected twice, once for each path.
    const auto shared = named("S");
    root->addNode(named("A"))->addNode(shared);
    root->addNode(named("B"))->addNode(shared);

    EXPECT_EQ(exportTree(root),
              "graph LR\n"
              "\n%% Nodes\n"
              "N_0(\"**R**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**2 Children**\")\n"
              "N_0_0(\"**A**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**1 Children**\")\n"
              "N_0_0_0(\"**S**\n*nodeType*: Separator\n*hitTestingEnabled*: true\")\n"
              "N_0_1(\"**B**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**1 Children**\")\n"
              "\n%% Edge connections\n"
              "N_0 --> N_0_0 & N_0_1\n"
              "N_0_0 --> N_0_0_0\n"
              "N_0_1 --> N_0_0_0\n"
              "\n%% Node styling\n"
              "style N_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_0_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_1 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n"
              "style N_0_0_0 color:#FFFFFF, fill:#0000FF, stroke:#0000FF\n");
}

TEST(cMermaidNodeExporterTest, ACollapsedNodeHidesItsChildrenButKeepsArrowsToOnesWrittenElsewhere) {
    // R -> C (collapsed) -> X, Y;  R -> X
    const auto root = named("R");
    const auto collapsed = root->addNode(named("C"));
    // The flag also removes the count line from the box of C, although it has two children.
    collapsed->exportFlags = zemGraphics::ExportCollapsed;
    const auto x = collapsed->addNode(named("X"));
    collapsed->addNode(named("Y"));
    // The box pass does not descend into C, so X is first written here, as the root's child 1, and
    // becomes N_0_1. C still gets an arrow to it, while Y has no identifier and appears nowhere.
    root->addNode(x);

    EXPECT_EQ(exportTree(root, false),
              "graph LR\n"
              "\n%% Nodes\n"
              "N_0(\"**R**\n*nodeType*: Separator\n*hitTestingEnabled*: true\n**2 Children**\")\n"
              "N_0_0(\"**C**\n*nodeType*: Separator\n*hitTestingEnabled*: true\")\n"
              "N_0_1(\"**X**\n*nodeType*: Separator\n*hitTestingEnabled*: true\")\n"
              "\n%% Edge connections\n"
              "N_0 --> N_0_0 & N_0_1\n"
              "N_0_0 --> N_0_1\n"
              "\n%% Node styling\n");
}

TEST(cMermaidNodeExporterTest, ASubgraphNodeChainsItsChildrenAndNamesTheirArrowsAfterItself) {
    // R -> XR (subgraph) -> a -> c, XR -> b
    const auto root = named("R");
    const auto group = root->addNode(named("XR"));
    group->exportFlags = zemGraphics::ExportAsSubgraph | zemGraphics::ExportFlag(8);  // other bits do nothing
    // The grandchild c is needed to show the renaming: the arrow from a to c starts at XR instead
    // of N_0_0_0. The siblings a and b give the single chain arrow inside the subgraph.
    group->addNode(named("a"))->addNode(named("c"));
    group->addNode(named("b"));

    const std::string text = exportTree(root, false);
    // Cuts the boxes off, since the subgraph flag changes the arrows only.
    const std::string edges = text.substr(text.find("\n%% Edge connections\n"));
    EXPECT_EQ(edges,
              "\n%% Edge connections\n"
              "N_0 --> N_0_0\n"
              "subgraph XR\ndirection TB\n"
              "N_0_0_0 --> N_0_0_1\n"
              "end\n"
              "N_0_0 --> XR\n"
              "XR --> N_0_0_0_0\n"
              "\n%% Node styling\n");
}

TEST(cMermaidNodeExporterTest, ColoursAreWrittenAsTruncatedBytes) {
    const struct {
        Color4<float> color;
        const char* hex;
    } cases[] = {
        {Blue, "#0000FF"},
        {Grey, "#7F7F7F"},
        {{0.5f, 1.0f, 0.0f, 0.0f}, "#7FFF00"},   // 127.5 truncates to 127
        {{2.0f, -1.0f / 255.0f, 0.0f, 1.0f}, "#FEFF00"},  // 510 and -1 taken modulo 256
        {{0.0f, 0.0f, 0.0f, 1.0f}, "#000000"},  // black with alpha is a colour
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.hex);
        cMermaidNodeExporter exporter;
        exporter.setEnabledColor(row.color);
        // The new separator is enabled, so setting the enabled colour alone is enough to get a
        // style line.
        const std::string text = exporter.exportNodeTree(cSeparator::create()).toStdString();
        EXPECT_NE(text.find(std::string("style N_0 color:#FFFFFF, fill:") + row.hex + ", stroke:" + row.hex + "\n"),
                  std::string::npos);
    }
}

TEST(cMermaidNodeExporterTest, OneExporterGivesTheSameTextTwice) {
    // Identifiers surviving the first export would make the second skip every box, so equal texts
    // show that the map was emptied in between.
    const auto root = named("R");
    root->addNode(named("A"))->addNode(named("B"));
    root->addNode(cSwitch::create());
    cMermaidNodeExporter exporter;
    exporter.setEnabledColor(Blue);
    const cString first = exporter.exportNodeTree(root);
    EXPECT_EQ(exporter.exportNodeTree(root).toStdString(), first.toStdString());
}

}  // namespace
