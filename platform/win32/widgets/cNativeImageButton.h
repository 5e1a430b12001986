#pragma once

#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"

#include "ui/widgets/cImageButton.h"

#include "core/cConnectionSet.h"

#include <memory>

namespace zemImaging {
class cImage;
}

namespace zemUI {

class cImageSet;

// The window system's peer of an image button: the picture of the button's
// state (pressed, disabled, else normal) and its label drawn as one block
// centred in the button, placed by the text location with the image-text
// gap between them; a dotted focus rectangle 3 pixels inside while it has
// the focus (when the button shows one) and a drop-down mark 7 pixels from
// the right edge (when it shows a menu indicator). An image-only button
// that sizes to its image prefers the image's size. The image-toggle peer
// derives from it. Owned by its button; main thread only.
class cNativeImageButton : public cNativeOwnerDrawnButton {
public:
    explicit cNativeImageButton(std::shared_ptr<cImageButton> button);
    ~cNativeImageButton() override;

    // State ids of push-button image sets.
    static constexpr int kNormal = 0;
    static constexpr int kPressed = 1;
    static constexpr int kDisabled = 2;
    static constexpr int kHot = 3;

protected:
    cNativeImageButton(std::shared_ptr<cImageButton> button, ClickResponse response);

    // The same picture with and without visual styles.
    void drawThemed(host::HWND window, host::HTHEME theme, const host::DRAWITEMSTRUCT& item,
                    const sButtonDrawState& state) override;
    void drawClassic(host::HWND window, const host::DRAWITEMSTRUCT& item, const sButtonDrawState& state) override;
    // The picture for the state; empty when the set has none (not even the
    // normal one).
    virtual std::shared_ptr<zemImaging::cImage> stateImage(cImageSet& set, const sButtonState& state) const;

private:
    std::shared_ptr<cImageButton> getImageButton() const { return mImageButton.lock(); }
    void updatePreferredSize() override;
    void paintButton(zemGraphics::cGraphics2D& canvas, const Dimension2<float>& size, const sButtonState& state);
    void onImageSetChanged(std::shared_ptr<cImageSet>);
    void onTextLocationChanged(TextLocation);
    void onFlagChanged(bool);
    void onImageTextGapChanged(int);

    std::weak_ptr<cImageButton> mImageButton;

    zemCore::cConnectionSet mButtonEvents;
};

}  // namespace zemUI
