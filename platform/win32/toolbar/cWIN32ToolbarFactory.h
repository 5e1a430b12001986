#pragma once

#include "ui/toolbar/cNativeToolbar.h"

#include <memory>

namespace zemUI {

// Makes the window system's toolbar (cWIN32Toolbar) and the native items of
// toolbar buttons, segmented buttons and spacers.
class cWIN32ToolbarFactory : public cNativeToolbarFactory {
public:
    std::shared_ptr<cNativeToolbar> createToolbarPeer(std::shared_ptr<cToolbar> toolbar) override;
    std::shared_ptr<cNativeToolbarItem> createButtonItem(std::shared_ptr<cToolbarButton> button) override;
    std::shared_ptr<cNativeToolbarSegmentedButton> createSegmentedButtonItem(
        std::shared_ptr<cToolbarSegmentedButton> button) override;
    std::shared_ptr<cNativeToolbarItem> createSpacerItem(std::shared_ptr<cToolbarSpacer> spacer) override;
};

}  // namespace zemUI
