/*
 * Wraps one scene view in a panel: the constructor makes the view, and the first ensurePeer lays
 * it out.
 */
#include "app/views/cProsectionArea.h"

#include "app/views/cProsectionSceneView.h"

#include "scenes/pins/PinSetType.h"
#include "ui/layout/cBorderLayoutManager.h"

namespace Lumivor {

std::shared_ptr<cProsectionArea> cProsectionArea::create() { return std::make_shared<cProsectionArea>(); }

// The view exists from construction on, so getSceneView has one to give even before ensurePeer.
cProsectionArea::cProsectionArea()
    : mSceneView(std::make_shared<cProsectionSceneView>(std::vector<zemVolumeApp::PinSetType>{
          zemVolumeApp::PinSetType::Prosection, zemVolumeApp::PinSetType::UserProsection})) {}

cProsectionArea::~cProsectionArea() = default;

std::shared_ptr<zemUI::cComponent> cProsectionArea::getSceneView() const { return mSceneView; }

void cProsectionArea::ensurePeer() {
    cPanel::ensurePeer();
    // A container asks again only through a direct call; the view joins once.
    if (mViewAdded) return;
    // Set before the layout work, so that a nested call during it returns at once.
    mViewAdded = true;
    auto layout = std::make_shared<zemUI::cBorderLayoutManager>(0);
    setLayoutManager(layout);
    layout->addComponent(mSceneView, zemUI::cBorderLayoutManager::kCentre, kAppend);
}

}  // namespace Lumivor
