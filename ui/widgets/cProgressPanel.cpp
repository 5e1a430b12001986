#include "ui/widgets/cProgressPanel.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/layout/cCustomLayoutManager.h"
#include "ui/views/cImageViewer.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/widgets/makeStandardButton.h"

#include "canvas/cFont.h"
#include "canvas/image/cImage.h"

#include <algorithm>
#include <utility>

namespace zemUI {

namespace {

constexpr int kLineWidth = 450;
const Inset<int> kInsets{30, 30, 30, 16};

}  // namespace

cProgressPanel::cProgressPanel() = default;

cProgressPanel::~cProgressPanel() {
    // The progress may outlive the panel (the operation keeps it).
    disconnectFromProgress();
    if (mCancelButton) mCancelButton->actionPerformed.disconnect(this, &cProgressPanel::onCancel);
}

void cProgressPanel::ensurePeer() {
    cPanel::ensurePeer();
    // The container calls this again only through a direct call; the
    // children exist once.
    if (!mContentPanel) build();
}

void cProgressPanel::build() {
    auto layout = std::make_shared<cBorderLayoutManager>(0);
    layout->setIncludeInvisible(false);
    setLayoutManager(layout);

    mContentPanel = std::make_shared<cPanel>();
    auto content = std::make_shared<cCustomLayoutManager>();
    content->setIncludeInvisible(false);
    mContentPanel->setLayoutManager(content);

    mTitleLabel = std::make_shared<cLabel>();
    mTitleLabel->setText(mTitle);
    mTitleLabel->setTransparent(true);
    mTitleLabel->setFont(zemGraphics::cFont::systemFont({}));
    mTitleLabel->setVisible(false);
    mContentPanel->insertComponent(mTitleLabel, kAppend);

    mStatusLabel = std::make_shared<cLabel>();
    mStatusLabel->setTransparent(true);
    mStatusLabel->setWordWrap(true);
    mContentPanel->insertComponent(mStatusLabel, kAppend);

    mProgressBar = std::make_shared<cProgressBar>();
    mContentPanel->insertComponent(mProgressBar, kAppend);

    mImageViewer = std::make_shared<cImageViewer>();
    // Fitted and centred, so the picture does not size the viewer.
    mImageViewer->setScalingMode(ImageScalingMode::FitAndCenter);
    mImageViewer->setBackgroundColor(Color4<unsigned char>(0, 0, 0, 0));
    mImageViewer->setVisible(false);
    mImageViewer->setImage(mImage);
    mContentPanel->insertComponent(mImageViewer, kAppend);

    layout->addComponent(mContentPanel, cBorderLayoutManager::kCentre, kAppend);

    auto buttonPanel = std::make_shared<cPanel>();
    auto buttonLayout = std::make_shared<cBorderLayoutManager>(0);
    buttonPanel->setLayoutManager(buttonLayout);
    mCancelButton = makeStandardButton(StandardButton::Cancel);
    mCancelButton->actionPerformed.connect(this, &cProgressPanel::onCancel);
    buttonLayout->addComponent(mCancelButton, cBorderLayoutManager::kRight, kAppend);
    buttonLayout->addComponent(std::make_shared<cPanel>(), cBorderLayoutManager::kCentre, kAppend);
    layout->addComponent(buttonPanel, cBorderLayoutManager::kBottom, kAppend);

    layoutContent();
    if (mProgress) {
        mStatusLabel->setText(mProgress->text());
        mProgressBar->setProgress(mProgress);
    }
    updateCancelButton();
}

void cProgressPanel::layoutContent() {
    if (!mContentPanel) return;
    auto layout = std::dynamic_pointer_cast<cCustomLayoutManager>(mContentPanel->getLayoutManager());
    if (!layout) return;
    setInsets(kInsets);
    const bool hasTitle = !mTitle.isEmpty();
    int x0 = 0;
    int y = 0;
    int h = hasTitle ? 104 : 74;
    if (mImage) {
        layout->setComponentBounds(mImageViewer, {0, 0, 100, 100});
        mImageViewer->setVisible(true);
        x0 = 120;
        h = hasTitle ? 84 : 54;
        // The lines are centred on the picture's middle.
        y = 50 - h / 2;
    } else {
        layout->removeConstraint(mImageViewer);
        mImageViewer->setVisible(false);
    }
    if (hasTitle) {
        layout->setComponentBounds(mTitleLabel, {x0, y, kLineWidth, 20});
        mTitleLabel->setVisible(true);
        y += 30;
    } else {
        layout->removeConstraint(mTitleLabel);
        mTitleLabel->setVisible(false);
    }
    layout->setComponentBounds(mStatusLabel, {x0, y, kLineWidth, 20});
    y += 30;
    layout->setComponentBounds(mProgressBar, {x0, y, kLineWidth, 24});
    setMinimumSize({x0 + kLineWidth, std::max(h, 100)});
}

void cProgressPanel::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    disconnectFromProgress();
    mProgress = std::move(progress);
    connectToProgress();
    if (mStatusLabel) mStatusLabel->setText(mProgress ? mProgress->text() : cString());
    if (mProgressBar) mProgressBar->setProgress(mProgress);
    updateCancelButton();
}

void cProgressPanel::setTitle(const cString& title) {
    mTitle = title;
    if (!mTitleLabel) return;
    mTitleLabel->setText(mTitle);
    layoutContent();
}

void cProgressPanel::setImage(std::shared_ptr<zemImaging::cImage> image) {
    mImage = std::move(image);
    if (!mImageViewer) return;
    mImageViewer->setImage(mImage);
    layoutContent();
}

void cProgressPanel::setCancelHidden(bool hidden) {
    if (hidden == mCancelHidden) return;
    mCancelHidden = hidden;
    updateCancelButton();
}

void cProgressPanel::updateCancelButton() {
    if (!mCancelButton) return;
    const bool cancellable = mProgress && mProgress->isCancellable();
    mCancelButton->setEnabled(cancellable);
    const bool visible = (mProgress ? cancellable : true) && !mCancelHidden;
    mCancelButton->setVisible(visible);
    // A hidden button takes no room: its strip goes with it.
    if (auto strip = mCancelButton->getParent()) strip->setVisible(visible);
}

void cProgressPanel::connectToProgress() {
    if (!mProgress) return;
    mProgress->textEvent.connect(this, &cProgressPanel::onProgressText);
    mProgress->cancellableEvent.connect(this, &cProgressPanel::onCancellableChanged);
}

void cProgressPanel::disconnectFromProgress() {
    if (!mProgress) return;
    mProgress->textEvent.disconnect(this, &cProgressPanel::onProgressText);
    mProgress->cancellableEvent.disconnect(this, &cProgressPanel::onCancellableChanged);
}

void cProgressPanel::onProgressText(const cString& text) {
    if (mStatusLabel) mStatusLabel->setText(text);
}

void cProgressPanel::onCancellableChanged(bool) {
    updateCancelButton();
}

void cProgressPanel::onCancel() {
    if (mProgress) mProgress->cancel();
    if (mCancelButton) mCancelButton->setEnabled(false);
}

}  // namespace zemUI
