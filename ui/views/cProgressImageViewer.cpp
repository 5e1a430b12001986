/*
 * Draws text regions over an image and keeps the first one showing the text of a followed
 * progress. The constructor makes that first region, so front() below needs no check. setProgress
 * moves the text listener from the old progress to the new one, and the destructor takes it off
 * the last.
 */
#include "ui/views/cProgressImageViewer.h"

#include "canvas/cGraphics2D.h"
#include "canvas/cTextRegion.h"
#include "core/cProgress.h"

namespace zemUI {

cProgressImageViewer::cProgressImageViewer() {
    mTextRegions.push_back(std::make_shared<zemGraphics::cTextRegion>());
}

cProgressImageViewer::~cProgressImageViewer() {
    if (mProgress) mProgress->textEvent.disconnect(this, &cProgressImageViewer::onProgressText);
}

void cProgressImageViewer::paint(zemGraphics::cGraphics2D& canvas) {
    cImageViewer::paint(canvas);
    for (const auto& region : mTextRegions) canvas.drawTextRegion(*region);
}

void cProgressImageViewer::addTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region) {
    mTextRegions.push_back(std::move(region));
}

void cProgressImageViewer::setProgress(std::shared_ptr<zemCore::cProgress> progress) {
    if (mProgress) mProgress->textEvent.disconnect(this, &cProgressImageViewer::onProgressText);
    mProgress = std::move(progress);
    if (mProgress) {
        mProgress->textEvent.connect(this, &cProgressImageViewer::onProgressText);
        // The current text is taken over here, or the region would show the previous progress's
        // text until the next event.
        mTextRegions.front()->setText(mProgress->text());
    } else {
        mTextRegions.front()->setText(zemCore::cString());
    }
    repaint();
}

void cProgressImageViewer::onProgressText(const zemCore::cString& text) {
    auto& region = *mTextRegions.front();
    region.setText(text);
    // An empty region gives a box with right < left: nothing until the next
    // full repaint.
    const Rectangle<int>& bounds = region.bounds();
    // The box's right and bottom are inclusive: x 10 and width 20 give 10 to 29.
    repaint(sRepaintBox{bounds.x, bounds.y, bounds.x + bounds.width - 1, bounds.y + bounds.height - 1});
}

}  // namespace zemUI
