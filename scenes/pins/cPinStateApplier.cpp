/*
 * Turns one command into a change on every pin it concerns: apply handles hiding and showing the
 * pins and passes any other value to applyLabelCommand, which returns without touching the set
 * when it does not know it. The walks use forEachPin, so a listener may change the set while flags
 * are being switched.
 */
#include "scenes/pins/cPinStateApplier.h"

#include "scenes/pins/cPin.h"
#include "scenes/pins/cPinSet.h"

namespace zemVolumeApp {

cPinStateApplier::cPinStateApplier(bool clearOnHide) : mClearOnHide(clearOnHide) {}

cPinStateApplier::~cPinStateApplier() = default;

void cPinStateApplier::apply(PinStateCommand command, cPinSet& pinSet) {
    switch (command) {
    case PinStateCommand::HidePins:
        if (mClearOnHide)
            pinSet.removeAllPins();
        else
            pinSet.forEachPin([](const std::shared_ptr<cPin>& pin) { pin->setVisible(false); });
        break;
    case PinStateCommand::ShowPins:
        pinSet.forEachPin([](const std::shared_ptr<cPin>& pin) { pin->setVisible(true); });
        break;
    default:
        applyLabelCommand(command, pinSet);
        break;
    }
}

void cPinStateApplier::applyLabelCommand(PinStateCommand command, cPinSet& pinSet) {
    bool visibleOnly = false;
    bool show = false;
    switch (command) {
    case PinStateCommand::HideAllLabels:
        break;
    case PinStateCommand::HideVisibleLabels:
        visibleOnly = true;
        break;
    case PinStateCommand::ShowAllLabels:
        show = true;
        break;
    case PinStateCommand::ShowVisibleLabels:
        visibleOnly = true;
        show = true;
        break;
    default:
        return;
    }
    // Visibility is tested as the walk reaches each pin: ShowVisibleLabels (both flags true)
    // leaves a hidden pin's label setting as it was.
    pinSet.forEachPin([visibleOnly, show](const std::shared_ptr<cPin>& pin) {
        if (!visibleOnly || pin->isVisible()) pin->setTextVisible(show);
    });
}

}  // namespace zemVolumeApp
