/*
 * Reports how many texture coordinates the node holds, as one line of text or as a pair; the array
 * itself is public and is filled and read directly.
 */
#include "scene/nodes/cTextureCoordinates.h"

namespace zemGraphics {

using zemCore::cString;

cTextureCoordinates::cTextureCoordinates(const cString& name) : cNode(NodeType::TextureCoordinates, name) {}

cTextureCoordinates::~cTextureCoordinates() = default;

std::shared_ptr<cTextureCoordinates> cTextureCoordinates::create(const cString& name) {
    return std::make_shared<cTextureCoordinates>(name);
}

cString cTextureCoordinates::describe(const char* indent, const cString&) const {
    return cString::format("%s  texture coordinate count: %d", indent, static_cast<int>(textureCoordinates.count()));
}

NodeProperties cTextureCoordinates::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    // The count is an extra of the detailed list; describe shows it regardless.
    if (detailed) pairs.emplace_back(cString("texture coordinate count"), cString(textureCoordinates.count()));
    return pairs;
}

}  // namespace zemGraphics
