#pragma once

#include <memory>

namespace zemUI {

class cComponent;
class cContainer;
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

    // The widgets (ui/widgets). The owner-drawn button serves plain and
    // toggle buttons alike; each operation gets the component cast to its
    // own class.
    virtual std::shared_ptr<cNativeContainer> createPanelPeer(std::shared_ptr<cPanel> panel) = 0;
    virtual std::shared_ptr<cNativeComponent> createTextFieldPeer(std::shared_ptr<cTextField> field) = 0;
    virtual std::shared_ptr<cNativeComponent> createSearchFieldPeer(std::shared_ptr<cSearchField> field) = 0;
    virtual std::shared_ptr<cNativeComponent> createButtonPeer(std::shared_ptr<cButton> button) = 0;
    virtual std::shared_ptr<cNativeComponent> createImageButtonPeer(std::shared_ptr<cImageButton> button) = 0;
    virtual std::shared_ptr<cNativeComponent> createImageToggleButtonPeer(
        std::shared_ptr<cImageToggleButton> button) = 0;
    virtual std::shared_ptr<cNativeComponent> createCheckBoxPeer(std::shared_ptr<cCheckBox> box) = 0;
    virtual std::shared_ptr<cNativeComponent> createRadioButtonPeer(std::shared_ptr<cRadioButton> button) = 0;
    virtual std::shared_ptr<cNativeComponent> createCircularColorButtonPeer(
        std::shared_ptr<cCircularColorButton> button) = 0;
    virtual std::shared_ptr<cNativeComponent> createLabelPeer(std::shared_ptr<cLabel> label) = 0;
    virtual std::shared_ptr<cNativeComponent> createSeparatorPeer(std::shared_ptr<cSeparator> separator) = 0;
    virtual std::shared_ptr<cNativeContainer> createGroupPanelPeer(std::shared_ptr<cGroupPanel> panel) = 0;
    virtual std::shared_ptr<cNativeContainer> createBackgroundPanelPeer(std::shared_ptr<cBackgroundPanel> panel) = 0;
    virtual std::shared_ptr<cNativeComponent> createSliderPeer(std::shared_ptr<cSlider> slider) = 0;
};

// Replaces the factory; an empty pointer removes it. Peers already made stay.
void installNativePeerFactory(std::shared_ptr<cNativePeerFactory> factory);
// Throws cExceptionBase "No native peer factory installed" when none is.
[[nodiscard]] cNativePeerFactory& getNativePeerFactory();

}  // namespace zemUI
