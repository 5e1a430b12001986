/*
 * Shows the segments of a segmented button as a row of toggles and carries selection both ways.
 * User clicks go from a toggle's listeners to segmentWillToggle and segmentToggled; model changes
 * go from onSegmentSelectionChanged to the toggle, with mShowingModel silencing those same
 * listeners. mSegmentButtons links segments to toggles and keeps the same order as the panel's
 * children. Initial segments and later insertions both pass through addSegmentButton.
 */
#include "platform/win32/toolbar/cWIN32ToolbarSegmentedButton.h"

#include "ui/layout/cRowLayoutManager.h"
#include "ui/toolbar/cToolbarSegmentedButton.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cImageToggleButton.h"

#include "canvas/imageset/cImageSet.h"

#include <algorithm>
#include <cstdint>

namespace zemUI {

namespace {

constexpr int kSegmentGap = 2;

}  // namespace

cWIN32ToolbarSegmentedButton::cWIN32ToolbarSegmentedButton(std::shared_ptr<cToolbarSegmentedButton> button)
    : cWIN32ToolbarItem(button), mButton(button) {
    if (!button) return;
    button->segmentInserted.connect(this, &cWIN32ToolbarSegmentedButton::onSegmentInserted);
    button->segmentSelectionChanged.connect(this, &cWIN32ToolbarSegmentedButton::onSegmentSelectionChanged);
}

cWIN32ToolbarSegmentedButton::~cWIN32ToolbarSegmentedButton() {
    // Needed in this destructor, while componentReleased still reaches this class: the toggles'
    // listeners hold a plain pointer to this object.
    releaseComponent();
    // Gone already while the segmented button itself is being destroyed.
    if (auto button = mButton.lock()) {
        button->segmentInserted.disconnect(this, &cWIN32ToolbarSegmentedButton::onSegmentInserted);
        button->segmentSelectionChanged.disconnect(this, &cWIN32ToolbarSegmentedButton::onSegmentSelectionChanged);
    }
}

std::shared_ptr<cImageToggleButton> cWIN32ToolbarSegmentedButton::getSegmentButton(
    const std::shared_ptr<cToolbarButtonSegment>& segment) const {
    // A linear search by identity; a null result covers an unknown segment as well as an item with
    // no component at the moment.
    for (const auto& [each, toggle] : mSegmentButtons)
        if (each == segment) return toggle;
    return nullptr;
}

std::shared_ptr<cComponent> cWIN32ToolbarSegmentedButton::createComponent() {
    auto button = mButton.lock();
    if (!button) return nullptr;
    auto panel = std::make_shared<cBackgroundPanel>();
    panel->setBackgroundMode(cComponent::kTransparentBackground);
    auto layout = std::make_shared<cRowLayoutManager>(kSegmentGap);
    layout->setUsePreferredWidths(true);
    panel->setLayoutManager(layout);
    // Set before the loop, because addSegmentButton returns early without mPanel.
    mPanel = panel;
    const auto& segments = button->getSegments();
    for (std::size_t i = 0; i < segments.size(); ++i) addSegmentButton(segments[i], i);
    return mPanel;
}

void cWIN32ToolbarSegmentedButton::componentReleased() {
    // The same key as in addSegmentButton, so this removes exactly the listeners added there. A
    // toggle handed out by getSegmentButton may live on and must not call back into this object.
    const auto owner = reinterpret_cast<std::uintptr_t>(this);
    for (const auto& [segment, toggle] : mSegmentButtons) {
        toggle->selectedWillChange.removeListener(owner);
        toggle->selectedChanged.removeListener(owner);
    }
    mSegmentButtons.clear();
    mPanel.reset();
}

void cWIN32ToolbarSegmentedButton::addSegmentButton(const std::shared_ptr<cToolbarButtonSegment>& segment,
                                                    std::size_t index) {
    auto button = mButton.lock();
    // An insertion while no panel exists is dropped here; the next createComponent reads all
    // segments from the model anyway.
    if (!mPanel || !button || !segment) return;
    // The selection is given before the listeners are added, so the starting state is not reported
    // as a click.
    auto toggle = std::make_shared<cImageToggleButton>(cString(), button->isSegmentSelected(segment));
    toggle->setTextLocation(TextLocation::ImageOnly);
    toggle->setImageSet(segment->getImageSet());
    toggle->setToolTipText(segment->getToolTipText());
    toggle->setBackgroundMode(cComponent::kTransparentBackground);
    toggle->setShowsFocusRect(false);
    toggle->setSizeToImage(true);
    toggle->setMinimumSize({20, 20});
    const auto owner = reinterpret_cast<std::uintptr_t>(this);
    // The segment is held weakly: the model may outlive this item's panel
    // and the other way round.
    const std::weak_ptr<cToolbarButtonSegment> weakSegment = segment;
    // The proposed value is passed on by reference, so what a segmentWillToggle listener writes
    // gets back to the toggle before it changes.
    toggle->selectedWillChange.addListener(owner, [this, weakSegment](bool& proposed) {
        if (mShowingModel) return;
        if (auto each = weakSegment.lock()) segmentWillToggle.fire(each, proposed);
    });
    toggle->selectedChanged.addListener(owner, [this, weakSegment](bool selected) {
        if (mShowingModel) return;
        if (auto each = weakSegment.lock()) segmentToggled.fire(each, selected);
    });
    // Clamped because the list can be shorter than the model's. With segments A, null, B the null
    // is skipped, so B arrives with index 2 while the list holds one entry and goes in at 1. Using
    // one position for both the list and the panel keeps them aligned.
    const std::size_t at = std::min(index, mSegmentButtons.size());
    mSegmentButtons.insert(mSegmentButtons.begin() + static_cast<std::ptrdiff_t>(at), {segment, toggle});
    mPanel->insertComponent(toggle, at);
    // The row hears of its children's preferred sizes only when they change:
    // a new child's must enter the panel's (the item's size) at once.
    if (auto layout = mPanel->getLayoutManager()) layout->updatePreferredSize();
}

void cWIN32ToolbarSegmentedButton::onSegmentInserted(std::shared_ptr<cToolbarButtonSegment> segment,
                                                     std::size_t index) {
    addSegmentButton(segment, index);
}

void cWIN32ToolbarSegmentedButton::onSegmentSelectionChanged(std::shared_ptr<cToolbarButtonSegment> segment,
                                                             bool selected) {
    auto toggle = getSegmentButton(segment);
    if (!toggle) return;
    // The flag must surround setSelected, whose change events would otherwise be sent back as if
    // the user had clicked. It covers all toggles of this item, not just this one.
    mShowingModel = true;
    toggle->setSelected(selected);
    mShowingModel = false;
}

}  // namespace zemUI
