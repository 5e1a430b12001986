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
// state (disabled, pressed, hot, else normal) and its label laid out as one
// block centred in the button, placed by the text location with the
// image-text gap between them; bordered, the push button's frame (the
// visual style's, else the classic one) and a focus rectangle 3 pixels
// inside while it has the focus; a drop-down mark in the last 7 pixels at
// the right (when it shows a menu indicator). An image-only button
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
    // Where the image and the label go, in device pixels of the window: an
    // image alone centred, a label alone over the client area, both centred
    // as one block by the text location (the label's extent in the DC's
    // font, the gap between them). A rectangle that has no part is left as
    // it was. Nothing without a DC.
    void layoutContent(host::HWND window, host::HDC dc, host::RECT& textRect, host::RECT& imageRect,
                       const zemImaging::cImage* image) const;

private:
    std::shared_ptr<cImageButton> getImageButton() const { return mImageButton.lock(); }
    void updatePreferredSize() override;
    std::shared_ptr<zemImaging::cImage> imageFor(const sButtonDrawState& state) const;
    // The image (in 96-DPI units of its laid-out rectangle), the drop-down
    // mark and, when label is set, the label on the canvas.
    void paintContent(zemGraphics::cGraphics2D& canvas, const host::DRAWITEMSTRUCT& item,
                      const sButtonDrawState& state, const zemImaging::cImage* image, const host::RECT& textRect,
                      const host::RECT& imageRect, bool label);
    void onImageSetChanged(std::shared_ptr<cImageSet>);
    void onTextLocationChanged(TextLocation);
    void onFlagChanged(bool);
    void onImageTextGapChanged(int);

    std::weak_ptr<cImageButton> mImageButton;

    zemCore::cConnectionSet mButtonEvents;
};

}  // namespace zemUI
