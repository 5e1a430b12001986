#pragma once

#include "ui/cNativePeerFactory.h"

#include <memory>

namespace zemUI {

// Makes the window system's peer of each component class.
class cWIN32PeerFactory : public cNativePeerFactory {
public:
    std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) override;
    std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) override;
    std::shared_ptr<cNativeContainer> createFramePeer(std::shared_ptr<cFrame> frame) override;
    std::shared_ptr<cNativeContainer> createPopupWindowPeer(std::shared_ptr<cPopupWindow> popup, bool closeOnDeactivate,
                                                            bool topmost, bool activatable) override;
    std::shared_ptr<cNativeContainer> createAboutWindowPeer(std::shared_ptr<cAboutWindow> about) override;
};

// Installs cWIN32PeerFactory as the factory of every component's peer; the
// program calls it once before it makes its first component.
void installNativePeers();

}  // namespace zemUI
