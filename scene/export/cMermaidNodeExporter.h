#pragma once

#include "core/math/Color4.h"
#include "core/text/cString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zemGraphics {

class cNode;

// Writes a scene-graph tree as the text of a Mermaid flowchart: one box per
// node (its name or type and its properties), arrows to its children and
// fill colours that tell enabled from disabled nodes. The developer tools
// export the current scene with it and hand the text on; the exporter itself
// touches no file and no clipboard. Node texts go in unescaped. A node's
// export flags (ExportCollapsed, ExportAsSubgraph) steer its part.
//
// Per node only the first ten children are written; the box still counts
// them all. A node reached through several parents is written once. Used on
// the UI thread; one exporter may export several trees in turn.
class cMermaidNodeExporter {
public:
    // How many children of a node are written.
    static constexpr int kChildLimit = 10;

    cMermaidNodeExporter() = default;
    cMermaidNodeExporter(const cMermaidNodeExporter&) = delete;
    cMermaidNodeExporter& operator=(const cMermaidNodeExporter&) = delete;
    virtual ~cMermaidNodeExporter();

    // A colour with all four components 0 (the default) writes no style line.
    void setEnabledColor(const zemMath::Color4<float>& color);
    void setDisabledColor(const zemMath::Color4<float>& color);

    // The whole text, lines ended by "\n"; empty for a null root.
    zemCore::cString exportNodeTree(std::shared_ptr<cNode> root);

private:
    void writeNode(std::string& out, const std::shared_ptr<cNode>& node, const std::string& parentId,
                   std::uint64_t index);
    void writeEdges(std::string& out, const std::shared_ptr<cNode>& node, const cNode* subgraphParent);
    void writeStyles(std::string& out, const std::shared_ptr<cNode>& node);
    // Null when the node was not written.
    const std::string* idOf(const std::shared_ptr<cNode>& node) const;
    // How many of the node's children the passes visit.
    std::uint64_t visitedChildren(const cNode& node) const;

    int mChildLimit = kChildLimit;
    zemMath::Color4<float> mEnabledColor{0, 0, 0, 0};
    zemMath::Color4<float> mDisabledColor{0, 0, 0, 0};
    // The identifier of every node written in the running export, keyed by
    // the node's address; emptied when the export ends.
    std::map<std::shared_ptr<cNode>, std::string> mNodeIds;
};

}  // namespace zemGraphics
