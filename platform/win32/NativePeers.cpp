/*
 * Gives each portable component or container a newly made, shared Win32 peer that is handed the
 * component itself, and registers the factory that does this through installNativePeerFactory.
 */
#include "platform/win32/NativePeers.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"

namespace zemUI {

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createComponentPeer(std::shared_ptr<cComponent> component) {
    return std::make_shared<cWIN32Component>(std::move(component));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createContainerPeer(std::shared_ptr<cContainer> container) {
    return std::make_shared<cWIN32Container>(std::move(container));
}

void installNativePeers() {
    installNativePeerFactory(std::make_shared<cWIN32PeerFactory>());
}

}  // namespace zemUI
