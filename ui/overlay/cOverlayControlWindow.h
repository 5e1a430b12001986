#pragma once

#include "ui/overlay/cOverlayControlContainer.h"

#include <memory>

namespace zemUI {

class cOverlayController;

// A floating panel of overlay controls: a rounded, bordered background
// (theme colours 51 and 52) behind children clipped inside the border. It
// knows the overlay controller that shows it; attaching makes it that
// controller's content control and its top layer, detaching undoes both one
// main-thread turn later, so that the tree never changes under the code that
// asked. It may keep itself centred in whatever parent it has. Main thread
// only; always made with std::make_shared.
class cOverlayControlWindow : public cOverlayControlContainer {
public:
    cOverlayControlWindow(const zemMath::Rectangle<int>& bounds, std::shared_ptr<cOverlayController> controller);
    ~cOverlayControlWindow() override;

    // Stores the controller, then attaches to it.
    virtual void setController(std::shared_ptr<cOverlayController> controller);
    // Nothing without a controller, or while already attached (a pending
    // detach is called off instead).
    virtual void attachToController();
    // The removal runs on the next main-thread turn; a window gone by then
    // is left alone.
    virtual void detachFromController();

    // Moves the window to the middle of its parent's size (halves truncated
    // toward zero); nothing without a parent.
    void centerInParent();
    bool keepsCentered() const { return mKeepsCentered; }
    // Switching it on centres at once.
    void setKeepsCentered(bool keepsCentered);
    bool isAttached() const { return mAttached; }

    void draw(cOverlayControlRenderer& renderer) override;
    void parentChanged(const std::shared_ptr<cOverlayControlContainer>& newParent,
                       const std::shared_ptr<cOverlayControlContainer>& oldParent) override;
    void boundsChanged(const zemMath::Rectangle<int>& newBounds, const zemMath::Rectangle<int>& oldBounds) override;

private:
    void removeFromController();
    std::uint64_t listenerId() const { return reinterpret_cast<std::uintptr_t>(this); }

    std::shared_ptr<cOverlayController> mController;
    bool mKeepsCentered = false;
    bool mAttached = false;
    // Counts detach requests, so that an attach made after one calls it off.
    std::uint64_t mDetachGeneration = 0;
};

}  // namespace zemUI
