/*
 * Pairs each kind of toolbar model with its Win32 counterpart and returns it through the
 * platform-neutral interface. The objects made here refer back to their models weakly or not at
 * all, so a model can own its counterpart without a reference cycle.
 */
#include "platform/win32/toolbar/cWIN32ToolbarFactory.h"

#include "platform/win32/toolbar/cNativeToolbarButton.h"
#include "platform/win32/toolbar/cNativeToolbarSpacer.h"
#include "platform/win32/toolbar/cWIN32Toolbar.h"
#include "platform/win32/toolbar/cWIN32ToolbarSegmentedButton.h"

namespace zemUI {

std::shared_ptr<cNativeToolbar> cWIN32ToolbarFactory::createToolbarPeer(std::shared_ptr<cToolbar> toolbar) {
    return std::make_shared<cWIN32Toolbar>(std::move(toolbar));
}

std::shared_ptr<cNativeToolbarItem> cWIN32ToolbarFactory::createButtonItem(std::shared_ptr<cToolbarButton> button) {
    return std::make_shared<cNativeToolbarButton>(std::move(button));
}

// Returns the segmented interface, not the plain item one, because the segment toggle events are
// part of it.
std::shared_ptr<cNativeToolbarSegmentedButton> cWIN32ToolbarFactory::createSegmentedButtonItem(
    std::shared_ptr<cToolbarSegmentedButton> button) {
    return std::make_shared<cWIN32ToolbarSegmentedButton>(std::move(button));
}

std::shared_ptr<cNativeToolbarItem> cWIN32ToolbarFactory::createSpacerItem(std::shared_ptr<cToolbarSpacer> spacer) {
    return std::make_shared<cNativeToolbarSpacer>(std::move(spacer));
}

}  // namespace zemUI
