#include "ui/widgets/cIconLabel.h"

#include "ui/layout/cCustomLayoutManager.h"
#include "ui/views/cImageViewer.h"
#include "ui/widgets/cLabel.h"

#include "canvas/image/cImage.h"

#include <algorithm>

namespace zemUI {

namespace {

// Between the picture and the text, and added to the text's width.
constexpr int kGap = 2;

}  // namespace

cIconLabel::cIconLabel()
    : mLabel(std::make_shared<cLabel>()), mImageViewer(std::make_shared<cImageViewer>()) {
    mImageViewer->setBackgroundMode(kTransparentBackground);
    mImageViewer->repaint();
    mImageViewer->setScalingMode(ImageScalingMode::FitAndCenter);
    mImageViewer->setVisible(false);
    boundsChanged.connect(this, &cIconLabel::onBoundsChanged);
    mLabel->preferredSizeChanged.connect(this, &cIconLabel::onLabelPreferredSizeChanged);
}

cIconLabel::~cIconLabel() {
    // The label may outlive the panel (getLabel hands it out), and the
    // component part fires as it goes.
    boundsChanged.disconnect(this, &cIconLabel::onBoundsChanged);
    mLabel->preferredSizeChanged.disconnect(this, &cIconLabel::onLabelPreferredSizeChanged);
}

void cIconLabel::setImage(std::shared_ptr<zemImaging::cImage> image) {
    const bool shown = image != nullptr;
    mImageViewer->setImage(std::move(image));
    mImageViewer->setVisible(shown);
    layoutContents();
}

void cIconLabel::ensurePeer() {
    cPanel::ensurePeer();
    mLayout = std::make_shared<cCustomLayoutManager>();
    setLayoutManager(mLayout);
    // A second run finds the two in the panel already: they only take
    // their places in the new layout.
    for (const std::shared_ptr<cComponent>& child :
         {std::static_pointer_cast<cComponent>(mLabel), std::static_pointer_cast<cComponent>(mImageViewer)}) {
        if (indexOf(child) >= 0)
            mLayout->setComponentBounds(child, {0, 0, 0, 0});
        else
            mLayout->addComponent(child, {0, 0, 0, 0}, kAppend);
    }
    layoutContents();
}

void cIconLabel::layoutContents() {
    if (!mLayout) return;
    mLayout->clearConstraints();
    const int width = getBounds().width;
    const int height = getBounds().height;
    const Dimension2<int>& preferred = mLabel->getPreferredSize();
    const auto& image = mImageViewer->getImage();
    if (!image) {
        if (mImageViewer->isVisible()) mImageViewer->setVisible(false);
        mLayout->setComponentBounds(mLabel, {0, 0, width, height});
        return;
    }
    const int imageWidth = static_cast<int>(image->width());
    // The text never gets less than nothing, however narrow the panel.
    const int textWidth = std::max(0, std::min(preferred.width + kGap, width - (imageWidth + kGap)));
    int x = 0;
    const int alignment = mLabel->getAlignment();
    if (alignment & zemGraphics::HCenter)
        x = width / 2 - textWidth / 2;
    else if (alignment & zemGraphics::Right)
        x = width - textWidth;
    // Left-aligned text, or centred text too wide to leave the picture room
    // on its left, moves right so that the picture stays inside the panel.
    x = std::max(x, imageWidth + kGap);
    if (!mImageViewer->isVisible()) mImageViewer->setVisible(true);
    mLayout->setComponentBounds(mImageViewer,
                                {x - (imageWidth + kGap), height / 2 - preferred.height / 2, imageWidth, preferred.height});
    mLayout->setComponentBounds(mLabel, {x, 0, textWidth, height});
}

void cIconLabel::onBoundsChanged(const Rectangle<int>&, const Rectangle<int>&) { layoutContents(); }

void cIconLabel::onLabelPreferredSizeChanged(const Dimension2<int>&, const Dimension2<int>&) { layoutContents(); }

}  // namespace zemUI
