/*
 * Copies a scene graph for export by walking it depth first from the root. Each copied node takes
 * its property texts once, at construction, and answers from them later; a map from original to
 * copy lets shared nodes stay shared.
 */
#include "app/commands/SceneGraphExportCopy.h"

#include "scene/export/cMermaidNodeExporter.h"
#include "scene/nodes/cNode.h"

#include <cstdint>
#include <map>

namespace Lumivor {

namespace {

// A node that answers the property texts its original gave when copied.
class cExportCopyNode : public zemGraphics::cNode {
public:
    explicit cExportCopyNode(const zemGraphics::cNode& original)
        : cNode(original.nodeType(), original.name()), mProperties(original.properties(false)) {
        exportFlags = original.exportFlags;
        setEnabled(original.isEnabled());
    }
    zemGraphics::NodeProperties properties(bool) const override { return mProperties; }

private:
    zemGraphics::NodeProperties mProperties;
};

class cExportCopier {
public:
    std::shared_ptr<zemGraphics::cNode> copy(const std::shared_ptr<zemGraphics::cNode>& original) {
        const auto found = mCopies.find(original.get());
        if (found != mCopies.end()) return found->second;
        auto node = std::make_shared<cExportCopyNode>(*original);
        // Entered before the children are visited, so a node reached again from below finds its
        // copy instead of recursing without end.
        mCopies.emplace(original.get(), node);
        if ((original->exportFlags & zemGraphics::ExportCollapsed) != 0) return node;
        const std::uint64_t count = original->childCount();
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto child = original->child(i);
            // Children past the limit get only type and name; they are not walked and not entered
            // in the map.
            node->addNode(i < zemGraphics::cMermaidNodeExporter::kChildLimit
                              ? copy(child)
                              : zemGraphics::cNode::create(child->nodeType(), child->name()));
        }
        return node;
    }

private:
    std::map<const zemGraphics::cNode*, std::shared_ptr<zemGraphics::cNode>> mCopies;
};

}  // namespace

std::shared_ptr<zemGraphics::cNode> copySceneGraphForExport(const std::shared_ptr<zemGraphics::cNode>& root) {
    if (!root) return nullptr;
    // A fresh copier for each call keeps the map, whose keys are plain addresses, from being used
    // with another graph.
    return cExportCopier().copy(root);
}

}  // namespace Lumivor
