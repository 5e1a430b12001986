#include "ui/overlay/cOverlayControlProgressPanel.h"

#include "ui/overlay/cOverlayControlProgressBar.h"
#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayControlTextRegion.h"

#include "canvas/cFont.h"
#include "canvas/cTextRegion.h"

#include "core/cProgress.h"

#include <cstdio>
#include <utility>

namespace zemUI {

using zemCore::cString;

namespace {

constexpr auto kProgressTitleAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::HCenter | zemGraphics::VCenter);
constexpr auto kProgressStatusAlignment = static_cast<zemGraphics::Alignment>(zemGraphics::Left | zemGraphics::Top);

std::shared_ptr<cOverlayControlTextRegion> makeProgressLabel(const zemMath::Color4<float>& color,
                                                             zemGraphics::Alignment alignment) {
    auto label = makeOverlayTextRegion();
    const auto& region = label->getTextRegion();
    region->setTextColor(color);
    region->setAlignment(alignment);
    region->setTrimming(zemGraphics::TextTrimming::EllipsisPath);
    return label;
}

}  // namespace

cOverlayControlProgressPanel::cOverlayControlProgressPanel(const zemMath::Rectangle<int>& bounds)
    : cOverlayControlContainer(bounds) {}

cOverlayControlProgressPanel::~cOverlayControlProgressPanel() {
    if (mProgress) {
        mProgress->textEvent.removeListener(listenerId());
        mProgress->progressEvent.removeListener(listenerId());
    }
}

void cOverlayControlProgressPanel::setTitle(const cString& title) {
    mTitle = title;
    if (mTitleLabel) mTitleLabel->getTextRegion()->setText(mTitle);
}

void cOverlayControlProgressPanel::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    if (mProgress) {
        mProgress->textEvent.removeListener(listenerId());
        mProgress->progressEvent.removeListener(listenerId());
    }
    mProgress = std::move(progress);
    if (mBar) mBar->setProgress(mProgress);
    if (mProgress) {
        mProgress->textEvent.addListener(listenerId(), [this](const cString&) { updateStatusText(); });
        mProgress->progressEvent.addListener(listenerId(), [this](float) { updateStatusText(); });
    }
    updateStatusText();
}

void cOverlayControlProgressPanel::updateStatusText() {
    if (!mStatusLabel || !mProgress) return;
    cString text = mProgress->text();
    if ((mOptions & kShowsPercentage) != 0) {
        if (!text.isEmpty()) text += cString(" - ");
        char percentage[16];
        std::snprintf(percentage, sizeof percentage, "%d%%", static_cast<int>(mProgress->progress() * 100.0f));
        text += cString(percentage);
    }
    const auto& region = mStatusLabel->getTextRegion();
    if (region->text() != text) region->setText(text);
}

void cOverlayControlProgressPanel::draw(cOverlayControlRenderer& renderer) {
    layout(renderer);
    cOverlayControlContainer::draw(renderer);
}

void cOverlayControlProgressPanel::createContents() {
    if (mContentsCreated) return;
    const zemMath::Color4<float> textColor = getThemeColor(0);
    if ((mOptions & kShowsTitle) != 0) {
        mTitleLabel = makeProgressLabel(textColor, kProgressTitleAlignment);
        const auto& region = mTitleLabel->getTextRegion();
        auto font = std::make_shared<zemGraphics::cFont>(*region->font());
        font->setSize(font->size() + 4);
        font->setBold(true);
        region->setFont(std::move(font));
        insertControl(mTitleLabel, kAppend);
    }
    mBar = makeProgressBar();
    mBar->setProgress(mProgress);
    insertControl(mBar, kAppend);
    mStatusLabel = makeProgressLabel(textColor, kProgressStatusAlignment);
    insertControl(mStatusLabel, kAppend);
    mContentsCreated = true;
}

void cOverlayControlProgressPanel::layoutChildren(cOverlayControlRenderer& renderer, bool force) {
    const int width = getBounds().width;
    const int height = getBounds().height;
    int y = 0;
    if (mTitleLabel) {
        const auto& region = mTitleLabel->getTextRegion();
        region->setText(mTitle);
        if (mTitleHeight == 0.0f) mTitleHeight = renderer.measureText(*region).height;
        mTitleLabel->setBounds({0, 0, width, static_cast<int>(mTitleHeight) + 4});
        y = mTitleLabel->getBounds().height + 16;
    }
    if (mBar) mBar->setBounds({0, y, width, 20});
    if (mStatusLabel) {
        mStatusLabel->setBounds({0, y + 24, width, height - y - 24});
        updateStatusText();
    }
    cOverlayControlContainer::layoutChildren(renderer, force);
}

}  // namespace zemUI
