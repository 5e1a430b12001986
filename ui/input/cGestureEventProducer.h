#pragma once

#include "ui/input/cGestureEvent.h"

#include "core/EventBase.h"
#include "core/math/Inset.h"
#include "core/math/Point2.h"
#include "core/cArray.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

namespace zemUI {

// Where the native gesture producer writes the trace of the touch input it
// reads, when one is set: one line per call; a sequence of lines (one
// pointer interaction) ends with endSequence.
class cGestureTraceLogger {
public:
    virtual ~cGestureTraceLogger() = default;
    virtual void writeLine(std::string_view line) = 0;
    virtual void endSequence() = 0;
};

using zemMath::Inset;

// One contact of a touch message: went down (0), moved (1) or went up (2).
struct FingerContact {
    std::int32_t identifier = 0;
    std::int32_t action = 0;
    Point2<float> location;
};

// The base through which a view publishes the touch and pen input that its
// native peer turns into gesture events. Of all producers, the one that last
// received a contact is the current touch target and is active.
//
// Main thread only; the current target and the pen switch are process-wide
// and touched only there.
class cGestureEventProducer {
public:
    cGestureEventProducer() = default;
    cGestureEventProducer(const cGestureEventProducer&) = delete;
    cGestureEventProducer& operator=(const cGestureEventProducer&) = delete;
    // A producer that is the current touch target stops being it, so that no
    // later contact elsewhere reaches it.
    virtual ~cGestureEventProducer();

    // The dispatch stops at the first listener after which the event is
    // handled; the action starts at 0.
    zemCore::EventBase<const cGestureEvent&, GestureEventAction&> gestureEvent;
    // Asked whenever the native side starts a contact; every listener may
    // change the behaviour bits and the tap area.
    zemCore::EventBase<const cGestureEvent&, TapBehavior&, Inset<float>&> tapBehaviorRequest;
    // The producer became or stopped being the current touch target.
    zemCore::EventBase<bool> activeChanged;
    // Asked before the native side delivers a manipulation of its own making;
    // a listener that wants it sets the flag, which starts false.
    zemCore::EventBase<bool&> gestureClaim;
    // The contacts of one touch message that went down, moved or went up.
    zemCore::EventBase<const zemCore::cArray<FingerContact>&> fingerContactsEvent;

    // Nothing and 0 while disabled. A contact that begins makes this
    // producer the current touch target first: the previous target, this one
    // included, goes inactive before this one goes active.
    GestureEventAction fireGestureEvent(const cGestureEvent& event);
    // Nothing while disabled.
    void requestTapBehavior(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset);

    // None by default.
    void setTraceLogger(std::shared_ptr<cGestureTraceLogger> logger) { mTraceLogger = std::move(logger); }
    cGestureTraceLogger* traceLogger() const { return mTraceLogger.get(); }

    bool isActive() const { return mActive; }
    bool isGestureEnabled() const { return mEnabled; }
    // The graphics view clears it while its events are disabled.
    void setGestureEnabled(bool enabled) { mEnabled = enabled; }

    // The producer that last received a contact; null when none, or when it
    // is gone.
    static cGestureEventProducer* currentTouchTarget();

    // While set, the native gesture producers ignore pen input; the
    // application sets it at start-up for its option "disable-pen".
    static void setPenInputDisabled(bool disabled);
    static bool isPenInputDisabled();

protected:
    // Fires activeChanged on a change only; the current touch target stays.
    void setActive(bool active);

private:
    std::shared_ptr<cGestureTraceLogger> mTraceLogger;
    bool mActive = false;
    bool mEnabled = true;
};

}  // namespace zemUI
