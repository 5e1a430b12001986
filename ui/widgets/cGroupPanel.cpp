/*
 * Stores a group box's caption and fires titleChanged only when the text differs, after storing
 * it, so a listener reading getTitle() gets the new caption.
 */
#include "ui/widgets/cGroupPanel.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cGroupPanel::cGroupPanel(const cString& title) : mTitle(title) {}

cGroupPanel::~cGroupPanel() = default;

std::shared_ptr<cNativeComponent> cGroupPanel::createPeer() {
    return getNativePeerFactory().createGroupPanelPeer(std::dynamic_pointer_cast<cGroupPanel>(shared_from_this()));
}

void cGroupPanel::setTitle(const cString& title) {
    if (title == mTitle) return;
    mTitle = title;
    titleChanged.fire(mTitle);
}

}  // namespace zemUI
