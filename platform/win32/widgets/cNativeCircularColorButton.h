#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/widgets/cCircularColorButton.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

// The window system's peer of a colour swatch: a disc of the button's
// colour centred in the button, ringed while it is selected, with the icon
// the button names (an image resource) drawn on it at its own size. A click
// goes to cToggleButton::performClick, which alone changes the selection.
// Owned by its button; main thread only.
class cNativeCircularColorButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeCircularColorButton(std::shared_ptr<cCircularColorButton> button);
    ~cNativeCircularColorButton() override;

protected:
    // Sized by their own measure, never the push button's label extent.
    void updatePreferredSize() override;
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) override;

private:
    std::shared_ptr<cCircularColorButton> getColorButton() const { return mColorButton.lock(); }
    void onColorChanged(Color3<float>);
    // Loads the named picture; a name no resource has throws to the caller
    // of setIconName.
    void onIconNameChanged(const cString& name);

    std::weak_ptr<cCircularColorButton> mColorButton;
    std::shared_ptr<zemImaging::cImage> mIcon;
};

}  // namespace zemUI
