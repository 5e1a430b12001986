/*
 * Decides whether a view follows the pointer: first the view's own pointer and focus state, then
 * the tool that the shared tool manager holds at this moment, read afresh on each call.
 */
#include "app/views/HoverActive.h"

#include "app/core/CoreManagers.h"

#include "ui/views/cGraphicsView.h"

#include <memory>

namespace Lumivor {

bool isCurrentTool(const zemUI::cGraphicsView&, ToolType tool) {
    const std::shared_ptr<cToolManager> tools = toolManager();
    return tools && tools->getTool() == tool;
}

bool isHoverActive(const zemUI::cGraphicsView& view) {
    if (!view.isMouseInside() && !view.isActive()) return false;
    return isCurrentTool(view, ToolType::Highlight) || isCurrentTool(view, ToolType::Dissect) ||
           isCurrentTool(view, ToolType::Pins);
}

}  // namespace Lumivor
