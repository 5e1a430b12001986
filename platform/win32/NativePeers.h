#pragma once

#include "ui/cNativePeerFactory.h"

#include <memory>

namespace zemUI {

// Makes the window system's peer of each component class.
class cWIN32PeerFactory : public cNativePeerFactory {
public:
    std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) override;
    std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) override;
};

// Installs cWIN32PeerFactory as the factory of every component's peer; the
// program calls it once before it makes its first component.
void installNativePeers();

}  // namespace zemUI
