#include "ui/widgets/cPanel.h"

#include "ui/cNativePeerFactory.h"

namespace zemUI {

cPanel::cPanel() : cContainer(false) {}

cPanel::~cPanel() = default;

std::shared_ptr<cNativeComponent> cPanel::createPeer() {
    return getNativePeerFactory().createPanelPeer(std::dynamic_pointer_cast<cPanel>(shared_from_this()));
}

}  // namespace zemUI
