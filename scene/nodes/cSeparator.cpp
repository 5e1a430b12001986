/*
 * Builds group nodes, with or without a name, and takes over the delegate whose hooks run around
 * the subtree.
 */
#include "scene/nodes/cSeparator.h"

namespace zemGraphics {

using zemCore::cString;

cSeparator::cSeparator(const cString& name) : cNode(NodeType::Separator, name) {}

cSeparator::cSeparator(const char* name) : cNode(NodeType::Separator, cString(name)) {}

cSeparator::~cSeparator() = default;

std::shared_ptr<cSeparator> cSeparator::create() {
    return std::make_shared<cSeparator>(cString());
}

std::shared_ptr<cSeparator> cSeparator::create(const cString& name) {
    return std::make_shared<cSeparator>(name);
}

void cSeparator::setRenderDelegate(std::unique_ptr<cSeparatorRenderDelegate> delegate) {
    // The move destroys the delegate held before, so a pointer obtained earlier from
    // renderDelegate() dangles after this.
    mRenderDelegate = std::move(delegate);
}

}  // namespace zemGraphics
