#include "ui/widgets/cLabeledComponent.h"

#include "ui/layout/cBorderLayoutManager.h"
#include "ui/widgets/cLabel.h"

namespace zemUI {

cLabeledComponent::cLabeledComponent(const cString& text, std::shared_ptr<cComponent> component, int labelRegion,
                                     int gap)
    : mLabel(std::make_shared<cLabel>(text)), mLabelRegion(labelRegion), mGap(gap) {
    setComponent(std::move(component));
}

cLabeledComponent::~cLabeledComponent() = default;

void cLabeledComponent::setComponent(std::shared_ptr<cComponent> component) {
    const bool hasPeer = getPeer() != nullptr;
    if (mComponent && hasPeer) removeComponent(mComponent);
    mComponent = std::move(component);
    if (!mComponent || !hasPeer) return;
    if (auto layout = std::dynamic_pointer_cast<cBorderLayoutManager>(getLayoutManager()))
        layout->addComponent(mComponent, cBorderLayoutManager::kCentre, kAppend);
}

void cLabeledComponent::ensurePeer() {
    cPanel::ensurePeer();
    createContents();
}

void cLabeledComponent::createContents() {
    auto layout = std::make_shared<cBorderLayoutManager>(mGap);
    // Keeps the label and the component to their maximum sizes, centred in
    // their regions, rather than stretched over them.
    layout->setStretchToFill(false);
    // ensurePeer runs this every time, and the container refuses a child it
    // already holds. Children left from an earlier run only get their regions,
    // entered before the layout is linked so that it does not insert them.
    const bool labelHeld = indexOf(mLabel) >= 0;
    const bool componentHeld = mComponent && indexOf(mComponent) >= 0;
    if (labelHeld) layout->addComponent(mLabel, mLabelRegion, kAppend);
    if (componentHeld) layout->addComponent(mComponent, cBorderLayoutManager::kCentre, kAppend);
    setLayoutManager(layout);
    mLabel->setAlignment(zemGraphics::VCenter);
    mLabel->setTransparent(true);
    if (!labelHeld) layout->addComponent(mLabel, mLabelRegion, kAppend);
    if (mComponent && !componentHeld) layout->addComponent(mComponent, cBorderLayoutManager::kCentre, kAppend);
}

}  // namespace zemUI
