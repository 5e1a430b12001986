#pragma once

#include "ui/views/cImageViewer.h"

#include <memory>
#include <vector>

namespace zemCore {
class cProgress;
class cString;
}  // namespace zemCore

namespace zemGraphics {
class cTextRegion;
}

namespace zemUI {

// An image viewer that draws text regions over its image, in order, and
// keeps the first region's text equal to the text of the progress it
// follows: a change of that text repaints only the first region's box. The
// regions are shared with whoever made them, who may keep changing their
// bounds, fonts and visibility; such changes show at the next repaint.
//
// The progress is held strongly and followed until setProgress replaces it;
// its text events must arrive on the main thread. Held by std::shared_ptr
// only; main thread only.
class cProgressImageViewer : public cImageViewer {
public:
    // With one region of the default alignment (Left + Bottom).
    cProgressImageViewer();
    ~cProgressImageViewer() override;

    // The image viewer's background and image, then the regions.
    void paint(zemGraphics::cGraphics2D& canvas) override;

    // Appended as it is (a region may come twice); no repaint.
    void addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);
    const std::vector<std::shared_ptr<zemGraphics::cTextRegion>>& getTextRegions() const { return mTextRegions; }

    // Follows the new progress (none: the first region's text becomes
    // empty) and repaints.
    void setProgress(std::shared_ptr<zemCore::cProgress> progress);
    const std::shared_ptr<zemCore::cProgress>& getProgress() const { return mProgress; }

private:
    void onProgressText(const zemCore::cString& text);

    std::shared_ptr<zemCore::cProgress> mProgress;
    // Never empty: the first region is made by the constructor.
    std::vector<std::shared_ptr<zemGraphics::cTextRegion>> mTextRegions;
};

}  // namespace zemUI
