/*
 * Wraps a real overlay control class in a template that notes a call and then, in nearly all
 * overrides, hands it to the base class, so the behaviour under test stays that of the base.
 * Several probes share one log, which keeps their lines in the order of arrival; a test acts,
 * takes the lines and compares them. A behaviour struct given at construction alters some of the
 * answers, and public counters tell how often contents, layout and drawing were asked for.
 */
#pragma once

// Small controls for the overlay tests: each writes what reaches it into a
// shared log ("A hitTest 5 5", "B tracking 1") and fills its bounds when
// drawn, so that a recording canvas shows where and with what alpha.

#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainer.h"
#include "ui/overlay/cOverlayControlRenderer.h"

#include "ui/input/cKeyEvent.h"

#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace zemUITest {

class cOverlayLog {
public:
    // Joins the parts with single spaces; a bool prints as 0 or 1, so add("B", "tracking", true)
    // gives "B tracking 1".
    template <typename... Values>
    void add(const std::string& who, const char* what, const Values&... values) {
        std::ostringstream line;
        line << who << ' ' << what;
        ((line << ' ' << values), ...);
        mLines.push_back(line.str());
    }
    // The lines since the last take.
    std::vector<std::string> take() {
        // The swap leaves mLines empty, so a second take without new input returns nothing.
        std::vector<std::string> taken;
        taken.swap(mLines);
        return taken;
    }

private:
    std::vector<std::string> mLines;
};

// What a probe does besides logging.
struct sProbeBehavior {
    bool handlesTap = false;
    bool acceptsFocus = true;
    zemUI::TapBehavior tapAnswer = 0;  // or-ed into a tap-behaviour request
    bool capturesGesture = false;
};

// Logs tracking and focus changes, and (leaves only: a container passes
// input on) every input handler; fills its bounds in red when drawn.
template <typename Base>
class cProbe : public Base {
public:
    // The log must not be null, as the overrides use it unchecked. Inside the initialisers'
    // parentheses, name, log and behavior mean the parameters, not the members.
    cProbe(std::string name, const zemMath::Rectangle<int>& bounds, std::shared_ptr<cOverlayLog> log,
           sProbeBehavior behavior = {})
        : Base(bounds), name(std::move(name)), log(std::move(log)), behavior(behavior) {}

    void setTracking(bool tracking) override {
        // Compared before the base class stores the new value, so only a change is logged, while
        // the call itself is passed on either way.
        if (tracking != this->isTracking()) log->add(name, "tracking", tracking);
        Base::setTracking(tracking);
    }
    // Replaces the base class's answer, unlike handlesTap and capturesGesture, where false leaves
    // the decision to the base.
    bool acceptsFocus() override { return behavior.acceptsFocus; }
    void setFocused(bool focus) override {
        log->add(name, "setFocused", focus);
        Base::setFocused(focus);
    }
    bool handlesTap() override { return behavior.handlesTap || Base::handlesTap(); }
    bool capturesGesture() override { return behavior.capturesGesture || Base::capturesGesture(); }
    // Does not call the base class: the request is only counted.
    void createContents() override { ++contentsCreated; }
    void layout(zemUI::cOverlayControlRenderer& renderer) override {
        ++layouts;
        Base::layout(renderer);
    }
    void draw(zemUI::cOverlayControlRenderer& renderer) override {
        ++draws;
        // Filled before Base::draw, so whatever the base class draws lands on top of the red. The
        // rectangle starts at 0, 0 because drawing uses the control's own coordinates.
        renderer.color = {1, 0, 0, 1};
        const zemMath::Rectangle<int>& b = this->getBounds();
        renderer.fillRoundedRectangle(0, 0, b.width, b.height, 0.0f, false);
        Base::draw(renderer);
    }
    void focusChanged(bool focused, const std::shared_ptr<zemUI::cOverlayControl>& other) override {
        log->add(name, "focus", focused);
        Base::focusChanged(focused, other);
    }
    // Leaves consume every key; containers pass it on as they do.
    zemUI::KeyEventAction handleKeyEvent(const zemUI::cKeyEvent& event) override {
        if (kLogsInput) log->add(name, "key", event.rawCode());
        // Called even when its result is dropped, so that a leaf still has the base class's side
        // effects.
        const zemUI::KeyEventAction passed = Base::handleKeyEvent(event);
        return kLogsInput ? zemUI::KeyConsumed : passed;
    }
    void handleHitTest(const zemUI::HitTestEventArg& event) override {
        if (kLogsInput) log->add(name, "hitTest", event.location.x, event.location.y);
        Base::handleHitTest(event);
    }
    void handleTouch(const zemUI::TouchEventArg& event) override {
        if (kLogsInput) log->add(name, "touch", static_cast<int>(event.action), event.location.x, event.location.y);
        Base::handleTouch(event);
    }
    void handleTapBehaviorRequest(zemUI::TapBehaviorRequestArg& request) override {
        if (kLogsInput) log->add(name, "tapBehavior", request.location.x, request.location.y);
        Base::handleTapBehaviorRequest(request);
        // Or-ed in after the base class has answered, so that its answer cannot overwrite these
        // bits.
        request.tapBehavior |= behavior.tapAnswer;
    }
    void handleDragNotification(zemUI::DragNotificationEventArg& event) override {
        if (kLogsInput) log->add(name, "drag", event.location.x, event.location.y);
        Base::handleDragNotification(event);
    }
    void handleFingerCountChanged(zemUI::FingerCountChangedEventArg& event) override {
        if (kLogsInput) log->add(name, "fingers", static_cast<int>(event.currentCount));
        Base::handleFingerCountChanged(event);
    }
    void handleManipulation(const zemUI::ManipulationEventArg& event) override {
        if (kLogsInput) log->add(name, "manipulation", event.location.x, event.location.y, static_cast<int>(event.phase));
        Base::handleManipulation(event);
    }
    void manipulationEnded() override {
        if (kLogsInput) log->add(name, "manipulationEnded");
        Base::manipulationEnded();
    }

    // True for exactly cOverlayControl. A probe over a class derived from it logs no input and
    // does not consume keys by itself.
    static constexpr bool kLogsInput = std::is_same_v<Base, zemUI::cOverlayControl>;

    std::string name;
    std::shared_ptr<cOverlayLog> log;
    sProbeBehavior behavior;
    int contentsCreated = 0;
    int layouts = 0;
    int draws = 0;
};

using cProbeControl = cProbe<zemUI::cOverlayControl>;
using cProbeContainer = cProbe<zemUI::cOverlayControlContainer>;

}  // namespace zemUITest
