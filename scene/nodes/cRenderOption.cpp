/*
 * Builds render option nodes and reports their settings in two forms: a three-line text, and name
 * and value pairs appended to the base node's list. Both take the mode's name from one helper, so
 * they agree on it.
 */
#include "scene/nodes/cRenderOption.h"

#include "core/text/cString.h"

using zemCore::cString;

namespace zemGraphics {

namespace {

// Keep shows as Polygonal, the mode a frame starts with.
const char* renderModeName(RenderMode mode) {
    switch (mode) {
        case RenderMode::Lines: return "Lines";
        case RenderMode::Points: return "Points";
        case RenderMode::LinePoints: return "LinePoints";
        // Takes any value outside the three cases as well, so the result is never null and can go
        // straight into a %s.
        default: return "Polygonal";
    }
}

}  // namespace

cRenderOption::cRenderOption(const cString& name) : cNode(NodeType::RenderOption, name) {}

cRenderOption::~cRenderOption() = default;

std::shared_ptr<cRenderOption> cRenderOption::create() { return std::make_shared<cRenderOption>(cString()); }

cString cRenderOption::describe(const char* indent, const cString& lineEnd) const {
    const char* end = lineEnd.utf8();
    cString text = cString::format("%s  renderMode: %s%s", indent, renderModeName(renderMode), end);
    text += cString::format("%s  LineWidth: %.1f%s", indent, LineWidth, end);
    // The last line carries no line end; a caller that joins texts adds it. One decimal is shown,
    // so a size of 0.04 reads 0.0 although it is above 0.
    text += cString::format("%s  PointSize: %.1f", indent, PointSize);
    return text;
}

NodeProperties cRenderOption::properties(bool detailed) const {
    NodeProperties list = cNode::properties(detailed);
    list.emplace_back("renderMode", renderModeName(renderMode));
    list.emplace_back("LineWidth", cString(LineWidth));
    list.emplace_back("PointSize", cString(PointSize));
    return list;
}

}  // namespace zemGraphics
