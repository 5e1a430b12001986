#pragma once

#include "ui/toolbar/cToolbarItem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zemUI {

class cImageToggleButtonImageSet;

// One segment of a segmented button: its off and on pictures and tool tip.
class cToolbarButtonSegment {
public:
    cToolbarButtonSegment(std::shared_ptr<cImageToggleButtonImageSet> imageSet, const cString& toolTipText);
    virtual ~cToolbarButtonSegment();

    std::shared_ptr<cImageToggleButtonImageSet> getImageSet() const { return mImageSet; }
    const cString& getToolTipText() const { return mToolTipText; }

private:
    std::shared_ptr<cImageToggleButtonImageSet> mImageSet;
    cString mToolTipText;
};

// A row of image segments of which at most one (selection mode 0) or any
// number (other modes) is selected. The selection keeps the order in which
// segments were selected; every selected segment is one of the segments.
// Main thread only.
class cToolbarSegmentedButton : public cToolbarItem {
public:
    using tSegment = std::shared_ptr<cToolbarButtonSegment>;

    explicit cToolbarSegmentedButton(const cString& identifier);
    ~cToolbarSegmentedButton() override;

    zemCore::EventBase<unsigned> selectionModeChanged;
    zemCore::EventBase<tSegment, std::size_t> segmentInserted;
    // A listener sets the bool to veto.
    zemCore::EventBase<tSegment, bool, bool&> segmentSelectionWillChange;
    zemCore::EventBase<tSegment, bool> segmentSelectionChanged;

    // Also joins the native item's toggle events: a vetoed toggle turns the
    // control back, an accepted one selects without asking again.
    std::shared_ptr<cNativeToolbarItem> createNativeItem() override;

    unsigned getSelectionMode() const { return mSelectionMode; }
    // Existing selections are not trimmed.
    void setSelectionMode(unsigned mode);
    // An index past the end appends. Throws cExceptionBase for a segment
    // already here or one without images, changing nothing.
    void insertSegment(tSegment segment, std::size_t index);
    const std::vector<tSegment>& getSegments() const { return mSegments; }
    // The segment count when absent.
    std::size_t indexOfSegment(const tSegment& segment) const;
    bool isSegmentSelected(const tSegment& segment) const;
    std::size_t selectedSegmentCount() const { return mSelectedSegments.size(); }
    const std::vector<tSegment>& getSelectedSegments() const { return mSelectedSegments; }
    void selectSegment(const tSegment& segment, bool selected);
    // An empty segment with selected false deselects every segment.
    void setSegmentSelected(const tSegment& segment, bool selected, bool askFirst);

private:
    void onNativeWillToggle(tSegment segment, bool& proposed);
    void onNativeToggled(tSegment segment, bool selected);

    unsigned mSelectionMode = 0;
    std::vector<tSegment> mSegments;
    std::vector<tSegment> mSelectedSegments;
};

}  // namespace zemUI
