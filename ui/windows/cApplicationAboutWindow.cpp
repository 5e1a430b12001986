#include "ui/windows/cApplicationAboutWindow.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/widgets/makeStandardButton.h"
#include "ui/views/cProgressImageViewer.h"

#include "canvas/image/ImageLoading.h"
#include "canvas/cFont.h"
#include "canvas/image/cImage.h"
#include "canvas/cTextRegion.h"

#include "core/text/LocalizedString.h"
#include "core/cApplication.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace zemUI {

namespace {

constexpr std::int32_t kVersionStringId = 551;
// The bar's height when the window lays it out; no peer sizes the bar.
constexpr int kBarHeight = 16;
const zemMath::Color4<float> kWhite{1, 1, 1, 1};

std::vector<std::int32_t> componentsOf(const zemCore::cVersion& version) {
    std::vector<std::int32_t> components;
    const std::string text = version.toString(0).toStdString();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        if (dot > start) components.push_back(std::stoi(text.substr(start, dot - start)));
        start = dot + 1;
    }
    return components;
}

zemGraphics::Alignment alignment(int bits) {
    return static_cast<zemGraphics::Alignment>(bits);
}

// A text region's bounds from layout numbers; the region truncates them.
zemMath::Rectangle<float> rect(float x, float y, float width, float height) {
    return {x, y, width, height};
}

}  // namespace

cApplicationAboutWindow::cApplicationAboutWindow(const cString& imageName) : mImageName(imageName) {}

cApplicationAboutWindow::~cApplicationAboutWindow() {
    if (mCancelButton) mCancelButton->actionPerformed.disconnect(this, &cApplicationAboutWindow::onCancel);
    if (mProgressBar)
        if (auto progress = mProgressBar->getProgress())
            progress->cancellableEvent.disconnect(this, &cApplicationAboutWindow::onCancellableChanged);
}

cString cApplicationAboutWindow::versionLine(const zemCore::cVersion& version) {
    zemCore::cVersion shown = version;
    shown.keepComponents(0, 2);
    auto components = componentsOf(shown);
    while (components.size() > 2 && components.back() == 0) components.pop_back();
    std::string text;
    for (std::size_t i = 0; i < components.size(); ++i) text += (i ? "." : "") + std::to_string(components[i]);
    return zemCore::getLocalizedString(kVersionStringId) + u" " + zemCore::cVersion(cString(text)).toString(1);
}

cString cApplicationAboutWindow::buildNumber(const zemCore::cVersion& version) {
    const auto components = componentsOf(version);
    return cString(components.size() > 3 ? components[3] : 0);
}

void cApplicationAboutWindow::ensurePeer() {
    cAboutWindow::ensurePeer();
    if (!mImageViewer) build();
}

void cApplicationAboutWindow::build() {
    setLayoutManager(std::make_shared<cCustomLayoutManager>());

    const cString name = mImageName.isEmpty() ? cString(u"About") : mImageName;
    bool is2x = false;
    const std::shared_ptr<zemImaging::cImage> image = zemImaging::loadResourceImagePreferring2x(name, is2x);
    const float scale = is2x ? 0.5f : 1.0f;
    const int width = static_cast<int>(static_cast<float>(image->width()) * scale);
    const int height = static_cast<int>(static_cast<float>(image->height()) * scale);
    if (mMetrics.empty()) fillLayoutMetrics(mMetrics, width, height);

    mImageViewer = std::make_shared<cProgressImageViewer>();
    mImageViewer->setImage(image);
    mImageViewer->setScale(scale);

    mProgressText = mImageViewer->getTextRegions().front();
    mProgressText->setTextColor(kWhite);
    mProgressText->setAlignment(alignment(zemGraphics::Left | zemGraphics::VCenter));
    mProgressText->setWordWrap(true);
    mProgressText->font()->setSize(12);

    zemCore::cVersion version;
    if (auto* application = zemCore::cApplication::instance()) version = application->version();

    mVersionText = std::make_shared<zemGraphics::cTextRegion>();
    mVersionText->setText(versionLine(version));
    mVersionText->setTextColor(kWhite);
    mVersionText->setFont(std::make_shared<zemGraphics::cFont>(u"Arial", 12, false, false));
    mVersionText->setAlignment(alignment(zemGraphics::Left | zemGraphics::VCenter));
    mImageViewer->addTextRegion(mVersionText);

    mNoticeText = std::make_shared<zemGraphics::cTextRegion>();
    mNoticeText->setTextColor(kWhite);
    mNoticeText->setFont(std::make_shared<zemGraphics::cFont>(u"Arial", 12, false, false));
    mNoticeText->setAlignment(alignment(zemGraphics::Left | zemGraphics::Bottom));
    mNoticeText->setWordWrap(true);
    mImageViewer->addTextRegion(mNoticeText);

    mBuildText = std::make_shared<zemGraphics::cTextRegion>();
    mBuildText->setVisible(false);
    mBuildText->setText(buildNumber(version));
    mBuildText->setBounds(rect(0, -5, static_cast<float>(width - 10), static_cast<float>(height)), false);
    mBuildText->setAlignment(alignment(zemGraphics::Right | zemGraphics::Bottom));
    mImageViewer->addTextRegion(mBuildText);

    insertComponent(mImageViewer, kAppend);

    mCancelButton = makeStandardButton(StandardButton::Cancel);
    mCancelButton->actionPerformed.connect(this, &cApplicationAboutWindow::onCancel);
    mCancelButton->setVisible(false);
    insertComponent(mCancelButton, kAppend);

    mProgressBar = std::make_shared<cProgressBar>();
    // Laid out at its preferred height, which nothing else gives it.
    mProgressBar->setPreferredSize({0, kBarHeight});
    mProgressBar->setVisible(false);
    insertComponent(mProgressBar, kAppend);

    const Rectangle<int> bounds = getBounds();
    setBounds({bounds.x, bounds.y, width, height});
    setVisible(false);
    setDisplayable(true);
    layoutContents(mMetrics);
}

void cApplicationAboutWindow::fillLayoutMetrics(std::map<int, float>& metrics, int, int) {
    metrics[BarMargin] = 30;
    metrics[BarCentreY] = 300;
    metrics[ProgressTextMargin] = 30;
    metrics[ProgressTextTop] = 253;
    metrics[ProgressTextHeight] = 32;
    metrics[VersionFontSize] = 20;
    metrics[VersionMargin] = 30;
    metrics[VersionTop] = 165;
    metrics[VersionHeight] = 80;
    metrics[NoticeX] = 140;
    metrics[NoticeY] = 324;
    metrics[NoticeWidth] = 340;
    metrics[NoticeHeight] = 54;
    metrics[NoticeFontSize] = 10;
}

void cApplicationAboutWindow::layoutContents(std::map<int, float>& m) {
    if (!mImageViewer) return;
    auto layout = std::dynamic_pointer_cast<cCustomLayoutManager>(getLayoutManager());
    const int windowWidth = getBounds().width;
    const auto windowWidthF = static_cast<float>(windowWidth);
    if (auto progress = mImageViewer->getProgress(); progress && layout) {
        const int barHeight = mProgressBar->getPreferredSize().height;
        const int centreY = static_cast<int>(m[BarCentreY]);
        const int barY = centreY - barHeight / 2;
        const int x0 = static_cast<int>(m[BarMargin]);
        if (progress->isCancellable()) {
            const Rectangle<int>& button = mCancelButton->getBounds();
            layout->setComponentBounds(mProgressBar,
                                       {x0, barY, windowWidth - button.width - 2 * x0 - 7, barHeight});
            layout->setComponentBounds(
                mCancelButton, {windowWidth - button.width - x0, centreY - button.height / 2, button.width,
                                button.height});
            mCancelButton->setVisible(true);
        } else {
            layout->setComponentBounds(mProgressBar, {x0, barY, windowWidth - 2 * x0, barHeight});
            mCancelButton->setVisible(false);
        }
        mProgressBar->setVisible(true);
    } else {
        mCancelButton->setVisible(false);
        mProgressBar->setVisible(false);
    }
    mProgressText->setBounds(rect(m[ProgressTextMargin], m[ProgressTextTop],
                                  windowWidthF - 2 * m[ProgressTextMargin], m[ProgressTextHeight]),
                             false);
    mVersionText->setBounds(rect(m[VersionMargin], m[VersionTop], windowWidthF - 2 * m[VersionMargin],
                                 m[VersionHeight]),
                            false);
    mVersionText->font()->setSize(static_cast<int>(m[VersionFontSize]));
    mNoticeText->setBounds(rect(m[NoticeX], m[NoticeY], m[NoticeWidth], m[NoticeHeight]), false);
    mNoticeText->font()->setSize(static_cast<int>(m[NoticeFontSize]));
}

void cApplicationAboutWindow::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    if (!mImageViewer) ensurePeer();
    if (auto shown = mProgressBar->getProgress())
        shown->cancellableEvent.disconnect(this, &cApplicationAboutWindow::onCancellableChanged);
    mImageViewer->setProgress(progress);
    layoutContents(mMetrics);
    mProgressBar->setProgress(progress);
    if (progress) progress->cancellableEvent.connect(this, &cApplicationAboutWindow::onCancellableChanged);
}

void cApplicationAboutWindow::onCancellableChanged(bool) {
    layoutContents(mMetrics);
}

void cApplicationAboutWindow::onCancel() {
    if (!mImageViewer) return;
    if (auto progress = mImageViewer->getProgress()) progress->cancel();
}

}  // namespace zemUI
