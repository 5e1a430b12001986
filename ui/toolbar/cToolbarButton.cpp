/*
 * Implements the toolbar button's change notifications and the button that opens a popup window.
 * Setters skip equal values and store before firing; a change of selection is first offered to
 * listeners, who may alter it. The popup button listens to its own actionPerformed, and each press
 * sets the popup's owner, anchor and side anew before showing it.
 */
#include "ui/toolbar/cToolbarButton.h"

#include "ui/toolbar/cNativeToolbar.h"
#include "ui/toolbar/cNativeToolbarItem.h"
#include "ui/toolbar/cToolbar.h"
#include "ui/windows/cPopupWindow.h"
#include "ui/cUIApplication.h"
#include "ui/windows/cWindow.h"

namespace zemUI {

cToolbarButton::cToolbarButton(const cString& title) : cToolbarItem(title), mTitle(title) {}

cToolbarButton::~cToolbarButton() = default;

std::shared_ptr<cNativeToolbarItem> cToolbarButton::createNativeItem() {
    // shared_from_this gives the item's base type, hence the cast; a std::shared_ptr must already
    // own the button.
    return getNativeToolbarFactory().createButtonItem(std::static_pointer_cast<cToolbarButton>(shared_from_this()));
}

void cToolbarButton::setTitle(const cString& title) {
    if (title == mTitle) return;
    auto self = std::static_pointer_cast<cToolbarButton>(shared_from_this());
    mTitle = title;
    titleChanged.fire(mTitle, self);
}

void cToolbarButton::setSelected(bool selected) {
    if (selected == mSelected) return;
    bool proposed = selected;
    selectedWillChange.fire(proposed);
    // If the button is off, true is requested and a listener turns it back to false, nothing is
    // stored and selectedChanged stays silent.
    if (proposed == mSelected) return;
    mSelected = proposed;
    selectedChanged.fire(proposed);
}

void cToolbarButton::setImageSet(std::shared_ptr<cImageButtonImageSet> imageSet, bool showsFocusRect) {
    // Image sets are compared by pointer. A change of the focus flag alone also fires
    // imageSetChanged.
    if (imageSet == mImageSet && showsFocusRect == mShowsFocusRect) return;
    mImageSet = std::move(imageSet);
    mShowsFocusRect = showsFocusRect;
    imageSetChanged.fire(mImageSet);
}

cToolbarPopupWindowButton::cToolbarPopupWindowButton() : cToolbarPopupWindowButton(cString()) {}

cToolbarPopupWindowButton::cToolbarPopupWindowButton(const cString& title) : cToolbarButton(title) {
    actionPerformed.connect(this, &cToolbarPopupWindowButton::onActionPerformed);
}

cToolbarPopupWindowButton::~cToolbarPopupWindowButton() {
    // Pairs with the connect in the constructor.
    actionPerformed.disconnect(this, &cToolbarPopupWindowButton::onActionPerformed);
}

void cToolbarPopupWindowButton::onActionPerformed() {
    if (!mPopupWindow) return;
    auto* application = getUIApplication();
    const auto mainWindow = application ? application->getMainWindow() : nullptr;
    mPopupWindow->setOwner(mainWindow);
    auto self = shared_from_this();
    // The popup is placed against the control the native item built; the
    // model itself is no component.
    const auto native = getNativeItem();
    // Without a native item or component the popup keeps the anchor it had.
    if (const auto anchor = native ? native->getComponent() : nullptr)
        mPopupWindow->setAnchor(anchor, Rectangle<int>(0, 0, 0, 0));
    const auto toolbar = mainWindow ? mainWindow->getToolbar() : nullptr;
    // Without a main window or toolbar this is false, so the popup prefers the side above.
    const bool atTop = toolbar && toolbar->getPosition() == 0;
    mPopupWindow->setPreferredSide(atTop ? cPopupWindow::sideBelow : cPopupWindow::sideAbove);
    mPopupWindow->setVisible(true);
    mPopupWindow->setDisplayable(true);
}

}  // namespace zemUI
