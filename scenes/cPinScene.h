#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/EventBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemGraphics {
class NodeHit;
class cCamera;
}  // namespace zemGraphics
namespace zemUI {
struct ManipulationEventArg;
}

namespace zemVolumeApp {

class cCombinedPinSets;
class cPin;
class cPinManager;
class cPinSet;
class cVolumeAppDataset;

// The base of every scene that shows pins (the 3D scenes, the cross-section
// scenes, the prosection scene): what the pin sets, the pin manager and the
// views ask of a scene, and the section planes' frame in which pins are laid
// out against the planes. Owned by a shared pointer (its view's) before it
// hands itself to pin sets; main thread only, no lock of its own.
//
// Bound once to the pin manager, a scene keeps the graphs of the sets of the
// kinds it shows as sets come and go, relays their changes as sceneChanged,
// highlights the pin under the pointer, drags pins from the pointer's
// gestures and lays the pins out against the section planes.
class cPinScene : public std::enable_shared_from_this<cPinScene> {
public:
    // The section axis of a scene without a section plane, and the answer of
    // nearestPlaneAxis for no axes.
    static constexpr std::int32_t NoPlaneAxis = 3;
    // The kinds of scene: the application's 3D scene, the dataset's 3D scene
    // and the cross-section scenes, the prosection scene.
    static constexpr std::int32_t ApplicationSceneKind = 0;
    static constexpr std::int32_t DatasetSceneKind = 1;
    static constexpr std::int32_t ProsectionSceneKind = 2;

    explicit cPinScene(bool followsModels);
    // Leaves the events of the pin manager and of the sets it joined.
    virtual ~cPinScene();

    virtual std::shared_ptr<cVolumeAppDataset> getDataset() = 0;
    virtual std::int32_t getPlaneAxis() { return NoPlaneAxis; }
    virtual std::shared_ptr<zemGraphics::cCamera> getCamera() { return nullptr; }
    virtual std::int32_t getSceneKind() { return DatasetSceneKind; }
    virtual void refresh() {}
    // Hangs the set's graph for this scene under the scene's pins node, or
    // takes it out.
    virtual void addPinSetGraph(std::shared_ptr<cPinSet> pinSet) = 0;
    virtual void removePinSetGraph(std::shared_ptr<cPinSet> pinSet) = 0;

    // The hit under the pointer; an invalid hit until a hover sets one,
    // never empty.
    const std::shared_ptr<zemGraphics::NodeHit>& getCurrentHit() const { return mCurrentHit; }
    bool showsPinSetType(PinSetType kind) const;
    bool followsModels() const { return mFollowsModels; }

    // The pin's coordinate along axis 0, 1 or 2 (the x, y, z of the planes'
    // frame: the dataset's plane transform), that is its signed distance from
    // that axis' plane; its magnitude unless signedOffset. 0 for any other
    // axis. Needs a dataset: callers check for one.
    float pinPlaneOffset(const cPin& pin, std::int32_t axis, bool signedOffset);
    // The axis of the list whose plane is nearest to the pin; the earlier one
    // of equally near axes; NoPlaneAxis for an empty list.
    std::int32_t nearestPlaneAxis(const cPin& pin, const std::vector<std::int32_t>& axes);

    // Binds the scene to the manager and the kinds of sets it shows: the
    // sets registered under those kinds now and later get a graph here. A
    // scene is bound once: a second call is refused with a cExceptionBase
    // before anything changes. The manager must not be empty.
    void setPinManager(std::shared_ptr<cPinManager> manager, std::vector<PinSetType> kinds);
    const std::shared_ptr<cPinManager>& getPinManager() const { return mPinManager; }
    // The pick under the pointer (pressed while its button is down); sets
    // the highlight of the pin it lies on and takes it off the pin left.
    // An empty hit is ignored.
    void setHoverHit(std::shared_ptr<zemGraphics::NodeHit> hit, bool pressed);
    // The pointer's drags of the left button or a gesture: a press on a pin
    // head starts dragging that pin, the release drops it. Answers
    // PinGestureIgnored, PinGestureHandled or PinGestureDragging.
    std::int32_t handlePinGesture(const zemUI::ManipulationEventArg& event);
    // Lays out the visible pins of the shown kinds against the nearest of
    // the planes of the axes and fires sceneChanged; nothing without a pin
    // manager. For the subclasses' refresh.
    void refreshPins(cVolumeAppDataset& dataset, const std::vector<std::int32_t>& axes, bool orientToCamera);

    static constexpr std::int32_t PinGestureIgnored = 0;
    static constexpr std::int32_t PinGestureHandled = 1;
    // Handled, and a pin is being dragged or placed: the view keeps routing
    // the gesture here.
    static constexpr std::int32_t PinGestureDragging = 2;
    // A pin farther than this from the nearest plane is hidden (or, on a
    // model in a scene that follows models, left to its own visibility);
    // its stem likewise beyond the second.
    static constexpr float PinShownDistance = 5.0f;
    static constexpr float StemShownDistance = 1.0f;

    // The scene's content changed and its view must redraw.
    zemCore::EventBase<bool> sceneChanged;

protected:
    // The kinds of pin sets this scene shows, in the order bound.
    std::vector<PinSetType> mShownPinSetTypes;

private:
    std::uint64_t pinListenerId() const;
    void onPinSetAdded(const std::shared_ptr<cPinSet>& pinSet, PinSetType kind);
    void onPinSetRemoved(const std::shared_ptr<cPinSet>& pinSet, PinSetType kind);
    void addShownPinSet(const std::shared_ptr<cPinSet>& pinSet);
    // Puts a pin the pointer left back to selected or normal.
    void restorePinHighlight(const std::shared_ptr<cPin>& pin);
    void refreshPin(const std::shared_ptr<cPin>& pin, const cCombinedPinSets& sets, cVolumeAppDataset& dataset,
                    const std::vector<std::int32_t>& axes, bool orientToCamera);

    const bool mFollowsModels;
    std::shared_ptr<zemGraphics::NodeHit> mCurrentHit;
    std::shared_ptr<cPinManager> mPinManager;
    std::vector<std::int32_t> mPinHitGroups;
    // The sets whose changed event this scene joined, to leave them when it
    // goes.
    std::vector<std::weak_ptr<cPinSet>> mJoinedPinSets;
};

}  // namespace zemVolumeApp
