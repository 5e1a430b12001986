#pragma once

#include "platform/win32/toolbar/cWIN32ToolbarItem.h"

#include "ui/toolbar/cNativeToolbarItem.h"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace zemUI {

class cImageToggleButton;
class cPanel;
class cToolbarButtonSegment;
class cToolbarSegmentedButton;

// The native item of a segmented button: a transparent panel with one image
// toggle button per segment, in segment order, each showing the segment's
// pictures only (sized to them, no focus rectangle) with its tool tip. A
// click on a segment asks segmentWillToggle with the proposed value first
// (a listener that turns it back keeps the toggle as it was), then reports
// segmentToggled. Selections made in the model are shown without either.
//
// Held by its segmented button; main thread only.
class cWIN32ToolbarSegmentedButton : public cWIN32ToolbarItem, public cNativeToolbarSegmentedButton {
public:
    explicit cWIN32ToolbarSegmentedButton(std::shared_ptr<cToolbarSegmentedButton> button);
    ~cWIN32ToolbarSegmentedButton() override;

    // The toggle button of a segment in the current component; empty
    // without one.
    std::shared_ptr<cImageToggleButton> getSegmentButton(const std::shared_ptr<cToolbarButtonSegment>& segment) const;

protected:
    std::shared_ptr<cComponent> createComponent() override;
    void componentReleased() override;

private:
    void addSegmentButton(const std::shared_ptr<cToolbarButtonSegment>& segment, std::size_t index);

    void onSegmentInserted(std::shared_ptr<cToolbarButtonSegment> segment, std::size_t index);
    void onSegmentSelectionChanged(std::shared_ptr<cToolbarButtonSegment> segment, bool selected);

    std::weak_ptr<cToolbarSegmentedButton> mButton;
    std::shared_ptr<cPanel> mPanel;
    std::vector<std::pair<std::shared_ptr<cToolbarButtonSegment>, std::shared_ptr<cImageToggleButton>>> mSegmentButtons;
    // Set while the model's selection is shown: those changes are no clicks.
    bool mShowingModel = false;
};

}  // namespace zemUI
