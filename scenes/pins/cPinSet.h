#pragma once

#include "scenes/pins/PinHighlightState.h"
#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPinStateApplier.h"

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/math/RigidBodyTransformT.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace zemCore {
class cMutex;
}
namespace zemGraphics {
class cMeshNodeBase;
class cSeparator;
}  // namespace zemGraphics
namespace zemMorphidex {
class cStructure;
}
namespace zemUI {
class cImageButtonImageSet;
}
namespace zemUtilities {
class cUUID;
}

namespace zemVolumeApp {

class cGraphicalPin;
class cModel;
class cPin;
class cPinScene;
class cVolumeAppDataset;

// A set's nodes in one scene: a group named after the set, collapsed in
// exports, that the scene hangs under its pins node, with one graphical pin
// per pin under it, in the order the pins received their graphics.
struct sPinSetGraph {
    std::shared_ptr<zemGraphics::cSeparator> root;
    // Ordered by the pin's address.
    std::map<std::shared_ptr<cPin>, std::shared_ptr<cGraphicalPin>> graphicalPins;
};

// What the pin manager needs to create a pin on a structure's model.
struct sPinModelFrame {
    // Takes scene coordinates into the model's own.
    zemMath::RigidBodyTransformT<float> sceneToModel;
    // Empty when the structure has no model.
    std::shared_ptr<cModel> model;
    std::uint16_t objectId = 0;
};

// A named, ordered list of pins of one kind ("DatasetPins", "ProsectionPins",
// "User3DPins", "UserProsectionPins"). It announces every change of the list
// and of each of its pins as a pinsWillChange/pinsDidChange pair, which undo,
// the pin manager's selection, the pins tree and the classroom follow.
//
// The list-changing operations run under the set's mutex and fire their
// events while holding it; the mutex is recursive, so a listener may call
// back into the set. The mutex is shared by pointer: the pin manager hands
// one mutex to every set it registers, so a change in one registered set
// excludes changes in all of them. Readers, the pin edit and the pins'
// listeners take no lock; callers that read from another thread hold the
// mutex themselves (the dataset's pins are added on its loading thread).
//
// The set also keeps its pins' graphics in every scene that shows it (one
// sPinSetGraph per scene), refreshes them as pins change, and follows the
// model that carries each pin's structure. A hidden set (setShown (false))
// builds no graphics until it is shown again. Graphics work runs on the
// thread that calls it, the main thread; the scene graph is not locked here.
//
// Made with make_shared and held by its owners (the pin manager, the
// dataset, a prosection).
class cPinSet {
public:
    using PinFunction = std::function<void(const std::shared_ptr<cPin>&)>;
    using PinGraphFunction = std::function<void(const std::shared_ptr<cPin>&, const std::shared_ptr<sPinSetGraph>&)>;

    // The mutex is a new one of the set's own.
    cPinSet(const zemCore::cString& name, PinSetType type, std::shared_ptr<cPinStateApplier> stateApplier,
            std::shared_ptr<cVolumeAppDataset> dataset);
    // Stops observing every pin; leaves graphics in scenes alone: the scenes
    // take the set's nodes away themselves.
    virtual ~cPinSet();
    cPinSet(const cPinSet&) = delete;
    cPinSet& operator=(const cPinSet&) = delete;

    // Makes the set's graph in the scene (replacing an older one of that
    // scene), with a graphic for every pin while the set is shown; fires
    // sceneAdded. The scene hangs the graph's root itself. Takes no lock.
    virtual void addToScene(std::shared_ptr<cPinScene> scene);
    // Replaces the dataset only; nothing is rebuilt.
    virtual void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    virtual bool contains(const std::shared_ptr<cPin>& pin) const;
    // The index of the first element that is this very object; -1 when none.
    virtual std::int64_t findPin(const std::shared_ptr<cPin>& pin) const;

    // A pin the set already holds is refused with a cExceptionBase naming the
    // set, before any event fires.
    void addPin(std::shared_ptr<cPin> pin);
    // One operation: every will-change, every insertion, every did-change.
    // Refuses the whole vector, before any event, when one of its pins is in
    // the set already or appears twice in it.
    void addPins(const std::vector<std::shared_ptr<cPin>>& pins);
    // Nothing for a pin that is not in the set.
    void removePin(const std::shared_ptr<cPin>& pin);
    // Nothing for an index past the end.
    void removePinAt(std::size_t index);
    // Nothing, not even an event, for an empty set; else one cleared pair,
    // the whole list still readable at the will-change.
    void removeAllPins();

    // The first pin whose identifier text equals the given one, ignoring case.
    std::shared_ptr<cPin> findPinByUuid(const zemUtilities::cUUID& identifier) const;
    // In list order, over the list as it was when the walk began, so that the
    // function may change the set. An empty function throws
    // std::bad_function_call when there is a pin to call it for.
    void forEachPin(const PinFunction& function) const;
    // The same over the visible pins, in address order.
    void forEachVisiblePin(const PinFunction& function) const;

    // While a pin is edited its attribute changes come out as no list change;
    // endPinEdit fires one changed pair (the will-change with the snapshot
    // taken at the start) when anything of the pin differs from the snapshot.
    // Changes of other pins fire their own events as usual. Beginning on the
    // pin already edited keeps the first snapshot.
    void beginPinEdit(std::shared_ptr<cPin> pin, std::shared_ptr<cPinScene> scene);
    void endPinEdit();

    // Forgets the scene, emptying its graph; the scene detaches the root.
    void removeFromScene(const std::shared_ptr<cPinScene>& scene);
    // Empty when the set is not in the scene (or the pin has no graphic there).
    std::shared_ptr<sPinSetGraph> getSceneGraph(const std::shared_ptr<cPinScene>& scene) const;
    std::shared_ptr<cGraphicalPin> getGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                   const std::shared_ptr<cPinScene>& scene) const;
    // The scenes that show the set, in address order.
    const std::vector<std::shared_ptr<cPinScene>>& getScenes();
    // Every pin in list order with the scene's graph; nothing when the set is
    // not in the scene. An empty function throws std::bad_function_call when
    // it would be called.
    void forEachPinInScene(const std::shared_ptr<cPinScene>& scene, const PinGraphFunction& function) const;

    // Hidden: every graphic leaves every scene; shown: they are built again.
    void setShown(bool shown);
    bool isShown() const { return mShown; }
    // Turning it off hides the edit buttons too.
    void setAllowsEditButtons(bool allows);
    bool allowsEditButtons() const { return mAllowsEditButtons; }
    // Nothing when asked to show them on a set that does not allow them.
    void setEditButtonsShown(bool shown);
    bool areEditButtonsShown() const { return mEditButtonsShown; }
    // Colour, head size, label and edit button of the pin's graphics in
    // every scene for a hover or selection state.
    void updatePinGraphics(const std::shared_ptr<cPin>& pin, PinHighlightState state);
    // Sizes the pin's label in the graph for its distance from the camera
    // (whose rigid pose is given), so that labels keep about one size on
    // screen; labels behind the camera are left as they are.
    void scalePinLabel(const zemMath::RigidBodyTransformT<float>& camera, const std::shared_ptr<cPin>& pin,
                       const std::shared_ptr<sPinSetGraph>& graph);

    // Moves the pin onto a structure at a point, in one notification, under
    // the mutex. With a model's mesh node the position and direction are
    // stored in the model's own frame, so that the pin moves with the model.
    void placePin(const std::shared_ptr<cPin>& pin, std::uint16_t structureId,
                  std::shared_ptr<zemMorphidex::cStructure> structure, const zemCore::cString& label,
                  const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& direction,
                  const std::shared_ptr<zemGraphics::cMeshNodeBase>& modelNode);
    // Brings the pin up to a received state, as one changed pair.
    void updatePin(const std::shared_ptr<cPin>& pin, const cPin& source);
    // Turns the pin's label to the direction in every scene where the pin
    // sits on a living model; one changed pair when any turned.
    void orientPinLabel(const std::shared_ptr<cPin>& pin, const zemMath::Vector3<float>& direction);
    // The identity, no model and object 0 without a dataset.
    sPinModelFrame getModelFrame(std::uint16_t structureId) const;

    // Hands the command to the set's state applier.
    void applyState(PinStateCommand command);

    // The font size becomes trunc(far x size / near).
    void setLabelScaling(float nearDistance, float farDistance, float referenceSize);
    float getLabelNearDistance() const { return mLabelNearDistance; }
    float getLabelFarDistance() const { return mLabelFarDistance; }
    float getLabelReferenceSize() const { return mLabelReferenceSize; }
    std::int32_t getLabelFontSize() const { return mLabelFontSize; }

    const zemCore::cString& getName() const { return mName; }
    PinSetType getPinSetType() const { return mPinSetType; }
    const std::shared_ptr<cVolumeAppDataset>& getDataset() const { return mDataset; }
    const std::shared_ptr<cPinStateApplier>& getStateApplier() const { return mStateApplier; }

    // Never empty. Operations that hold the lock keep the mutex they took, so
    // replacing it while it is held is safe.
    const std::shared_ptr<zemCore::cMutex>& getMutex() const { return mMutex; }
    void setMutex(std::shared_ptr<zemCore::cMutex> mutex);

    zemCore::EventBase<zemCore::ListChangeType, std::shared_ptr<cPin>> pinsWillChange;
    zemCore::EventBase<zemCore::ListChangeType, std::shared_ptr<cPin>> pinsDidChange;
    // The set's graphics changed; the scenes that show the set redraw.
    zemCore::EventBase<> changed;
    zemCore::EventBase<> visiblePinsChanged;
    zemCore::EventBase<std::shared_ptr<cPinScene>> sceneAdded;

protected:
    // The append under the mutex: the list, then observation of the pin.
    virtual void insertPin(const std::shared_ptr<cPin>& pin);
    // The identifier under which the set listens to its pins.
    std::uint64_t listenerId() const;

    std::vector<std::shared_ptr<cPin>> mPins;
    // Ordered by address.
    std::set<std::shared_ptr<cPin>> mVisiblePins;
    const PinSetType mPinSetType;
    const zemCore::cString mName;
    std::shared_ptr<cPinStateApplier> mStateApplier;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    std::shared_ptr<cPin> mEditedPin;
    std::shared_ptr<cPin> mEditSnapshot;
    // Weak: the scene holds the pin manager that holds this set.
    std::weak_ptr<cPinScene> mEditScene;
    // The pin updatePin is assigning to; none otherwise.
    const cPin* mUpdatedPin = nullptr;
    // Ordered by the scene's address.
    std::map<std::shared_ptr<cPinScene>, std::shared_ptr<sPinSetGraph>> mSceneGraphs;
    std::vector<std::shared_ptr<cPinScene>> mSceneCache;
    bool mAllowsEditButtons = false;
    bool mEditButtonsShown = false;
    bool mShown = true;
    float mLabelNearDistance = 500.0f;
    float mLabelFarDistance = 2000.0f;
    float mLabelReferenceSize = 24.0f;
    std::int32_t mLabelFontSize = 24;
    std::shared_ptr<zemCore::cMutex> mMutex;

private:
    [[noreturn]] void refuseHeldPin(const cPin& pin) const;
    void connectPin(const std::shared_ptr<cPin>& pin);
    void disconnectPin(cPin& pin);
    void setVisibleInSet(const std::shared_ptr<cPin>& pin, bool on);
    // Whether a pin's change belongs to the running pin edit, which turns it
    // into no list event.
    bool isEditedPin(const cPin& pin) const { return mEditedPin.get() == &pin; }
    // Whether a pin's change is the one updatePin makes, inside its own pair.
    bool isUpdatedPin(const cPin& pin) const { return mUpdatedPin == &pin; }
    void onPinWillChange(const std::shared_ptr<cPin>& pin);
    void onPinChangeEnd(const std::shared_ptr<cPin>& pin);

    void addPinToScene(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene,
                       sPinSetGraph& graph);
    std::shared_ptr<cGraphicalPin> createGraphicalPin(const std::shared_ptr<cPin>& pin,
                                                      const std::shared_ptr<zemGraphics::cMeshNodeBase>& modelNode,
                                                      cPinScene& scene) const;
    static void refreshPinGraphic(cGraphicalPin& graphic, const std::shared_ptr<zemGraphics::cMeshNodeBase>& modelNode,
                                  cPinScene& scene);
    static void refreshPinLabel(cGraphicalPin& graphic, const cPin& pin);
    // Refreshes the pin's graphic in every scene, with the model node in the
    // scenes that follow models.
    void refreshPinGraphics(const std::shared_ptr<cPin>& pin,
                            const std::shared_ptr<zemGraphics::cMeshNodeBase>& modelNode);
    // The mesh node of the model that carries the pin's structure, or of the
    // nearest added structure it is part of.
    std::shared_ptr<zemGraphics::cMeshNodeBase> modelNodeForPin(const cPin& pin) const;
    std::shared_ptr<zemGraphics::cMeshNodeBase> modelNodeForObject(std::uint16_t objectId) const;
    std::uint16_t objectIdForStructure(std::uint16_t structureId) const;
    void removePinGraphics(const std::shared_ptr<cPin>& pin);
    static void clearGraph(sPinSetGraph& graph);
    // The one image set of every pin's edit button, made on first need.
    static const std::shared_ptr<zemUI::cImageButtonImageSet>& editButtonImages();
};

}  // namespace zemVolumeApp
