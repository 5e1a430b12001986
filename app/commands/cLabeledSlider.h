#pragma once

#include "ui/widgets/cLabeledComponent.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zemUI {
class cSlider;
}

namespace Lumivor {

// A slider (0 to 1, starting at 0) with a label whose text a function makes
// from the slider's value; the function also applies the value, so each
// new value of the slider reaches its target through the label. Held by a
// std::shared_ptr; main thread only.
class cLabeledSlider : public zemUI::cLabeledComponent {
public:
    using LabelFunction = std::function<zemCore::cString(float)>;

    // The label in the border-layout region of the placement, the gap
    // between label and slider.
    [[nodiscard]] static std::shared_ptr<cLabeledSlider> create(int placement, int gap);

    cLabeledSlider(int placement, int gap);
    // Leaves the slider's value event.
    ~cLabeledSlider() override;

    // Leaves the former slider and follows this one.
    void setSlider(std::shared_ptr<zemUI::cSlider> slider);
    // Sets the label from the slider's current value at once (which applies
    // it); without a function the label is emptied.
    void setLabelFunction(LabelFunction function);
    // Empty when the component is no slider.
    std::shared_ptr<zemUI::cSlider> getSlider() const;

private:
    void onValueChanged(float value);
    std::uint64_t owner() const { return reinterpret_cast<std::uintptr_t>(this); }

    LabelFunction mLabelFunction;
    std::weak_ptr<zemUI::cSlider> mFollowedSlider;
};

// The label of a value: the prefix, then the value with two decimals
// ("Color: 0.70").
zemCore::cString sliderValueLabel(const char16_t* prefix, float value);

}  // namespace Lumivor
