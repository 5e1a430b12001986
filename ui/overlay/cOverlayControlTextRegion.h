#pragma once

#include "ui/overlay/cOverlayControl.h"

#include <memory>

namespace zemGraphics {
class cTextRegion;
}

namespace zemUI {

// The label of the overlay controls: shows a text region (the canvas's model
// of a text box) that the application keeps and changes. The control owns no
// text: its layout makes the model fill the control's box, its drawing reads
// the model each time, and a change of the model's text asks for layout up
// the tree and a repaint; other changes show at the next repaint. It listens
// to one model at a time. A tap on it is delivered and ignored, so it does
// not make its container drop the keyboard focus. Main thread only.
class cOverlayControlTextRegion : public cOverlayControl {
public:
    // A new model, aligned left and bottom.
    cOverlayControlTextRegion();
    // That model; none shows nothing.
    explicit cOverlayControlTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);
    ~cOverlayControlTextRegion() override;

    const std::shared_ptr<zemGraphics::cTextRegion>& getTextRegion() const { return mTextRegion; }
    // Leaves the old model's text changes, then follows the new one's.
    void setTextRegion(std::shared_ptr<zemGraphics::cTextRegion> region);

    bool acceptsFocus() override;
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    bool handlesTap() override;

private:
    void onTextChanged();
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<zemGraphics::cTextRegion> mTextRegion;
};

// A new text region aligned left and bottom, for callers that build the
// model first.
std::shared_ptr<zemGraphics::cTextRegion> makeTextRegion();
std::shared_ptr<cOverlayControlTextRegion> makeOverlayTextRegion();

}  // namespace zemUI
