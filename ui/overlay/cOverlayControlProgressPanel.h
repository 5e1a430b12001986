#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include "core/text/cString.h"

#include <memory>

namespace zemCore {
class cProgress;
}

namespace zemUI {

class cOverlayControlProgressBar;
class cOverlayControlTextRegion;

// A bold title, a progress bar and a status line (the progress's text,
// optionally followed by the percentage), stacked from the top. The
// children are made when the panel first gets a parent, and the panel lays
// itself out on every paint, so the status line follows the progress. Main
// thread only.
class cOverlayControlProgressPanel : public cOverlayControlContainer {
public:
    // Option bits.
    static constexpr int kShowsPercentage = 1;
    static constexpr int kShowsTitle = 2;

    explicit cOverlayControlProgressPanel(const zemMath::Rectangle<int>& bounds);
    ~cOverlayControlProgressPanel() override;

    int getOptions() const { return mOptions; }
    // Read when the children are made: set them before the panel gets a
    // parent.
    void setOptions(int options) { mOptions = options; }
    const zemCore::cString& getTitle() const { return mTitle; }
    void setTitle(const zemCore::cString& title);
    const std::shared_ptr<zemCore::cProgress>& getProgress() const { return mProgress; }
    void setProgress(std::shared_ptr<zemCore::cProgress> progress);
    // The progress's text, with " - " and the truncated percentage when
    // bit 0 is set; nothing without a status line or a progress.
    void updateStatusText();

    const std::shared_ptr<cOverlayControlTextRegion>& getTitleLabel() const { return mTitleLabel; }
    const std::shared_ptr<cOverlayControlProgressBar>& getBar() const { return mBar; }
    const std::shared_ptr<cOverlayControlTextRegion>& getStatusLabel() const { return mStatusLabel; }

    void draw(cOverlayControlRenderer& renderer) override;
    void createContents() override;
    void layoutChildren(cOverlayControlRenderer& renderer, bool force) override;

private:
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    int mOptions = kShowsTitle;
    bool mContentsCreated = false;
    zemCore::cString mTitle;
    std::shared_ptr<zemCore::cProgress> mProgress;
    std::shared_ptr<cOverlayControlTextRegion> mTitleLabel;
    std::shared_ptr<cOverlayControlProgressBar> mBar;
    std::shared_ptr<cOverlayControlTextRegion> mStatusLabel;
    // Measured once, the first time the title is laid out; 0 until then.
    float mTitleHeight = 0.0f;
};

}  // namespace zemUI
