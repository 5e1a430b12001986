#pragma once

#include "system/cThreadedProgressAction.h"

#include <memory>

namespace zemUI {

class cOverlayController;
class cOverlayControlProgressPanel;
class cOverlayControlWindow;

// The progress window of a threaded progress action drawn as overlay
// controls: a centred panel holding a titled progress panel, shown on an
// overlay controller while the work runs and taken off it (one main-thread
// turn later) at the end. Main thread only.
class cOverlayProgressWindow : public zemUtilities::cThreadedProgressAction::cProgressWindow {
public:
    cOverlayProgressWindow(const zemCore::cString& title, std::shared_ptr<zemCore::cProgress> progress,
                           std::shared_ptr<cOverlayController> controller);
    ~cOverlayProgressWindow() override;

    // Attaches to the controller when true, detaches when false.
    void setDisplayable(bool displayable) override;

    const std::shared_ptr<cOverlayControlWindow>& getWindow() const { return mWindow; }
    const std::shared_ptr<cOverlayControlProgressPanel>& getPanel() const { return mPanel; }

    // The maker that the action calls at start, for windows on that controller.
    static zemUtilities::cThreadedProgressAction::WindowMaker makerFor(std::shared_ptr<cOverlayController> controller);

private:
    std::shared_ptr<cOverlayControlWindow> mWindow;
    std::shared_ptr<cOverlayControlProgressPanel> mPanel;
};

}  // namespace zemUI
