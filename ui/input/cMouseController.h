#pragma once

#include "ui/input/cMouseEvent.h"

#include "system/cController.h"

#include <memory>

namespace zemUI {

class cMouseEventProducer;

// An object that handles the mouse input of one producer through virtual
// operations instead of listeners. Attached with setMouseEventProducer, ahead
// of the producer's listeners or behind them; it can take only the events of
// one button, one action or one exact set of modifiers, and passes the rest
// to handleUnmatchedMouseEvent. While disabled it receives nothing, unless
// told to.
//
// The controller keeps its producer weakly and leaves it when destroyed, so
// neither keeps the other alive and a producer never calls a controller that
// is gone. Main thread only.
class cMouseController : public virtual zemUtilities::cController {
public:
    cMouseController() = default;
    cMouseController(const cMouseController&) = delete;
    cMouseController& operator=(const cMouseController&) = delete;
    ~cMouseController() override;

    // Leaves the producer attached before (its ordinary and wheel lists, and
    // its capture), then joins the new one's ordinary and wheel lists, ahead
    // of every listener already there when first is set, behind them
    // otherwise. An empty producer only leaves.
    virtual void setMouseEventProducer(const std::shared_ptr<cMouseEventProducer>& producer, bool first);
    // Every event that passes the filters.
    virtual void handleMouseEvent(const cMouseEvent& event) = 0;
    // The events that the filters hold back.
    virtual void handleUnmatchedMouseEvent(const cMouseEvent& event);

    std::shared_ptr<cMouseEventProducer> getMouseEventProducer() const { return mProducer.lock(); }

    // None: any button.
    MouseButton buttonFilter() const { return mButtonFilter; }
    void setButtonFilter(MouseButton button) { mButtonFilter = button; }
    // None: any action.
    MouseEventAction actionFilter() const { return mActionFilter; }
    void setActionFilter(MouseEventAction action) { mActionFilter = action; }
    // 0: any modifiers; otherwise exactly these.
    ModifierFlags modifierFilter() const { return mModifierFilter; }
    void setModifierFilter(ModifierFlags modifiers) { mModifierFilter = modifiers; }
    bool receivesWhileDisabled() const { return mReceiveWhileDisabled; }
    void setReceiveWhileDisabled(bool receive) { mReceiveWhileDisabled = receive; }

protected:
    // Takes every event of the producer for this controller, or gives them
    // back (cMouseEventProducer::captureMouse and releaseMouse); false when
    // the producer refuses or is gone.
    bool captureMouse();
    bool releaseMouse();

private:
    void dispatchMouseEvent(const cMouseEvent& event);
    void leaveProducer();

    std::weak_ptr<cMouseEventProducer> mProducer;
    MouseButton mButtonFilter = MouseButton::None;
    MouseEventAction mActionFilter = MouseEventAction::None;
    ModifierFlags mModifierFilter = 0;
    bool mReceiveWhileDisabled = false;
};

}  // namespace zemUI
