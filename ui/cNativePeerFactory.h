#pragma once

#include <memory>

namespace zemUI {

class cAboutWindow;
class cComponent;
class cContainer;
class cFrame;
class cNativeComponent;
class cNativeContainer;
class cPopupWindow;

// How a component class gets the peer of its own class without the component
// tree knowing the window system above it: each class's createPeer calls its
// one operation here, and the window system installs the factory that makes
// its peers (platform/win32 installNativePeers; the tests a recording one).
// A new component class adds its own operation. Main thread only.
class cNativePeerFactory {
public:
    virtual ~cNativePeerFactory();

    // A plain native child window for a component with no class of its own.
    virtual std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) = 0;
    // A plain native child window that holds the windows of its children.
    virtual std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) = 0;
    // An overlapped top-level window with caption, system menu and sizing frame.
    virtual std::shared_ptr<cNativeContainer> createFramePeer(std::shared_ptr<cFrame> frame) = 0;
    // A bordered popup with the popup's three flags as they were at its making.
    virtual std::shared_ptr<cNativeContainer> createPopupWindowPeer(std::shared_ptr<cPopupWindow> popup,
                                                                    bool closeOnDeactivate, bool topmost,
                                                                    bool activatable) = 0;
    // A container peer that is also a cNativeAboutWindow.
    virtual std::shared_ptr<cNativeContainer> createAboutWindowPeer(std::shared_ptr<cAboutWindow> about) = 0;
};

// Replaces the factory; an empty pointer removes it. Peers already made stay.
void installNativePeerFactory(std::shared_ptr<cNativePeerFactory> factory);
// Throws cExceptionBase "No native peer factory installed" when none is.
[[nodiscard]] cNativePeerFactory& getNativePeerFactory();

}  // namespace zemUI
