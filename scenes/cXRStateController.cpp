/*
 * Keeps a visibility flag per panel kind and fires an event when one really changes; lesson
 * addresses are passed on without being stored.
 */
#include "scenes/cXRStateController.h"

namespace Lumivor {

cXRStateController::cXRStateController()
    : mPanels{{PanelType{0}, true}, {PanelType{1}, true}, {PanelType{2}, true}} {}

cXRStateController::~cXRStateController() = default;

bool cXRStateController::isPanelVisible(PanelType kind) const {
    const auto found = mPanels.find(kind);
    return found != mPanels.end() && found->second;
}

void cXRStateController::setPanelVisible(PanelType kind, bool visible) {
    // Compared through isPanelVisible, so a missing kind reads as hidden and gets an entry only
    // once it is shown.
    if (isPanelVisible(kind) == visible) return;
    mPanels[kind] = visible;
    panelVisibilityChanged.fire(kind, visible);
}

void cXRStateController::notifyLessonURLChanged(const zemIO::cURI& address) { lessonURLChanged.fire(address); }

}  // namespace Lumivor
