#pragma once

#include "ui/overlay/OverlayControlPopupBehavior.h"
#include "ui/overlay/cOverlayControlContainer.h"

#include "core/EventBase.h"

#include <memory>

namespace zemUI {

class cComponent;

// The root of every overlay tree, made by its overlay controller: it turns
// the requests that climb the tree (show or dismiss a popup, the content
// under the pointer changed) into events the controller listens to, and
// answers every control's question for the component that shows the tree.
// Main thread only.
class cControllerContainer : public cOverlayControlContainer {
public:
    zemCore::EventBase<> contentChangedEvent;
    // (owner, popup, behaviour)
    zemCore::EventBase<std::shared_ptr<cOverlayControlContainer>, std::shared_ptr<cOverlayControl>,
                       OverlayControlPopupBehavior>
        popupRequestedEvent;
    zemCore::EventBase<std::shared_ptr<cOverlayControl>> popupDismissRequestedEvent;

    // 10 x 10 at the origin; the controller sizes it to the viewport.
    cControllerContainer();
    ~cControllerContainer() override;

    // Empty once the component is gone.
    std::shared_ptr<cComponent> getHostComponent() override;
    void setHostComponent(const std::shared_ptr<cComponent>& component) { mHostComponent = component; }
    void notifyContentChanged() override;
    void presentPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                      const std::shared_ptr<cOverlayControl>& popup, OverlayControlPopupBehavior behavior) override;
    void requestDismissPopup(const std::shared_ptr<cOverlayControl>& popup) override;

private:
    std::weak_ptr<cComponent> mHostComponent;
};

}  // namespace zemUI
