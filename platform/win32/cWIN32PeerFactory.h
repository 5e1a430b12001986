#pragma once

#include "ui/cNativePeerFactory.h"

#include <memory>

namespace zemUI {

// Makes the window system's peer of each component class.
class cWIN32PeerFactory : public cNativePeerFactory {
public:
    std::shared_ptr<cNativeComponent> createComponentPeer(std::shared_ptr<cComponent> component) override;
    std::shared_ptr<cNativeContainer> createContainerPeer(std::shared_ptr<cContainer> container) override;
    std::shared_ptr<cNativeComponent> createGraphicsView3DPeer(std::shared_ptr<cGraphicsView3D> view) override;
    std::shared_ptr<cNativeComponent> createGraphicsView2DPeer(std::shared_ptr<cGraphicsView2D> view) override;
    std::shared_ptr<cNativeContainer> createFramePeer(std::shared_ptr<cFrame> frame) override;
    std::shared_ptr<cNativeContainer> createPopupWindowPeer(std::shared_ptr<cPopupWindow> popup, bool closeOnDeactivate,
                                                            bool topmost, bool activatable) override;
    std::shared_ptr<cNativeContainer> createAboutWindowPeer(std::shared_ptr<cAboutWindow> about) override;
    std::shared_ptr<cNativeContainer> createModalFramePeer(std::shared_ptr<cModalFrame> frame) override;

    // Panels, labels, separators and sliders.
    std::shared_ptr<cNativeContainer> createPanelPeer(std::shared_ptr<cPanel> panel) override;
    std::shared_ptr<cNativeComponent> createLabelPeer(std::shared_ptr<cLabel> label) override;
    std::shared_ptr<cNativeComponent> createSeparatorPeer(std::shared_ptr<cSeparator> separator) override;
    std::shared_ptr<cNativeContainer> createGroupPanelPeer(std::shared_ptr<cGroupPanel> panel) override;
    std::shared_ptr<cNativeContainer> createBackgroundPanelPeer(std::shared_ptr<cBackgroundPanel> panel) override;
    std::shared_ptr<cNativeComponent> createSliderPeer(std::shared_ptr<cSlider> slider) override;

    // Buttons.
    std::shared_ptr<cNativeComponent> createButtonPeer(std::shared_ptr<cButton> button) override;
    std::shared_ptr<cNativeComponent> createImageButtonPeer(std::shared_ptr<cImageButton> button) override;
    std::shared_ptr<cNativeComponent> createImageToggleButtonPeer(std::shared_ptr<cImageToggleButton> button) override;
    std::shared_ptr<cNativeComponent> createCheckBoxPeer(std::shared_ptr<cCheckBox> box) override;
    std::shared_ptr<cNativeComponent> createRadioButtonPeer(std::shared_ptr<cRadioButton> button) override;
    std::shared_ptr<cNativeComponent> createCircularColorButtonPeer(
        std::shared_ptr<cCircularColorButton> button) override;
    // Text fields.
    std::shared_ptr<cNativeComponent> createTextFieldPeer(std::shared_ptr<cTextField> field) override;
    std::shared_ptr<cNativeComponent> createSearchFieldPeer(std::shared_ptr<cSearchField> field) override;
    // The progress widgets.
    std::shared_ptr<cNativeComponent> createProgressBarPeer(std::shared_ptr<cProgressBar> bar) override;
};

}  // namespace zemUI
