/*
 * Joins one area's commands to the items of a menu manager and runs the image save behind them.
 * joinItems picks the save item by the area's axis, while canSave and saveImage act on the area's
 * view. Each of them locks the weak area first and does nothing, or answers no, once it is gone.
 */
#include "app/views/cCrossSectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cApplicationParts.h"
#include "app/core/cPropertyStore.h"

#include "scenes/cCrossSectionScene.h"
#include "canvas/image/cImage.h"
#include "ui/menus/cMenuItem.h"
#include "core/text/cString.h"

namespace Lumivor {

namespace {

using zemCore::cString;

// The save command of each plane; other axes have none.
cString crossSectionSaveKey(std::int32_t axis) {
    switch (axis) {
        case 2: return cString(u"Save Cross Section Image As Axial");
        case 1: return cString(u"Save Cross Section Image As Coronal");
        case 0: return cString(u"Save Cross Section Image As Sagittal");
        default: return {};
    }
}

}  // namespace

// The area owns this handler, so a shared pointer back would keep both alive.
cCrossSectionAreaMenuHandler::cCrossSectionAreaMenuHandler(std::weak_ptr<cCrossSectionArea> area)
    : mArea(std::move(area)) {
    followMenuManager();
}

void cCrossSectionAreaMenuHandler::joinItems(cMenuManager& manager) {
    const auto area = mArea.lock();
    if (!area) return;
    cApplicationParts& parts = getApplicationParts();
    const cString saveKey = crossSectionSaveKey(area->getAxis());
    // With the export setting on, the area of axis 2 and volume 0 joins the Axial save item; the
    // area of the same axis on volume 1 joins only the number toggle below.
    const bool exported = cPropertyStore::instance().getBool(KVRProperty::ExportImages) &&
                          area->getCrossSectionView()->getScene()->getColorVolumeIndex() == 0 && !saveKey.isEmpty();
    if (exported) joinSaveItem(parts.getMenuItem(manager, saveKey));
    // Every area joins the one item.
    joinToggleItem(parts.getMenuItem(manager, cString(u"Show Cross Section Numbers")),
                   KVRProperty::ShowCrossSectionNumbers);
}

bool cCrossSectionAreaMenuHandler::canSave() const {
    const auto area = mArea.lock();
    return area && area->getCrossSectionView()->hasRenderContext();
}

void cCrossSectionAreaMenuHandler::saveImage() {
    const auto area = mArea.lock();
    if (!area) return;
    // The lambda holds this reference, so it may run only during this call, while the local area
    // keeps the view alive.
    const std::shared_ptr<cCrossSectionView>& view = area->getCrossSectionView();
    saveViewImage([&view](const zemMath::Color4<float>* background) { return view->renderImage({0, 0}, background); },
                  view->getScene().get());
}

}  // namespace Lumivor
