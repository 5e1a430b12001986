/*
 * Supplies fallback peers for the widgets and keeps the one installed factory that
 * getNativePeerFactory hands out. The fallbacks forward to the pure virtual createComponentPeer or
 * createContainerPeer, so a derived factory overrides a widget's operation only where it has a
 * special peer for it. A factory must be installed before the first getNativePeerFactory call,
 * which throws otherwise.
 */
#include "ui/cNativePeerFactory.h"

#include "ui/cNativeComponent.h"
#include "ui/cNativeContainer.h"
#include "ui/widgets/cBackgroundPanel.h"
#include "ui/widgets/cButton.h"
#include "ui/widgets/cCheckBox.h"
#include "ui/widgets/cCircularColorButton.h"
#include "ui/widgets/cGroupPanel.h"
#include "ui/widgets/cImageButton.h"
#include "ui/widgets/cImageToggleButton.h"
#include "ui/widgets/cLabel.h"
#include "ui/widgets/cPanel.h"
#include "ui/widgets/cProgressBar.h"
#include "ui/widgets/cRadioButton.h"
#include "ui/widgets/cSearchField.h"
#include "ui/widgets/cSeparator.h"
#include "ui/widgets/cSlider.h"
#include "ui/widgets/cTextField.h"

#include "core/cExceptionBase.h"

#include <utility>

namespace zemUI {

namespace {
// The local static is made empty on first use, so the order in which static objects are
// initialized does not matter. The reference lets installNativePeerFactory assign to it.
std::shared_ptr<cNativePeerFactory>& installedFactory() {
    static std::shared_ptr<cNativePeerFactory> factory;
    return factory;
}
}  // namespace

cNativePeerFactory::~cNativePeerFactory() = default;

// The pointer converts to the base class here, which needs the widget's full definition and so its
// header above.
std::shared_ptr<cNativeContainer> cNativePeerFactory::createPanelPeer(std::shared_ptr<cPanel> widget) {
    return createContainerPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createTextFieldPeer(std::shared_ptr<cTextField> widget) {
    return createComponentPeer(std::move(widget));
}

// Goes straight to createComponentPeer, so overriding createTextFieldPeer does not change search
// fields.
std::shared_ptr<cNativeComponent> cNativePeerFactory::createSearchFieldPeer(std::shared_ptr<cSearchField> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createButtonPeer(std::shared_ptr<cButton> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createImageButtonPeer(std::shared_ptr<cImageButton> widget) {
    return createComponentPeer(std::move(widget));
}

// Independent of createImageButtonPeer too: a factory that wants one peer for both must override
// both.
std::shared_ptr<cNativeComponent> cNativePeerFactory::createImageToggleButtonPeer(std::shared_ptr<cImageToggleButton> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createCheckBoxPeer(std::shared_ptr<cCheckBox> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createRadioButtonPeer(std::shared_ptr<cRadioButton> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createCircularColorButtonPeer(std::shared_ptr<cCircularColorButton> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createLabelPeer(std::shared_ptr<cLabel> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createSeparatorPeer(std::shared_ptr<cSeparator> widget) {
    return createComponentPeer(std::move(widget));
}

// Falls back to a container peer, as the return type demands, and does not pass through
// createPanelPeer.
std::shared_ptr<cNativeContainer> cNativePeerFactory::createGroupPanelPeer(std::shared_ptr<cGroupPanel> widget) {
    return createContainerPeer(std::move(widget));
}

std::shared_ptr<cNativeContainer> cNativePeerFactory::createBackgroundPanelPeer(std::shared_ptr<cBackgroundPanel> widget) {
    return createContainerPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createSliderPeer(std::shared_ptr<cSlider> widget) {
    return createComponentPeer(std::move(widget));
}

std::shared_ptr<cNativeComponent> cNativePeerFactory::createProgressBarPeer(std::shared_ptr<cProgressBar> widget) {
    return createComponentPeer(std::move(widget));
}

// The previous factory loses this owner and is destroyed if nobody else holds it.
void installNativePeerFactory(std::shared_ptr<cNativePeerFactory> factory) {
    installedFactory() = std::move(factory);
}

// The reference does not share ownership, so use it at once and do not keep it across another
// installNativePeerFactory call.
cNativePeerFactory& getNativePeerFactory() {
    auto& factory = installedFactory();
    if (!factory) throw zemCore::cExceptionBase(u"No native peer factory installed");
    return *factory;
}

}  // namespace zemUI
