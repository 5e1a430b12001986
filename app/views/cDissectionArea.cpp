/*
 * Hosts the model scene view in a panel and ties it to the current dataset. The area listens to
 * the dataset manager published in the property store and passes each dataset change to its
 * controller, which hands it to the view. Camera, pivot and image calls go straight through to
 * that view. init must run before any of these, because they use the controller without a check.
 */
#include "app/views/cDissectionArea.h"

#include "app/core/CoreManagers.h"
#include "app/views/cDissectionAreaController.h"
#include "app/views/cDissectionAreaMenuHandler.h"
#include "app/views/cModelSceneView.h"

#include "app/core/KVRProperty.h"
#include "app/core/cPropertyStore.h"

#include "volume/cDatasetManager.h"
#include "volume/cLumivorDataset.h"
#include "canvas/image/cImage.h"
#include "ui/layout/cBorderLayoutManager.h"

namespace Lumivor {

// Creation takes two steps because init calls shared_from_this, which works only once a shared
// pointer owns the area.
std::shared_ptr<cDissectionArea> cDissectionArea::create() {
    auto area = std::make_shared<cDissectionArea>();
    area->init();
    return area;
}

cDissectionArea::cDissectionArea() = default;

cDissectionArea::~cDissectionArea() {
    // The manager is held weakly and may be gone already. If it lives, its listener must be
    // removed, as it captures a bare pointer to this area.
    if (const auto manager = mDatasetManager.lock()) manager->datasetChanged.removeListener(listenerOwner());
    cPropertyStore::instance().removeListeners(this);
}

void cDissectionArea::init() {
    const auto area = std::static_pointer_cast<cDissectionArea>(shared_from_this());
    const std::weak_ptr<cComponent> self = area;
    // The controller is made before the property is connected, since the dataset listener uses it
    // unchecked.
    mController = std::make_shared<cDissectionAreaController>();
    mMenuHandler = std::make_shared<cDissectionAreaMenuHandler>(area);
    cPropertyStore::instance().connect(KVRProperty::DatasetManager, this, [this, self](KVRProperty, std::any) {
        if (self.lock()) followDatasetManager(datasetManager());
    });
}

void cDissectionArea::followDatasetManager(std::shared_ptr<cDatasetManager> manager) {
    // Leaving the previous manager first keeps the area on one manager at a time. A null manager
    // ends the following and leaves the view's dataset as it is.
    if (const auto previous = mDatasetManager.lock()) previous->datasetChanged.removeListener(listenerOwner());
    mDatasetManager = manager;
    if (!manager) return;
    manager->datasetChanged.addListener(
        listenerOwner(), [this](std::shared_ptr<cLumivorDataset> dataset, std::shared_ptr<cLumivorDataset> previous) {
            mController->onDatasetChanged(std::move(dataset), std::move(previous));
        });
}

void cDissectionArea::ensurePeer() {
    cPanel::ensurePeer();
    // A container asks again only through a direct call; the view joins once.
    if (mViewAdded) return;
    mViewAdded = true;
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(0);
    setLayoutManager(layout);
    layout->addComponent(mController->getModelSceneView(), zemUI::cBorderLayoutManager::kCentre, kAppend);
}

std::shared_ptr<zemUI::cComponent> cDissectionArea::getViewComponent() const {
    return mController->getModelSceneView();
}

std::unique_ptr<zemImaging::cImage> cDissectionArea::renderImage(const zemMath::Color4<float>* background) {
    return mController->getModelSceneView()->renderImage({0, 0}, background);
}

void cDissectionArea::setCamera(const zemMath::Vector3<float>& position, const zemMath::Quaternion& orientation,
                                float focalDistance) {
    mController->getModelSceneView()->setCameraPose(position, orientation, focalDistance);
}

void cDissectionArea::setPivotPoint(const zemMath::Vector3<float>& point, bool updateFocalDistance) {
    mController->getModelSceneView()->setPivotPoint(point, updateFocalDistance);
}

}  // namespace Lumivor
