#pragma once

#include "ui/input/cGestureEvent.h"

#include "core/math/Inset.h"
#include "system/cController.h"

#include <memory>

namespace zemUI {

using zemMath::Inset;

class cGestureEventProducer;

// An object that handles the gesture input of one producer through virtual
// operations: the gesture events themselves, the tap-behaviour question and
// the claim question. A disabled controller answers every gesture with 0
// (unless told to receive while disabled) but still answers both questions.
//
// The controller keeps its producer weakly and leaves it when destroyed, so
// a producer never calls a controller that is gone. Main thread only.
class cGestureController : public virtual zemUtilities::cController {
public:
    cGestureController() = default;
    cGestureController(const cGestureController&) = delete;
    cGestureController& operator=(const cGestureController&) = delete;
    ~cGestureController() override;

    // Leaves the producer attached before, then joins the new one: its
    // gesture list ahead of every listener already there when first is set,
    // behind them otherwise; its two questions behind the listeners already
    // there. An empty producer only leaves.
    virtual void setGestureEventProducer(const std::shared_ptr<cGestureEventProducer>& producer, bool first);
    // The answer goes back to the native gesture producer; 0 asks nothing.
    virtual GestureEventAction handleGestureEvent(const cGestureEvent& event);
    virtual void handleTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset);
    // Whether this controller wants the manipulations the native side makes
    // of its own; the last answer counts.
    virtual bool claimsGesture();

    std::shared_ptr<cGestureEventProducer> getGestureEventProducer() const { return mProducer.lock(); }

    bool receivesGesturesWhileDisabled() const { return mReceiveWhileDisabled; }
    void setReceiveGesturesWhileDisabled(bool receive) { mReceiveWhileDisabled = receive; }

private:
    void onGestureEvent(const cGestureEvent& event, GestureEventAction& action);
    void onTapBehaviorRequest(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset);
    void onGestureClaim(bool& claimed);
    void leaveProducer();

    std::weak_ptr<cGestureEventProducer> mProducer;
    bool mReceiveWhileDisabled = false;
};

}  // namespace zemUI
