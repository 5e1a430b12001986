#pragma once

#include "ui/cComponent.h"
#include "ui/input/cGestureEventProducer.h"
#include "ui/input/cManipulationEventProducer.h"

#include "core/cConnectionSet.h"

namespace zemUI {

// A component whose surface the program draws itself: the common base of the
// 3D and 2D views. Every mouse, wheel and gesture event the view receives
// goes into its own manipulation recogniser, so that subclasses and the
// application's views follow one stream of higher-level events whatever made
// them. Abstract: each subclass makes its own peer. Derived views inherit it
// virtually, so a view object holds one graphics-view part.
//
// Held by std::shared_ptr only; main thread only.
class cGraphicsView : public cComponent, public cGestureEventProducer, public cManipulationEventProducer {
public:
    cGraphicsView();
    ~cGraphicsView() override;

    // The component's switch, and the gesture producer's with it.
    void disableEvents() override;
    void enableEvents() override;

    // An animated view repaints about 30 times a second while displayable:
    // becoming displayable with the flag set, it joins the process's
    // cGraphicsViewAnimator. False at construction.
    bool isAnimated() const { return mAnimated; }
    void setAnimated(bool animated) { mAnimated = animated; }

private:
    void repaintWhenShown(bool& displayable);
    void joinAnimatorWhenShown(bool displayable);
    void recogniseMouse(const cMouseEvent& event);
    void deactivateWhenLeft(bool inside);
    void recogniseWheel(const cMouseEvent& event);
    void recogniseGesture(const cGestureEvent& event, GestureEventAction& action);
    void answerTapBehavior(const cGestureEvent& event, TapBehavior& behavior, Inset<float>& inset);

    zemCore::cConnectionSet mOwnEvents;
    bool mAnimated = false;
};

}  // namespace zemUI
