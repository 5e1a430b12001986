#pragma once

#include "ui/widgets/cPanel.h"

#include "core/cProgress.h"
#include "core/text/cString.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

class cButton;
class cImageViewer;
class cLabel;
class cProgressBar;

// Shows the state of one long operation: an optional picture on the left,
// an optional title line, a status line that follows the progress's text, a
// bar that follows its value and a "Cancel" button at the bottom right that
// cancels the progress while it allows that. The operation runs elsewhere and
// reaches the panel only through the progress's events, which must come on
// the main thread; the panel never ends the operation nor closes its dialog.
// The children are built when the panel gets its peer. Held by a
// std::shared_ptr; main thread only.
class cProgressPanel : public cPanel {
public:
    cProgressPanel();
    ~cProgressPanel() override;

    // The panel's own peer, then its children.
    void ensurePeer() override;

    std::shared_ptr<zemCore::cProgress> getProgress() const { return mProgress; }
    // Moves this panel's listeners from the previous progress to this one.
    void setProgress(std::shared_ptr<zemCore::cProgress> progress);
    const cString& getTitle() const { return mTitle; }
    // An empty title hides the title line; the lines below move up.
    void setTitle(const cString& title);
    bool isCancelHidden() const { return mCancelHidden; }
    // Hides the button (and the strip it sits in) even for a cancellable
    // progress; its enabled state still follows the progress.
    void setCancelHidden(bool hidden);

    std::shared_ptr<zemImaging::cImage> getImage() const { return mImage; }
    // Shown fitted in a 100 × 100 box left of the lines; empty hides it.
    void setImage(std::shared_ptr<zemImaging::cImage> image);

    // The children; empty until the panel has its peer.
    std::shared_ptr<cProgressBar> getProgressBar() const { return mProgressBar; }
    std::shared_ptr<cLabel> getTitleLabel() const { return mTitleLabel; }
    std::shared_ptr<cLabel> getStatusLabel() const { return mStatusLabel; }
    std::shared_ptr<cButton> getCancelButton() const { return mCancelButton; }
    std::shared_ptr<cImageViewer> getImageViewer() const { return mImageViewer; }
    std::shared_ptr<cPanel> getContentPanel() const { return mContentPanel; }

private:
    void build();
    void layoutContent();
    void updateCancelButton();
    void connectToProgress();
    void disconnectFromProgress();
    void onProgressText(const cString& text);
    void onCancellableChanged(bool);
    void onCancel();

    std::shared_ptr<zemCore::cProgress> mProgress;
    cString mTitle;
    std::shared_ptr<zemImaging::cImage> mImage;
    std::shared_ptr<cProgressBar> mProgressBar;
    std::shared_ptr<cLabel> mTitleLabel;
    std::shared_ptr<cLabel> mStatusLabel;
    std::shared_ptr<cButton> mCancelButton;
    bool mCancelHidden = false;
    std::shared_ptr<cImageViewer> mImageViewer;
    std::shared_ptr<cPanel> mContentPanel;
};

}  // namespace zemUI
