#pragma once

#include "ui/overlay/OverlayControlPopupBehavior.h"
#include "ui/overlay/cOverlayControl.h"
#include "ui/overlay/cOverlayControlContainable.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zemUI {

// The overlay control that holds others: an ordered list of children, drawn
// first to last over whatever the container draws itself, hit first from the
// last. It routes pointer, touch, tap-behaviour and manipulation events to
// the child under the last hit test (translated into that child's
// coordinates), key events to its focused child, keeps the keyboard focus of
// its subtree and passes invalidations, layout and popup requests up to the
// root.
//
// A child is in at most one container: inserting it moves it out of the one
// that held it. Removing the focused or the touched child clears that
// reference, so a removed control receives nothing more and is not kept
// alive. While the program-wide exclusive focus scope is set, focus moves
// only inside it. Main thread only.
class cOverlayControlContainer : public cOverlayControl, public cOverlayControlContainable {
public:
    // The index after which inserting appends.
    static constexpr std::size_t kAppend = static_cast<std::size_t>(-1);

    // (child, index), fired by insertControl and removeControl.
    zemCore::EventBase<std::shared_ptr<cOverlayControl>, std::size_t> childAddedEvent;
    zemCore::EventBase<std::shared_ptr<cOverlayControl>, std::size_t> childRemovedEvent;

    explicit cOverlayControlContainer(const zemMath::Rectangle<int>& bounds);
    // Stops listening to its children, then lets them go.
    ~cOverlayControlContainer() override;

    // Each control's bounds moved into the ancestor's coordinates (an empty
    // ancestor: the root's parent).
    virtual zemMath::Rectangle<int> convertBoundsToAncestor(const std::shared_ptr<cOverlayControl>& control,
                                                            const std::shared_ptr<cOverlayControlContainer>& ancestor);
    // Passed up to the root, which presents or dismisses the popup; a
    // container without parent ignores them.
    virtual void presentPopup(const std::shared_ptr<cOverlayControlContainer>& owner,
                              const std::shared_ptr<cOverlayControl>& popup, OverlayControlPopupBehavior behavior);
    virtual void requestDismissPopup(const std::shared_ptr<cOverlayControl>& popup);
    // Children whose needsLayout is set get their layout, then their
    // layoutChangedEvent; with force every child does, and child containers
    // lay out their own children by force instead.
    virtual void layoutChildren(cOverlayControlRenderer& renderer, bool force);
    // Whether getTouchedControl answers the container itself when no child
    // is touched.
    virtual bool isHitTargetWhenEmpty();
    virtual void childAdded(std::shared_ptr<cOverlayControl> child, std::size_t index);
    virtual void childRemoved(std::shared_ptr<cOverlayControl> child, std::size_t index);
    virtual void didAddChild();
    virtual void clearKeyboardFocus();

    bool containsControl(const std::shared_ptr<cOverlayControl>& control) override;
    std::shared_ptr<cOverlayControlContainer> getRootAncestor() override;
    void layout(cOverlayControlRenderer& renderer) override;
    void draw(cOverlayControlRenderer& renderer) override;
    int getMouseCursor() override;
    void showingChanged() override;
    void notifyShowing() override;
    void focusChanged(bool focused, const std::shared_ptr<cOverlayControl>& other) override;
    KeyEventAction handleKeyEvent(const cKeyEvent& event) override;
    void manipulationEnded() override;
    bool capturesGesture() override;
    void handleHitTest(const HitTestEventArg& event) override;
    void handleTouch(const TouchEventArg& event) override;
    void handleTapBehaviorRequest(TapBehaviorRequestArg& request) override;
    void handleManipulation(const ManipulationEventArg& event) override;
    bool handlesTap() override;

    std::shared_ptr<cOverlayControl> getFocusedControl(bool deep) override;
    std::shared_ptr<cOverlayControl> getControlAtPoint(zemMath::Point2<int> point, bool visibleOnly,
                                                       bool deep) override;
    zemMath::Rectangle<int> getBoundsOfControl(const std::shared_ptr<cOverlayControl>& control) override;

    // An index at or past the end appends. Throws cExceptionBase "OverlayControl
    // added to container twice" for a child already here, before anything
    // changes. An empty pointer does nothing.
    void insertControl(std::shared_ptr<cOverlayControl> child, std::size_t index);
    // A control that is not a child does nothing.
    void removeControl(const std::shared_ptr<cOverlayControl>& child);
    // The child count when absent.
    std::size_t indexOfControl(const std::shared_ptr<cOverlayControl>& child) const;
    const std::vector<std::shared_ptr<cOverlayControl>>& getChildren() const { return mChildren; }
    // Granted only when this container accepts focus and the exclusive
    // focus scope, when set, allows it; the focus chain up to the root then
    // follows and focusedControlChangedEvent fires.
    void setFocusedChild(const std::shared_ptr<cOverlayControl>& child);
    void setExclusiveFocusScope();
    static void clearExclusiveFocusScope();
    static std::shared_ptr<cOverlayControlContainer> getExclusiveFocusScope();
    void presentPopupFromHere(const std::shared_ptr<cOverlayControl>& popup, OverlayControlPopupBehavior behavior);
    void childNeedsLayout(const std::shared_ptr<cOverlayControl>& child);
    // The deepest touched control.
    std::shared_ptr<cOverlayControl> getTouchedControl();
    const std::shared_ptr<cOverlayControl>& getTouchedChild() const { return mTouchedChild; }
    void setTouchedChild(std::shared_ptr<cOverlayControl> child);
    // Culls a child wholly outside a container that has a parent.
    void drawChild(cOverlayControlRenderer& renderer, const std::shared_ptr<cOverlayControl>& child, float opacity,
                   zemMath::Point2<int> origin);

    // The popup shown with this container as owner, kept alive here while
    // shown; the controller sets and empties it.
    std::shared_ptr<cOverlayControl> presentedPopup;

private:
    // Steps of a granted focus change, from the old child's loss to the
    // event.
    void changeFocusedChild(const std::shared_ptr<cOverlayControl>& child);
    bool isFocusChangeAllowed(const std::shared_ptr<cOverlayControl>& child);

    std::vector<std::shared_ptr<cOverlayControl>> mChildren;
    std::shared_ptr<cOverlayControl> mTouchedChild;
    std::shared_ptr<cOverlayControl> mFocusedChild;
};

}  // namespace zemUI
