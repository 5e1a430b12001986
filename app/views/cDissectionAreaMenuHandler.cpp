/*
 * Ties two menu items to the dissection area: joinItems gets them by name and hands them to the
 * base class, and saving passes a callback that renders the area's image. The area is held weakly,
 * so canSave and saveImage lock it before each use.
 */
#include "app/views/cDissectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cDissectionArea.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cModelSceneView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"

#include "canvas/image/cImage.h"
#include "ui/menus/cMenuItem.h"
#include "core/text/cString.h"

namespace Lumivor {

using zemCore::cString;

cDissectionAreaMenuHandler::cDissectionAreaMenuHandler(const std::shared_ptr<cDissectionArea>& area) : mArea(area) {
    followMenuManager();
}

void cDissectionAreaMenuHandler::joinItems(cMenuManager& manager) {
    cApplicationParts& parts = getApplicationParts();
    joinSaveItem(parts.getMenuItem(manager, cString(u"Save Dissection Image As")));
    joinToggleItem(parts.getMenuItem(manager, cString(u"Show Lumivor Lite Warning")), KVRProperty::XRLiteSupport);
}

bool cDissectionAreaMenuHandler::canSave() const {
    const auto area = mArea.lock();
    return area && area->getController()->getModelSceneView()->hasRenderContext();
}

void cDissectionAreaMenuHandler::saveImage() {
    // The callback locks the area when it is called, not when the save begins, so an area that has
    // gone by then gives a null image.
    saveViewImage(
        [this](const zemMath::Color4<float>* background) -> std::unique_ptr<zemImaging::cImage> {
            const auto area = mArea.lock();
            return area ? area->renderImage(background) : nullptr;
        },
        nullptr);
}

}  // namespace Lumivor
