/*
 * Joins a slider's value event to a label: onValueChanged passes the value to the label function
 * and shows the text it returns. setLabelFunction calls the function at once, so whatever the
 * function does besides making text happens then too.
 */
#include "app/commands/cLabeledSlider.h"

#include "ui/widgets/cLabel.h"
#include "ui/widgets/cSlider.h"

#include <utility>

namespace Lumivor {

std::shared_ptr<cLabeledSlider> cLabeledSlider::create(int placement, int gap) {
    return std::make_shared<cLabeledSlider>(placement, gap);
}

cLabeledSlider::cLabeledSlider(int placement, int gap)
    : zemUI::cLabeledComponent(zemCore::cString(), nullptr, placement, gap) {
    setSlider(std::make_shared<zemUI::cSlider>());
}

cLabeledSlider::~cLabeledSlider() {
    // The listener holds a bare this, so it must be gone before the object is. The weak pointer
    // recalls the slider that was followed, whatever the component is by now, without keeping it
    // alive.
    if (const auto slider = mFollowedSlider.lock()) slider->valueChanged.removeListener(owner());
}

void cLabeledSlider::setSlider(std::shared_ptr<zemUI::cSlider> slider) {
    if (const auto previous = mFollowedSlider.lock()) previous->valueChanged.removeListener(owner());
    mFollowedSlider = slider;
    if (slider) slider->valueChanged.addListener(owner(), [this](float value) { onValueChanged(value); });
    setComponent(std::move(slider));
}

void cLabeledSlider::setLabelFunction(LabelFunction function) {
    mLabelFunction = std::move(function);
    const auto label = getLabel();
    if (!label) return;
    const auto slider = getSlider();
    label->setText(mLabelFunction && slider ? mLabelFunction(slider->getValue()) : zemCore::cString());
}

std::shared_ptr<zemUI::cSlider> cLabeledSlider::getSlider() const {
    return std::dynamic_pointer_cast<zemUI::cSlider>(getComponent());
}

zemCore::cString sliderValueLabel(const char16_t* prefix, float value) {
    return zemCore::cString(prefix) + zemCore::cString(value, 2);
}

void cLabeledSlider::onValueChanged(float value) {
    if (!mLabelFunction) return;
    // Without a label the function is not called, so it applies nothing either.
    if (const auto label = getLabel()) label->setText(mLabelFunction(value));
}

}  // namespace Lumivor
