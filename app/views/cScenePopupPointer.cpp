/*
 * Routes a 3D view's pointer to the popups hanging in its scene. pick chooses the target and
 * pixel, setPressed supplies the button, and sendPointer delivers both; until sendPointer runs,
 * the popup knows nothing of the pick. dragTo changes the stored pixel but not the target, so it
 * needs a sendPointer after it too. The popup last sent a press stays the keyboard target after
 * the pointer has left it.
 */
#include "app/views/cScenePopupPointer.h"

#include "ui/overlay/cOffscreenOverlayControlGraphicsView2D.h"

#include "scene/nodes/cSeparator.h"

#include <algorithm>

namespace Lumivor {

cScenePopupPointer::cScenePopupPointer(std::shared_ptr<zemGraphics::cSeparator> popups)
    : mPopupsNode(std::move(popups)) {}

cScenePopupPointer::~cScenePopupPointer() = default;

void cScenePopupPointer::addPopup(std::shared_ptr<PopupView> popup) {
    if (!popup) return;
    mPopupsNode->addNode(popup->getNode());
    mPopups.push_back(std::move(popup));
    changed.fire();
}

void cScenePopupPointer::renderPopups() {
    if (!mActive) return;
    for (const auto& popup : mPopups) popup->renderContent();
}

bool cScenePopupPointer::pick(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                              float& distance) {
    const float length = zemMath::length(direction);
    std::shared_ptr<PopupView> candidate;
    zemMath::Point2<int> candidatePixel;
    for (const auto& popup : mPopups) {
        if (!popup->getNode()->isEnabled()) continue;
        float t = 0.0f;
        zemMath::Point2<int> pixel;
        if (!popup->hitTestRay(origin, direction, t, pixel)) continue;
        // t counts lengths of direction: with |d| = 2 and t = 3 the hit lies at 6, which beats a
        // distance of 10 but not one of 6.
        if (t * length < distance) {
            distance = t * length;
            candidate = popup;
            candidatePixel = pixel;
        }
    }
    if (candidate) {
        mPointed = candidate;
        mPixel = candidatePixel;
        mReleasePending = false;
        return true;
    }
    if (mPointed) {
        // Just outside the edge the pointer crossed last, with the button up.
        const zemMath::Dimension2<int>& size = mPointed->getPixelSize();
        mPressed = false;
        // In a 200 x 100 popup a last pixel of (150, 20) becomes (200, -1).
        mPixel = {mPixel.x > size.width / 2 ? size.width : -1, mPixel.y > size.height / 2 ? size.height : -1};
        mReleasePending = true;
    }
    return false;
}

void cScenePopupPointer::sendPointer() {
    if (!mPointed) return;
    mPointed->setPointer(mPixel, mPressed);
    if (mPressed) mFocused = mPointed;
    // Let go only after setPointer has delivered the outside position; dropping the popup in pick
    // would lose it.
    if (mReleasePending) {
        mReleasePending = false;
        mPointed.reset();
    }
    changed.fire();
}

bool cScenePopupPointer::dragTo(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction,
                                float& distance) {
    if (!mPointed || !mPointed->isPressed()) return false;
    mPixel = {INT_MAX, INT_MAX};
    float t = 0.0f;
    zemMath::Point2<int> pixel;
    const float length = zemMath::length(direction);
    // A miss reports the full ray length. With |d| = 10, a hit at t = 0.4 gives 4 and one at t =
    // 1.5 is cut to 10.
    distance = length;
    if (mPointed->hitTestRay(origin, direction, t, pixel)) {
        mPixel = pixel;
        distance = std::min(length, t * length);
    }
    return true;
}

void cScenePopupPointer::typeCharacter(char character) {
    if (mFocused) mFocused->typeCharacter(character);
}

}  // namespace Lumivor
