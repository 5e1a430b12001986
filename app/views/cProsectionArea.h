#pragma once

#include "ui/widgets/cPanel.h"

#include "core/EventBase.h"
#include "core/math/Vector3.h"

#include <memory>

namespace zemGraphics {
class cCamera;
}
namespace zemUI {
class cComponent;
}

namespace Lumivor {

class cProsectionSceneView;

// The pane of the active prosection: a panel whose only child, filling it, is
// the prosection scene view (for the Prosection and UserProsection pins). The
// view reaches the two events through the UI manager of KVRProperty::UIManager;
// the area fires neither itself.
//
// Made by create only; main thread.
class cProsectionArea : public zemUI::cPanel {
public:
    static std::shared_ptr<cProsectionArea> create();
    cProsectionArea();
    ~cProsectionArea() override;

    // The same view for as long as the area lives.
    std::shared_ptr<zemUI::cComponent> getSceneView() const;
    const std::shared_ptr<cProsectionSceneView>& getProsectionSceneView() const { return mSceneView; }

    // The view fills the panel: no gap, the centre region.
    void ensurePeer() override;

    // (camera, the camera after the fit before) after each fit of the view.
    zemCore::EventBase<const zemGraphics::cCamera&, const zemGraphics::cCamera&> cameraChanged;
    // (new point, previous point) the view turns about.
    zemCore::EventBase<const zemMath::Vector3<float>&, const zemMath::Vector3<float>&> pivotPointChanged;

private:
    std::shared_ptr<cProsectionSceneView> mSceneView;
    bool mViewAdded = false;
};

}  // namespace Lumivor
