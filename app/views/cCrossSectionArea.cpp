/*
 * Connects one slice view and its controller to the dataset manager's current dataset. The
 * constructor makes both and follows the manager through the property store; the manager's
 * datasetChanged event then passes each new dataset to the scene, the controller and the slice's
 * mask textures. The view joins the layout only when the peer is made, so a dataset can arrive
 * before or after that.
 */
#include "app/views/cCrossSectionArea.h"

#include "app/views/cCrossSectionAreaController.h"
#include "app/views/cCrossSectionAreaMenuHandler.h"
#include "app/views/cCrossSectionView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "scenes/cCrossSectionScene.h"
#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "termdb/cVolumeAppIdentifiableObjectStateModel.h"
#include "render/cSliceVisualization.h"
#include "ui/layout/cBorderLayoutManager.h"

#include <any>
#include <vector>

namespace Lumivor {

cCrossSectionArea::cCrossSectionArea(std::int32_t axis, std::size_t colorVolumeIndex) : mAxis(axis) {
    std::vector<zemVolumeApp::PinSetType> pinSetTypes;
    // Pins go with colour volume 0; an area for another index passes an empty list.
    if (colorVolumeIndex == 0) pinSetTypes = {zemVolumeApp::PinSetType::Dataset, zemVolumeApp::PinSetType::User3D};
    mView = std::make_shared<cCrossSectionView>(axis, colorVolumeIndex, std::move(pinSetTypes));
    mController = std::make_shared<cCrossSectionAreaController>(mView, axis);
    // Connected last, because the handlers that follow from it use mView and mController.
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this](KVRProperty, const std::any& value) {
        onDatasetManager(std::any_cast<std::shared_ptr<cDatasetManager>>(value));
    });
}

cCrossSectionArea::~cCrossSectionArea() {
    // This listener lives in the manager, not the store, and captures a raw this, so it needs a
    // removal of its own.
    if (const auto manager = mDatasetManager.lock()) manager->datasetChanged.removeListener(identity());
    cPropertyStore::instance().removeListeners(this);
}

std::shared_ptr<zemVolumeApp::cCrossSectionView> cCrossSectionArea::getView() { return mView; }

std::shared_ptr<zemUI::cComponent> cCrossSectionArea::getViewComponent() const { return mView; }

void cCrossSectionArea::setSelected(bool selected) {
    if (selected == mSelected) return;
    mSelected = selected;
    selectedChanged.fire(selected);
}

void cCrossSectionArea::ensurePeer() {
    cPanel::ensurePeer();
    // Made here because shared_from_this works only once a shared_ptr owns the area, which is not
    // yet so in the constructor.
    if (!mMenuHandler)
        mMenuHandler = std::make_shared<cCrossSectionAreaMenuHandler>(
            std::static_pointer_cast<cCrossSectionArea>(shared_from_this()));
    if (indexOf(mView) >= 0) return;
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(0);
    setLayoutManager(layout);
    layout->addComponent(mView, zemUI::cBorderLayoutManager::kCentre, kAppend);
}

void cCrossSectionArea::onDatasetManager(const std::shared_ptr<cDatasetManager>& manager) {
    if (const auto previous = mDatasetManager.lock()) previous->datasetChanged.removeListener(identity());
    mDatasetManager = manager;
    if (!manager) return;
    manager->datasetChanged.addListener(
        identity(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset>) {
            onDatasetChanged(dataset);
        });
}

void cCrossSectionArea::onDatasetChanged(const std::shared_ptr<cLumivorDataset>& dataset) {
    const std::shared_ptr<zemVolumeApp::cCrossSectionScene>& scene = mView->getScene();
    // The index counts from 0, so a scene for index 1 needs two colour volumes: with one, 1 > 1 is
    // false and the scene gets null, while the controller below still receives the dataset.
    const bool shown = dataset && dataset->getColorVolumeCount() > scene->getColorVolumeIndex();
    scene->setDataset(shown ? dataset : nullptr);
    // The scene takes the view's size only with a dataset, and a shown
    // view's generators start with it: a view laid out before the first
    // dataset would otherwise keep a slice of no size.
    if (shown) mView->resize();
    mController->setDataset(dataset);
    if (!dataset) return;
    const std::shared_ptr<zemGraphics::cSliceVisualization>& slice = scene->getSliceVisualization();
    if (const auto objects = dataset->getObjectStateModel()) slice->setMaskSelectionTexture(objects->getTexture());
    slice->setMaskColorTableTexture(dataset->getColorLookupTexture());
}

}  // namespace Lumivor
