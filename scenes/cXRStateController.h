#pragma once

#include "core/EventBase.h"
#include "io/cURI.h"

#include <cstdint>
#include <map>

namespace Lumivor {

// A kind of XR panel. The system shows the kinds 0, 1 and 2; other values
// are kinds nobody has shown yet.
enum class PanelType : std::int32_t {};

// What the application keeps for a head-mounted display: which XR panels are
// shown, and the lesson address to follow. The application makes one at
// start-up and publishes it as KVRProperty::XRStateController; the classroom
// synchronisation sends and applies the panel flags, the lesson view announces
// its address. No lock: the events fire on the caller's thread.
class cXRStateController {
public:
    // (kind, visible), only for a real change.
    zemCore::EventBase<PanelType, bool> panelVisibilityChanged;
    zemCore::EventBase<const zemIO::cURI&> lessonURLChanged;

    // Kinds 0, 1 and 2 shown.
    cXRStateController();
    virtual ~cXRStateController();

    // False for a kind never set.
    bool isPanelVisible(PanelType kind) const;
    // A kind never set counts as hidden, so hiding it adds nothing and
    // fires nothing.
    void setPanelVisible(PanelType kind, bool visible);
    // An empty address: the lesson view has no browser.
    void notifyLessonURLChanged(const zemIO::cURI& address);

private:
    std::map<PanelType, bool> mPanels;
};

}  // namespace Lumivor
