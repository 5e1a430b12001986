/*
 * Shows a container of controls as a framed panel and ties it to an overlay controller. Attaching
 * acts at once, while detaching posts the removal and checks a generation number when it runs, so
 * a later attach or detach cancels it. Centring is recomputed from three places: a new parent, a
 * change of the parent's bounds and a change of the window's own bounds.
 */
#include "ui/overlay/cOverlayControlWindow.h"

#include "ui/overlay/cOverlayControlRenderer.h"
#include "ui/overlay/cOverlayController.h"

#include "system/cFutureAction.h"

#include <utility>

namespace zemUI {

namespace {
// The fill, the border and the clip share this radius, so that their corners follow the same
// curve.
constexpr float kOverlayWindowRadius = 16.0f;
}  // namespace

cOverlayControlWindow::cOverlayControlWindow(const zemMath::Rectangle<int>& bounds,
                                             std::shared_ptr<cOverlayController> controller)
    : cOverlayControlContainer(bounds), mController(std::move(controller)) {}

cOverlayControlWindow::~cOverlayControlWindow() {
    if (const auto parent = getParent()) parent->boundsChangedEvent.removeListener(listenerId());
}

void cOverlayControlWindow::setController(std::shared_ptr<cOverlayController> controller) {
    mController = std::move(controller);
    attachToController();
}

void cOverlayControlWindow::attachToController() {
    if (!mController) return;
    // Any pending removal belongs to an earlier detach and must not undo
    // this attach.
    ++mDetachGeneration;
    if (mAttached) return;
    auto self = std::static_pointer_cast<cOverlayControlWindow>(shared_from_this());
    // False switches auto-hide off: the controller will not hide this window when other content
    // takes its place.
    mController->setContentControl(self, false);
    // The cast gives the largest index, which addControl cuts to the number of layers: with three
    // layers the window is inserted at 3, the end.
    mController->addControl(self, static_cast<std::size_t>(-1));
    mAttached = true;
}

void cOverlayControlWindow::detachFromController() {
    // Example: a detach makes the number 1 and an attach then makes it 2; the posted action still
    // holds 1 and does nothing. After two detaches in a row only the second one's action removes
    // the window.
    const std::uint64_t generation = ++mDetachGeneration;
    std::weak_ptr<cOverlayControlWindow> weak =
        std::static_pointer_cast<cOverlayControlWindow>(shared_from_this());
    zemUtilities::performLater([weak, generation] {
        const auto window = weak.lock();
        if (window && window->mDetachGeneration == generation) window->removeFromController();
    });
}

void cOverlayControlWindow::removeFromController() {
    if (!mController) return;
    mController->setContentControl(nullptr, false);
    mController->removeControl(shared_from_this());
    mAttached = false;
}

void cOverlayControlWindow::centerInParent() {
    const auto parent = getParent();
    if (!parent) return;
    const zemMath::Rectangle<int>& own = getBounds();
    const zemMath::Rectangle<int>& area = parent->getBounds();
    // Only the parent's size counts, since the position is relative to the parent. In a parent 800
    // wide, a window 301 wide gets x = 400 - 150 = 250; one wider than its parent gets a negative
    // x.
    setBounds({area.width / 2 - own.width / 2, area.height / 2 - own.height / 2, own.width, own.height});
}

void cOverlayControlWindow::setKeepsCentered(bool keepsCentered) {
    if (keepsCentered == mKeepsCentered) return;
    mKeepsCentered = keepsCentered;
    if (mKeepsCentered) centerInParent();
}

void cOverlayControlWindow::draw(cOverlayControlRenderer& renderer) {
    const int width = getBounds().width;
    const int height = getBounds().height;
    renderer.color = getThemeColor(51);
    renderer.fillRoundedRectangle(0, 0, width, height, kOverlayWindowRadius, false);
    renderer.color = getThemeColor(52);
    renderer.drawRoundedRectangle(0, 0, width, height, 2, kOverlayWindowRadius, false);
    // The clip is in canvas coordinates: 2 inside the border on the left and
    // top, 3 on the right and bottom.
    renderer.pushClip(renderer.origin.x + 2, renderer.origin.y + 2, width - 5, height - 5, kOverlayWindowRadius,
                      false);
    cOverlayControlContainer::draw(renderer);
    renderer.popClip();
}

void cOverlayControlWindow::parentChanged(const std::shared_ptr<cOverlayControlContainer>& newParent,
                                          const std::shared_ptr<cOverlayControlContainer>& oldParent) {
    if (oldParent) oldParent->boundsChangedEvent.removeListener(listenerId());
    if (newParent) {
        // The parent owns the window, so the raw pointer lives as long as the
        // listener: it goes when the window leaves or is destroyed.
        newParent->boundsChangedEvent.addListener(
            listenerId(), [this](const zemMath::Rectangle<int>&, const zemMath::Rectangle<int>&) {
                if (mKeepsCentered) centerInParent();
            });
    }
    // The listener hears only of later changes, so the window is centred for the new parent's
    // present size here.
    if (mKeepsCentered) centerInParent();
}

void cOverlayControlWindow::boundsChanged(const zemMath::Rectangle<int>& newBounds,
                                          const zemMath::Rectangle<int>& oldBounds) {
    cOverlayControlContainer::boundsChanged(newBounds, oldBounds);
    // A new size moves the middle: growing from 300 to 400 in a parent 800 wide takes x from 250
    // to 200.
    if (mKeepsCentered) centerInParent();
}

}  // namespace zemUI
