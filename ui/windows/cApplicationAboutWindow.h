#pragma once

#include "ui/windows/cAboutWindow.h"

#include "core/cProgress.h"
#include "core/text/cString.h"
#include "core/cVersion.h"

#include <map>
#include <memory>

namespace zemGraphics {
class cTextRegion;
}

namespace zemUI {

class cButton;
class cProgressBar;
class cProgressImageViewer;

// The borderless about and start-up window of the application, built from
// one picture of the resources: the version and a notice over it, a hidden
// build number, and, while a progress is attached, a bar with the progress's
// text above it and, while the progress can be cancelled, a Cancel button.
// Positions come from a table of layout numbers that a subclass may fill
// differently. The content is built on the first ensurePeer. Held by a
// std::shared_ptr; main thread only, but for the about window's dismiss and
// applyTaskbarPresence.
class cApplicationAboutWindow : public cAboutWindow {
public:
    // Keys of the layout numbers; the margins are left and right alike.
    enum Metric : int {
        BarMargin = 0,
        BarCentreY = 1,       // also the Cancel button's vertical centre
        ProgressTextMargin = 2,
        ProgressTextTop = 3,
        ProgressTextHeight = 4,
        VersionFontSize = 5,
        VersionMargin = 6,
        VersionTop = 7,
        VersionHeight = 8,
        NoticeX = 9,
        NoticeY = 10,
        NoticeWidth = 11,
        NoticeHeight = 12,
        NoticeFontSize = 13,
    };

    // imageName: the picture's resource name; empty means "About". A "-2x"
    // variant is drawn at half scale, so the window keeps the plain size.
    explicit cApplicationAboutWindow(const cString& imageName);
    ~cApplicationAboutWindow() override;

    void ensurePeer() override;

    // An empty progress hides the bar and the button again. Builds the
    // content first when it is not built yet.
    virtual void setProgress(std::shared_ptr<zemCore::cProgress> progress);
    // The base ignores the size and fills the numbers of a 500 × 388 picture.
    virtual void fillLayoutMetrics(std::map<int, float>& metrics, int width, int height);
    virtual void layoutContents(std::map<int, float>& metrics);

    // "Version" and the version's first three components, less trailing
    // zero components beyond the second ("4.1.0.123" gives "Version 4.1").
    [[nodiscard]] static cString versionLine(const zemCore::cVersion& version);
    // The fourth component, "0" when there is none.
    [[nodiscard]] static cString buildNumber(const zemCore::cVersion& version);

    const std::map<int, float>& getMetrics() const { return mMetrics; }
    const cString& getImageName() const { return mImageName; }
    // The parts; empty until the content is built.
    std::shared_ptr<cProgressBar> getProgressBar() const { return mProgressBar; }
    std::shared_ptr<cButton> getCancelButton() const { return mCancelButton; }
    std::shared_ptr<cProgressImageViewer> getImageViewer() const { return mImageViewer; }
    std::shared_ptr<zemGraphics::cTextRegion> getProgressText() const { return mProgressText; }
    std::shared_ptr<zemGraphics::cTextRegion> getVersionText() const { return mVersionText; }
    // Its text is the subclass's (the application's notice line).
    std::shared_ptr<zemGraphics::cTextRegion> getNoticeText() const { return mNoticeText; }
    std::shared_ptr<zemGraphics::cTextRegion> getBuildText() const { return mBuildText; }

protected:
    std::map<int, float> mMetrics;

private:
    void build();
    void onCancellableChanged(bool);
    void onCancel();

    cString mImageName;
    std::shared_ptr<cProgressBar> mProgressBar;
    std::shared_ptr<cButton> mCancelButton;
    std::shared_ptr<cProgressImageViewer> mImageViewer;
    std::shared_ptr<zemGraphics::cTextRegion> mProgressText;
    std::shared_ptr<zemGraphics::cTextRegion> mVersionText;
    std::shared_ptr<zemGraphics::cTextRegion> mNoticeText;
    std::shared_ptr<zemGraphics::cTextRegion> mBuildText;
};

}  // namespace zemUI
