#include "platform/win32/cWIN32PeerFactory.h"

#include "platform/win32/cWIN32Component.h"
#include "platform/win32/cWIN32Container.h"
#include "platform/win32/dialogs/cNativeModalFrame.h"
#include "platform/win32/views/cNativeGraphicsView2D.h"
#include "platform/win32/views/cNativeGraphicsView3D.h"
#include "platform/win32/widgets/cNativeBackgroundPanel.h"
#include "platform/win32/widgets/cNativeCheckBox.h"
#include "platform/win32/widgets/cNativeCircularColorButton.h"
#include "platform/win32/widgets/cNativeGroupPanel.h"
#include "platform/win32/widgets/cNativeImageButton.h"
#include "platform/win32/widgets/cNativeImageToggleButton.h"
#include "platform/win32/widgets/cNativeLabel.h"
#include "platform/win32/widgets/cNativeOwnerDrawnButton.h"
#include "platform/win32/widgets/cNativePanel.h"
#include "platform/win32/widgets/cNativeProgressBar.h"
#include "platform/win32/widgets/cNativeRadioButton.h"
#include "platform/win32/widgets/cNativeSearchField.h"
#include "platform/win32/widgets/cNativeSeparator.h"
#include "platform/win32/widgets/cNativeSlider.h"
#include "platform/win32/widgets/cNativeTextField.h"
#include "platform/win32/windows/cWIN32AboutWindow.h"
#include "platform/win32/windows/cWIN32Frame.h"
#include "platform/win32/windows/cWIN32PopupWindow.h"

namespace zemUI {

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createComponentPeer(std::shared_ptr<cComponent> component) {
    return std::make_shared<cWIN32Component>(std::move(component));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createContainerPeer(std::shared_ptr<cContainer> container) {
    return std::make_shared<cWIN32Container>(std::move(container));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createGraphicsView3DPeer(std::shared_ptr<cGraphicsView3D> view) {
    return std::make_shared<cNativeGraphicsView3D>(std::move(view));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createGraphicsView2DPeer(std::shared_ptr<cGraphicsView2D> view) {
    return std::make_shared<cNativeGraphicsView2D>(std::move(view));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createFramePeer(std::shared_ptr<cFrame> frame) {
    return std::make_shared<cWIN32Frame>(std::move(frame));
}

// The peer reads closeOnDeactivate from the popup whenever it is deactivated.
std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createPopupWindowPeer(std::shared_ptr<cPopupWindow> popup,
                                                                         bool /*closeOnDeactivate*/, bool topmost,
                                                                         bool activatable) {
    return std::make_shared<cWIN32PopupWindow>(std::move(popup), topmost, activatable);
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createAboutWindowPeer(std::shared_ptr<cAboutWindow> about) {
    return std::make_shared<cWIN32AboutWindow>(std::move(about));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createModalFramePeer(std::shared_ptr<cModalFrame> frame) {
    return std::make_shared<cNativeModalFrame>(std::move(frame));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createPanelPeer(std::shared_ptr<cPanel> panel) {
    return std::make_shared<cNativePanel>(std::move(panel));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createLabelPeer(std::shared_ptr<cLabel> label) {
    return std::make_shared<cNativeLabel>(std::move(label));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createSeparatorPeer(std::shared_ptr<cSeparator> separator) {
    return std::make_shared<cNativeSeparator>(std::move(separator));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createGroupPanelPeer(std::shared_ptr<cGroupPanel> panel) {
    return std::make_shared<cNativeGroupPanel>(std::move(panel));
}

std::shared_ptr<cNativeContainer> cWIN32PeerFactory::createBackgroundPanelPeer(
    std::shared_ptr<cBackgroundPanel> panel) {
    return std::make_shared<cNativeBackgroundPanel>(std::move(panel));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createSliderPeer(std::shared_ptr<cSlider> slider) {
    return std::make_shared<cNativeSlider>(std::move(slider));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createButtonPeer(std::shared_ptr<cButton> button) {
    return std::make_shared<cNativeOwnerDrawnButton>(std::move(button));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createImageButtonPeer(std::shared_ptr<cImageButton> button) {
    return std::make_shared<cNativeImageButton>(std::move(button));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createImageToggleButtonPeer(
    std::shared_ptr<cImageToggleButton> button) {
    return std::make_shared<cNativeImageToggleButton>(std::move(button));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createCheckBoxPeer(std::shared_ptr<cCheckBox> box) {
    return std::make_shared<cNativeCheckBox>(std::move(box));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createRadioButtonPeer(std::shared_ptr<cRadioButton> button) {
    return std::make_shared<cNativeRadioButton>(std::move(button));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createCircularColorButtonPeer(
    std::shared_ptr<cCircularColorButton> button) {
    return std::make_shared<cNativeCircularColorButton>(std::move(button));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createTextFieldPeer(std::shared_ptr<cTextField> field) {
    return std::make_shared<cNativeTextField>(std::move(field));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createSearchFieldPeer(std::shared_ptr<cSearchField> field) {
    return std::make_shared<cNativeSearchField>(std::move(field));
}

std::shared_ptr<cNativeComponent> cWIN32PeerFactory::createProgressBarPeer(std::shared_ptr<cProgressBar> bar) {
    return std::make_shared<cNativeProgressBar>(std::move(bar));
}

}  // namespace zemUI
