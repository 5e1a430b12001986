#pragma once

#include "scene/nodes/cNode.h"

#include <string>
#include <vector>

namespace sceneTest {

// The pairs a node class adds after the base pairs, as "key=value".
inline std::vector<std::string> ownProperties(const zemGraphics::cNode& node) {
    const zemGraphics::NodeProperties all = node.properties(false);
    const std::size_t base = node.cNode::properties(false).size();
    std::vector<std::string> pairs;
    for (std::size_t i = base; i < all.size(); ++i)
        pairs.push_back(all[i].first.toStdString() + "=" + all[i].second.toStdString());
    return pairs;
}

}  // namespace sceneTest
