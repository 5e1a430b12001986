#include "app/views/cDissectionAreaMenuHandler.h"

#include "app/views/SaveViewImage.h"
#include "app/views/cDissectionArea.h"

#include "canvas/image/cImage.h"

namespace Lumivor {

cDissectionAreaMenuHandler::cDissectionAreaMenuHandler(const std::shared_ptr<cDissectionArea>& area) : mArea(area) {}

cDissectionAreaMenuHandler::~cDissectionAreaMenuHandler() = default;

void cDissectionAreaMenuHandler::saveImage() {
    saveViewImage(
        [this](const zemMath::Color4<float>* background) -> std::unique_ptr<zemImaging::cImage> {
            const auto area = mArea.lock();
            return area ? area->renderImage(background) : nullptr;
        },
        nullptr);
}

}  // namespace Lumivor
