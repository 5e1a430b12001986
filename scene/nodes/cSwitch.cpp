/*
 * Keeps a selection among a node's children and resolves it to a child on request. The index is
 * checked when set and looked up afresh at each use.
 */
#include "scene/nodes/cSwitch.h"

#include "core/cExceptionBase.h"

namespace zemGraphics {

using zemCore::cString;

cSwitch::cSwitch(const cString& name) : cNode(NodeType::Switch, name) {}

cSwitch::~cSwitch() = default;

std::shared_ptr<cSwitch> cSwitch::create() {
    return std::make_shared<cSwitch>(cString());
}

std::shared_ptr<cSwitch> cSwitch::create(const cString& name) {
    return std::make_shared<cSwitch>(name);
}

void cSwitch::setWhich(std::int32_t which) {
    const bool isChild = which >= 0 && static_cast<std::uint64_t>(which) < childCount();
    // With three children, 0 to 2, -1 and -3 pass, while 3 and -2 throw. None and All pass even
    // without children.
    if (which != None && which != All && !isChild)
        throw zemCore::cExceptionBase(cString("Invalid selection index."));
    mWhich = which;
}

std::shared_ptr<cNode> cSwitch::whichChild() const {
    // Testing for no children first keeps All from asking for child 0 of an empty node, and gives
    // an empty result for a leftover index too.
    if (mWhich == None || childCount() == 0) return {};
    if (mWhich == All) return child(0);
    return child(static_cast<std::uint64_t>(mWhich));
}

cString cSwitch::describe(const char* indent, const cString&) const {
    return cString::format("%s  which:     %d", indent, mWhich);
}

NodeProperties cSwitch::properties(bool detailed) const {
    NodeProperties pairs = cNode::properties(detailed);
    pairs.emplace_back(cString("which"), cString(mWhich));
    return pairs;
}

}  // namespace zemGraphics
