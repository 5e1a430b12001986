#pragma once

#include <memory>

namespace zemUI {

class cAboutWindow;
class cComponent;
class cContainer;
class cGraphicsView3D;
class cGraphicsView2D;
class cFrame;
class cModalFrame;
class cNativeComponent;
class cNativeContainer;
class cPanel;
class cTextField;
class cSearchField;
class cButton;
class cImageButton;
class cImageToggleButton;
class cCheckBox;
class cRadioButton;
class cCircularColorButton;
class cLabel;
class cSeparator;
class cGroupPanel;
class cBackgroundPanel;
class cSlider;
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
    // The child window a 3D view's onscreen context presents into.
    virtual std::shared_ptr<cNativeComponent> createGraphicsView3DPeer(std::shared_ptr<cGraphicsView3D> view) = 0;
    // The child window a 2D view paints into; also a cGraphicsView2DPeer
    // that owns the view's canvas. Serves the image viewers too.
    virtual std::shared_ptr<cNativeComponent> createGraphicsView2DPeer(std::shared_ptr<cGraphicsView2D> view) = 0;
    // An overlapped top-level window with caption, system menu and sizing frame.
    virtual std::shared_ptr<cNativeContainer> createFramePeer(std::shared_ptr<cFrame> frame) = 0;
    // A bordered popup with the popup's three flags as they were at its making.
    virtual std::shared_ptr<cNativeContainer> createPopupWindowPeer(std::shared_ptr<cPopupWindow> popup,
                                                                    bool closeOnDeactivate, bool topmost,
                                                                    bool activatable) = 0;
    // A container peer that is also a cNativeAboutWindow.
    virtual std::shared_ptr<cNativeContainer> createAboutWindowPeer(std::shared_ptr<cAboutWindow> about) = 0;
    // A top-level window over its owner without sizing frame, also a
    // cModalFramePeer that runs the frame's nested loop.
    virtual std::shared_ptr<cNativeContainer> createModalFramePeer(std::shared_ptr<cModalFrame> frame) = 0;

    // The widgets (ui/widgets); each operation gets the component cast to
    // its own class. The owner-drawn button serves plain and toggle buttons
    // alike. A factory without a widget's own peer shows it in a plain
    // native window (a container's for the panels).
    virtual std::shared_ptr<cNativeContainer> createPanelPeer(std::shared_ptr<cPanel> panel);
    virtual std::shared_ptr<cNativeComponent> createTextFieldPeer(std::shared_ptr<cTextField> field);
    virtual std::shared_ptr<cNativeComponent> createSearchFieldPeer(std::shared_ptr<cSearchField> field);
    virtual std::shared_ptr<cNativeComponent> createButtonPeer(std::shared_ptr<cButton> button);
    virtual std::shared_ptr<cNativeComponent> createImageButtonPeer(std::shared_ptr<cImageButton> button);
    virtual std::shared_ptr<cNativeComponent> createImageToggleButtonPeer(
        std::shared_ptr<cImageToggleButton> button);
    virtual std::shared_ptr<cNativeComponent> createCheckBoxPeer(std::shared_ptr<cCheckBox> box);
    virtual std::shared_ptr<cNativeComponent> createRadioButtonPeer(std::shared_ptr<cRadioButton> button);
    virtual std::shared_ptr<cNativeComponent> createCircularColorButtonPeer(
        std::shared_ptr<cCircularColorButton> button);
    virtual std::shared_ptr<cNativeComponent> createLabelPeer(std::shared_ptr<cLabel> label);
    virtual std::shared_ptr<cNativeComponent> createSeparatorPeer(std::shared_ptr<cSeparator> separator);
    virtual std::shared_ptr<cNativeContainer> createGroupPanelPeer(std::shared_ptr<cGroupPanel> panel);
    virtual std::shared_ptr<cNativeContainer> createBackgroundPanelPeer(std::shared_ptr<cBackgroundPanel> panel);
    virtual std::shared_ptr<cNativeComponent> createSliderPeer(std::shared_ptr<cSlider> slider);
};

// Replaces the factory; an empty pointer removes it. Peers already made stay.
void installNativePeerFactory(std::shared_ptr<cNativePeerFactory> factory);
// Throws cExceptionBase "No native peer factory installed" when none is.
[[nodiscard]] cNativePeerFactory& getNativePeerFactory();

}  // namespace zemUI
