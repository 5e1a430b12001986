#pragma once

#include <memory>

namespace zemGraphics {
class cNode;
}

namespace Lumivor {

// A detached copy of what the Mermaid export reads of a scene graph: each
// node's type, name, property texts, enabled flag and export flags, and its
// children, a node under several parents copied once. Children the export
// passes over (beyond its limit per node, below a collapsed node) are kept
// only as bare nodes that keep the count. Made on the main thread, where the
// graph lives; the copy belongs to whoever holds it and may be read on any
// one thread. Null for a null root.
std::shared_ptr<zemGraphics::cNode> copySceneGraphForExport(const std::shared_ptr<zemGraphics::cNode>& root);

}  // namespace Lumivor
