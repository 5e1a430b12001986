/*
 * Puts the year into the rights notice, supplies fixed layout numbers and shows any progress
 * through one cThreadedProgress that stays in place while its source changes. makeAboutWindow is
 * the way to a window whose contents already exist; the constructor alone leaves them unbuilt.
 */
#include "app/core/cAboutWindow.h"

#include "system/cThreadedProgress.h"

#include "canvas/cTextRegion.h"

#include "core/text/LocalizedString.h"
#include "core/time/cDate.h"

namespace Lumivor {

namespace {

constexpr std::int32_t noticeText = 638;

}  // namespace

std::shared_ptr<cAboutWindow> cAboutWindow::makeAboutWindow() {
    auto window = std::make_shared<cAboutWindow>();
    // Called on the finished object, since a virtual call inside a base constructor would not
    // reach this class's override.
    window->ensurePeer();
    return window;
}

cAboutWindow::cAboutWindow() : zemUI::cApplicationAboutWindow(zemCore::cString(u"About")) {}

cAboutWindow::~cAboutWindow() = default;

void cAboutWindow::ensurePeer() {
    zemUI::cApplicationAboutWindow::ensurePeer();
    if (const auto notice = getNoticeText())
        notice->setText(zemCore::getLocalizedString(noticeText)
                            .replaceAll(zemCore::cString(u"<YEAR>"), zemCore::cString(zemCore::cDate::today().getYear())));
}

void cAboutWindow::showProgress(std::shared_ptr<zemCore::cProgress> progress) {
    // Handing back what getThreadedProgress returned would otherwise make the threaded progress
    // its own source.
    if (progress && progress == mThreadedProgress) return;
    if (!progress) {
        setProgress(nullptr);
        mThreadedProgress.reset();
        return;
    }
    if (!mThreadedProgress) {
        mThreadedProgress = std::make_shared<zemUI::cThreadedProgress>();
        mThreadedProgress->setCompletionDelay(completionPauseMilliseconds);
        setProgress(mThreadedProgress);
    }
    mThreadedProgress->setSource(std::move(progress));
}

void cAboutWindow::setBuildNumberShown(bool shown) {
    // The build text may not exist before ensurePeer, and is tested again afterwards.
    if (!getBuildText()) ensurePeer();
    if (const auto build = getBuildText()) build->setVisible(shown);
}

void cAboutWindow::fillLayoutMetrics(std::map<int, float>& metrics, int width, int height) {
    metrics[BarMargin] = 24;
    metrics[BarCentreY] = 298;
    metrics[ProgressTextMargin] = 30;
    metrics[ProgressTextTop] = 253;
    metrics[ProgressTextHeight] = 32;
    metrics[VersionFontSize] = 20;
    metrics[VersionMargin] = 25;
    metrics[VersionTop] = 169;
    metrics[VersionHeight] = 80;
    metrics[NoticeX] = 20;
    metrics[NoticeY] = 18;
    // 20 on each side: a width of 600 leaves 560.
    metrics[NoticeWidth] = static_cast<float>(width - 40);
    metrics[NoticeHeight] = static_cast<float>(height - 36);
    // 7 points (9 pixels at 96 dots per inch) could not be read.
    metrics[NoticeFontSize] = 9;
}

}  // namespace Lumivor
