/*
 * Builds a fixed-size overlay window around one progress panel, forwards show and hide requests to
 * it, and supplies a factory that ties new windows to a given controller.
 */
#include "ui/overlay/cOverlayProgressWindow.h"

#include "ui/overlay/cOverlayControlProgressPanel.h"
#include "ui/overlay/cOverlayControlWindow.h"
#include "ui/overlay/cOverlayController.h"

#include "system/cThreadedProgress.h"

#include <utility>

namespace zemUI {

// The window's 516 by 116 is the panel's 500 by 100 plus a margin of 8 on each side, so resize
// both rectangles together.
cOverlayProgressWindow::cOverlayProgressWindow(const zemCore::cString& title,
                                               std::shared_ptr<zemCore::cProgress> progress,
                                               std::shared_ptr<cOverlayController> controller)
    : mWindow(std::make_shared<cOverlayControlWindow>(zemMath::Rectangle<int>(0, 0, 516, 116), std::move(controller))),
      mPanel(std::make_shared<cOverlayControlProgressPanel>(zemMath::Rectangle<int>(8, 8, 500, 100))) {
    mPanel->setTitle(title);
    mPanel->setProgress(std::move(progress));
    mWindow->insertControl(mPanel, cOverlayControlContainer::kAppend);
    mWindow->setKeepsCentered(true);
}

cOverlayProgressWindow::~cOverlayProgressWindow() = default;

// No shown state is kept here, so a repeated call with the same value reaches the window again.
void cOverlayProgressWindow::setDisplayable(bool displayable) {
    if (displayable)
        mWindow->attachToController();
    else
        mWindow->detachFromController();
}

zemUtilities::cThreadedProgressAction::WindowMaker cOverlayProgressWindow::makerFor(
    std::shared_ptr<cOverlayController> controller) {
    return [controller = std::move(controller)](const zemCore::cString& title,
                                                std::shared_ptr<cThreadedProgress> progress)
               -> std::shared_ptr<zemUtilities::cThreadedProgressAction::cProgressWindow> {
        // The captured controller is copied, not moved, so one maker can build several windows;
        // the maker itself keeps the controller alive.
        return std::make_shared<cOverlayProgressWindow>(title, std::move(progress), controller);
    };
}

}  // namespace zemUI
