#include "app/views/cCrossSectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cCrossSectionArea.h"
#include "app/views/cCrossSectionView.h"

#include "scenes/cCrossSectionScene.h"
#include "canvas/image/cImage.h"

namespace Lumivor {

cCrossSectionAreaMenuHandler::cCrossSectionAreaMenuHandler(std::weak_ptr<cCrossSectionArea> area)
    : mArea(std::move(area)) {}

cCrossSectionAreaMenuHandler::~cCrossSectionAreaMenuHandler() = default;

void cCrossSectionAreaMenuHandler::saveImage() {
    const auto area = mArea.lock();
    if (!area) return;
    const std::shared_ptr<cCrossSectionView>& view = area->getCrossSectionView();
    saveViewImage([&view](const zemMath::Color4<float>* background) { return view->renderImage({0, 0}, background); },
                  view->getScene().get());
}

}  // namespace Lumivor
