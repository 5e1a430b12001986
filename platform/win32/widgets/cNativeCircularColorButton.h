#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/widgets/cCircularColorButton.h"

#include "canvas/cTextRegion.h"

#include "core/cConnectionSet.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

// The window system's peer of a colour swatch: over the parent's colour, a
// disc of the button's colour inset by 5 units (lighter while pressed, none
// while disabled), or the icon the button names in its place, a 2-unit ring
// whose colour of the native control theme tells the state, and the label
// in the colour's inverse. It keeps exactly the size it was given. A click,
// while the button's events are on, goes to cToggleButton::performClick on
// the main thread's next turn, once the click's message is done. Owned by
// its button; main thread only.
class cNativeCircularColorButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeCircularColorButton(std::shared_ptr<cCircularColorButton> button);
    ~cNativeCircularColorButton() override;

    // The button's current size as its preferred, native minimum and native
    // maximum size; nothing before it has a size.
    void updatePreferredSize() override;

    // Native control theme colour ids of the ring, by the first state that
    // applies.
    static constexpr int kRingPressed = 24;
    static constexpr int kRingDisabled = 29;
    static constexpr int kRingHot = 27;
    static constexpr int kRingSelected = 21;
    static constexpr int kRingNormal = 20;

protected:
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) override;
    // The parent hears of the window's creation and destruction.
    unsigned getExtendedWindowStyle() const override;

private:
    std::shared_ptr<cCircularColorButton> getColorButton() const { return mColorButton.lock(); }
    void drawSwatch(zemGraphics::cGraphics2D& canvas, const sButtonDrawState& state, const Color4<float>& ring);
    void onColorChanged(Color3<float>);
    void onIconNameChanged(const cString& name);

    std::weak_ptr<cCircularColorButton> mColorButton;
    // Null for no name, or a name no resource has.
    std::shared_ptr<zemImaging::cImage> mIcon;
    zemGraphics::cTextRegion mSwatchLabel;
    zemCore::cConnectionSet mSwatchEvents;
};

}  // namespace zemUI
