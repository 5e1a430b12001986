#pragma once

#include "core/EventBase.h"
#include "core/math/Point2.h"
#include "core/math/Vector3.h"

#include <climits>
#include <memory>
#include <vector>

namespace zemGraphics {
class cSeparator;
}
namespace zemUI {
class cOffscreenOverlayControlGraphicsView2D;
}

namespace Lumivor {

// The pointer of the 3D view for popups that hang in its scene as quads
// (offscreen overlay views under the scene's "mSepPopups"): the pick ray
// finds the nearest enabled popup, which then gets the pointer's pixel and
// button; a popup the pointer leaves gets one last position just outside
// its edge with the button up, so that nothing in it stays pressed or
// hovered. The popup last pressed takes the typed characters.
//
// A plain member of its view; main thread only.
class cScenePopupPointer {
public:
    using PopupView = zemUI::cOffscreenOverlayControlGraphicsView2D;

    // popups: the separator the popups' nodes hang under.
    explicit cScenePopupPointer(std::shared_ptr<zemGraphics::cSeparator> popups);
    ~cScenePopupPointer();
    cScenePopupPointer(const cScenePopupPointer&) = delete;
    cScenePopupPointer& operator=(const cScenePopupPointer&) = delete;

    // The popups' look may have changed: the view repaints.
    zemCore::EventBase<> changed;

    // Appended to the list, its node under the popups' separator.
    void addPopup(std::shared_ptr<PopupView> popup);
    const std::vector<std::shared_ptr<PopupView>>& getPopups() const { return mPopups; }
    const std::shared_ptr<zemGraphics::cSeparator>& getPopupsNode() const { return mPopupsNode; }
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

    // While active, every popup draws what changed in it.
    void renderPopups();
    // The ray o + t d against the enabled popups in list order: the first
    // strictly nearer than distance (t |d|) lowers it and becomes the
    // pointed popup. Without one, a popup still pointed gets its release
    // position ready and is let go at the next sendPointer.
    bool pick(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction, float& distance);
    // The pixel and pressed flag to the pointed popup; nothing without one.
    void sendPointer();
    void setPressed(bool pressed) { mPressed = pressed; }
    // Follows a drag in the pointed popup: false without one or while it is
    // not pressed; else the pixel under the ray (INT_MAX off the popup) and
    // the distance min(|d|, t |d|).
    bool dragTo(const zemMath::Vector3<float>& origin, const zemMath::Vector3<float>& direction, float& distance);
    bool hasTarget() const { return mPointed != nullptr; }
    // To the popup last pressed; nothing without one.
    void typeCharacter(char character);

    const std::shared_ptr<PopupView>& getPointedPopup() const { return mPointed; }
    const zemMath::Point2<int>& getPixel() const { return mPixel; }
    bool isPressed() const { return mPressed; }

private:
    std::shared_ptr<zemGraphics::cSeparator> mPopupsNode;
    std::vector<std::shared_ptr<PopupView>> mPopups;
    bool mActive = false;
    std::shared_ptr<PopupView> mPointed;
    zemMath::Point2<int> mPixel{INT_MAX, INT_MAX};
    bool mPressed = false;
    bool mReleasePending = false;
    std::shared_ptr<PopupView> mFocused;
};

}  // namespace Lumivor
