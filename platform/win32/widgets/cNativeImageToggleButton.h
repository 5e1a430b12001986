#pragma once

#include "platform/win32/widgets/cNativeImageButton.h"

#include "ui/widgets/cImageToggleButton.h"

#include <memory>

namespace zemUI {

// The window system's peer of an image toggle button: an image button whose
// picture also follows the selection (the on and off states of a toggle
// image set; with a push-button set, the pressed picture stands for on). A
// click goes to cToggleButton::performClick, which alone changes the
// selection. Owned by its button; main thread only.
class cNativeImageToggleButton : public cNativeImageButton {
public:
    explicit cNativeImageToggleButton(std::shared_ptr<cImageToggleButton> button);
    ~cNativeImageToggleButton() override;

    // State ids of toggle image sets: on, then off one further.
    static constexpr int kNormalOn = 0;
    static constexpr int kDisabledOn = 3;
    static constexpr int kHotOn = 6;
    static constexpr int kPressedOn = 9;
    static constexpr int kOff = 1;

    // The label's colour of the current overlay theme, one id further on
    // while selected (pressed 34, hot 37, normal 31; disabled 39 either way).
    Color4<float> labelColor(bool hot, bool pressed, bool disabled) const override;

protected:
    std::shared_ptr<zemImaging::cImage> stateImage(cImageSet& set, const sButtonState& state) const override;
};

}  // namespace zemUI
