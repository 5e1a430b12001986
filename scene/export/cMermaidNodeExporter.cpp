/*
 * Turns a node tree into Mermaid flowchart text in three recursive passes over one string: boxes,
 * then arrows, then fill colours. The box pass gives each node it writes an identifier made from
 * its path, such as N_0_1 for the root's second child, and records it in mNodeIds. The other two
 * passes look identifiers up there, so they must run after it. The map lives in the exporter
 * between passes and is emptied when an export ends, normally or by an exception.
 */
#include "scene/export/cMermaidNodeExporter.h"

#include "scene/nodes/cNode.h"

#include <algorithm>
#include <cmath>

namespace zemGraphics {

using zemCore::cString;

namespace {

// Alpha counts here although it never reaches the hex text: black with alpha 1 is a colour and
// gets a style line.
bool isNoColor(const zemMath::Color4<float>& color) {
    return color.red == 0 && color.green == 0 && color.blue == 0 && color.alpha == 0;
}

// component x 255 truncated toward zero, modulo 256 (a value that is not a
// finite number counts as 0), as two upper-case hexadecimal digits.
void appendComponent(std::string& out, float component) {
    double value = std::fmod(std::trunc(static_cast<double>(component) * 255.0), 256.0);
    // fmod gives NaN for an infinite or NaN input, and converting NaN to an integer is undefined,
    // so this must come before the cast.
    if (std::isnan(value)) value = 0;
    // fmod keeps the sign of its first argument: -1 stays -1 and becomes 255 here. The byte is
    // then within 0 to 255 and both digit indexes within 0 to 15.
    if (value < 0) value += 256;
    const unsigned byte = static_cast<unsigned>(value);
    const char* digits = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

std::string colorToHex(const zemMath::Color4<float>& color) {
    std::string hex = "#";
    appendComponent(hex, color.red);
    appendComponent(hex, color.green);
    appendComponent(hex, color.blue);
    return hex;
}

bool isCollapsed(const cNode& node) {
    return (node.exportFlags & ExportCollapsed) != 0;
}

bool isSubgraph(const cNode& node) {
    return (node.exportFlags & ExportAsSubgraph) != 0;
}

}  // namespace

cMermaidNodeExporter::~cMermaidNodeExporter() = default;

void cMermaidNodeExporter::setEnabledColor(const zemMath::Color4<float>& color) {
    mEnabledColor = color;
}

void cMermaidNodeExporter::setDisabledColor(const zemMath::Color4<float>& color) {
    mDisabledColor = color;
}

cString cMermaidNodeExporter::exportNodeTree(std::shared_ptr<cNode> root) {
    if (!root) return cString();
    std::string out = "graph LR\n\n%% Nodes\n";
    try {
        writeNode(out, root, "N", 0);
        out += "\n%% Edge connections\n";
        writeEdges(out, root, nullptr);
        out += "\n%% Node styling\n";
        writeStyles(out, root);
    } catch (...) {
        // Identifiers left behind would make the next export take those nodes for already written
        // and drop their boxes; the shared pointers used as keys would also keep the nodes alive.
        mNodeIds.clear();
        throw;
    }
    mNodeIds.clear();
    return cString(out);
}

// A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
// unsigned count.
std::uint64_t cMermaidNodeExporter::visitedChildren(const cNode& node) const {
    return std::min<std::uint64_t>(node.childCount(), static_cast<std::uint64_t>(std::max(mChildLimit, 0)));
}

const std::string* cMermaidNodeExporter::idOf(const std::shared_ptr<cNode>& node) const {
    const auto found = mNodeIds.find(node);
    return found == mNodeIds.end() ? nullptr : &found->second;
}

void cMermaidNodeExporter::writeNode(std::string& out, const std::shared_ptr<cNode>& node,
                                     const std::string& parentId, std::uint64_t index) {
    if (idOf(node)) return;
    const std::string id = parentId + "_" + std::to_string(index);
    const cString name = node->name();
    const bool unnamed = name.isEmpty();
    out += id;
    out += "(\"**";
    out += unnamed ? cNode::nodeTypeName(node->nodeType()).toStdString() : name.toStdString();
    out += "**";

    std::string block;
    for (const auto& [key, value] : node->properties(false)) {
        // The title already shows the name, or the type of an unnamed node, so these would repeat
        // it. A named node keeps its nodeType line.
        if (key == "name" || key == "enabled" || (unnamed && key == "nodeType")) continue;
        if (!block.empty()) block += "\n";
        block += "*" + key.toStdString() + "*: " + value.toStdString();
    }
    if (!block.empty()) out += "\n" + block;

    const bool collapsed = isCollapsed(*node);
    if (!collapsed && node->childCount() > 0)
        out += cString::format("\n**%llu Children**", static_cast<unsigned long long>(node->childCount()))
                   .toStdString();
    out += "\")\n";
    // The later passes find the node only through this entry, and a second parent reached later in
    // this pass stops at the check at the top.
    mNodeIds.emplace(node, id);

    if (collapsed) return;
    const std::uint64_t visited = visitedChildren(*node);
    for (std::uint64_t i = 0; i < visited && i < node->childCount(); ++i) writeNode(out, node->child(i), id, i);
}

void cMermaidNodeExporter::writeEdges(std::string& out, const std::shared_ptr<cNode>& node,
                                      const cNode* subgraphParent) {
    const std::string* ownId = idOf(node);
    const std::string id = ownId ? *ownId : std::string();
    const bool subgraph = isSubgraph(*node);
    if (subgraph) {
        const std::string name = node->name().toStdString();
        out += "subgraph " + name + "\ndirection TB\n";
        // Written as k + 1 < count because count - 1 would wrap around for an unsigned count of 0.
        // The loop runs over all children, but a pair without two identifiers, such as one past
        // the child limit, gives no arrow.
        for (std::uint64_t k = 0; k + 1 < node->childCount(); ++k) {
            const std::string* first = idOf(node->child(k));
            const std::string* second = idOf(node->child(k + 1));
            if (first && second) out += *first + " --> " + *second + "\n";
        }
        out += "end\n" + id + " --> " + name + "\n";
    } else {
        std::string targets;
        const std::uint64_t visited = visitedChildren(*node);
        for (std::uint64_t i = 0; i < visited; ++i) {
            // Children of a collapsed node have an identifier only if another parent wrote them,
            // so just those get an arrow.
            if (const std::string* childId = idOf(node->child(i))) {
                if (!targets.empty()) targets += " & ";
                targets += *childId;
            }
        }
        if (!targets.empty()) {
            const std::string source = subgraphParent ? subgraphParent->name().toStdString() : id;
            out += source + " --> " + targets + "\n";
        }
    }

    if (isCollapsed(*node)) return;
    const std::uint64_t visited = visitedChildren(*node);
    // The subgraph is handed down one level only: its children's arrows start at its name, while
    // those of deeper nodes start at their own identifiers again.
    for (std::uint64_t i = 0; i < visited && i < node->childCount(); ++i)
        writeEdges(out, node->child(i), subgraph ? node.get() : nullptr);
}

void cMermaidNodeExporter::writeStyles(std::string& out, const std::shared_ptr<cNode>& node) {
    const std::string* id = idOf(node);
    // Stops at children the box pass left out, which is how a collapsed node's hidden children
    // stay unstyled without a test of the flag.
    if (!id) return;
    const zemMath::Color4<float>& color = node->isEnabled() ? mEnabledColor : mDisabledColor;
    if (!isNoColor(color)) {
        const std::string hex = colorToHex(color);
        out += "style " + *id + " color:#FFFFFF, fill:" + hex + ", stroke:" + hex + "\n";
    }
    const std::uint64_t visited = visitedChildren(*node);
    for (std::uint64_t i = 0; i < visited && i < node->childCount(); ++i) writeStyles(out, node->child(i));
}

}  // namespace zemGraphics
