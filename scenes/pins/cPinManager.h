#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/math/Color3.h"
#include "core/math/Vector3.h"
#include "core/text/cString.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace zemCore {
class cMutex;
}
namespace zemGraphics {
class GeometryHit;
class NodeHit;
class cCamera;
class cMeshNodeBase;
class cNode;
class cRenderer;
}  // namespace zemGraphics
namespace zemMorphidex {
class cStructure;
}
namespace zemUI {
class cColorPalette;
}

namespace zemVolumeApp {

class cCombinedPinSets;
class PlaneHit;
class cGraphicalPin;
class cPin;
class cPinScene;
class cPinSet;
class cVolumeAppDataset;

// How a new pin gets its default label.
enum class PinNameMethod : std::int32_t {
    StructureName = 0,
    // The smallest positive number no other pin of the kinds carries as its
    // whole label.
    Number = 1,
};

// How the pin editor closed; any other value keeps the selection.
enum class PinEditAction : std::int32_t {
    Deselect = 0,
    DeleteSelected = 1,
};

// The pin of a PinHit; empty for any other hit.
std::shared_ptr<cPin> pinFromHit(const std::shared_ptr<zemGraphics::NodeHit>& hit);

// The one owner of the application's pin sets, by kind: it keeps the
// Dataset and User3D sets in step with the open dataset, names and colours
// new pins, keeps the selected pin and the pin open in the pin editor, and
// owns the interactive pin that follows the pointer while a pin is placed.
//
// Every registered set takes the manager's one re-entrant mutex, so a change
// in one excludes changes in all; the manager itself takes no lock and runs
// on the main thread. Made with make_shared.
class cPinManager {
public:
    using PinSetFunction = std::function<void(std::shared_ptr<cPinSet>, PinSetType)>;
    using PinSetPredicate = std::function<bool(PinSetType, const std::shared_ptr<cPinSet>&)>;

    cPinManager();
    // Leaves the sets registered; they keep the shared mutex while they live.
    virtual ~cPinManager();
    cPinManager(const cPinManager&) = delete;
    cPinManager& operator=(const cPinManager&) = delete;

    // The three commands act on the sets of User3D, Dataset, UserProsection
    // and Prosection, in that order; nothing when none is registered.
    virtual void clearPins();
    virtual void hidePinLabels();
    virtual void showPinLabels();
    // The structures the pin editor offers as labels; none here, and the
    // flag is left alone.
    virtual std::vector<std::shared_ptr<zemMorphidex::cStructure>> getRelatedStructures(
        const std::shared_ptr<cPin>& pin, PinSetType type, bool& flag);

    // Nothing for an empty set. A set registered already, under any kind, is
    // refused with a cExceptionBase before anything changes. A set of the
    // kind registered before is replaced without an event: callers
    // unregister first.
    void registerPinSet(const std::shared_ptr<cPinSet>& pinSet, PinSetType type);
    // The set gets a mutex of its own again.
    void unregisterPinSet(PinSetType type);
    // Joins pinSetAdded under the owner and reports every registered set in
    // ascending kind; removals are not reported.
    void observePinSets(std::uint64_t owner, const PinSetFunction& function);
    // A new dataset replaces the Dataset set by the dataset's own and the
    // User3D set by a new, empty one.
    void setDataset(std::shared_ptr<cVolumeAppDataset> dataset);
    const std::shared_ptr<cVolumeAppDataset>& getDataset() const { return mDataset; }

    std::shared_ptr<cPinSet> getPinSet(PinSetType type) const;
    // The first registered set, in ascending kind, that holds the pin.
    std::shared_ptr<cPinSet> findPinSetOf(const std::shared_ptr<cPin>& pin) const;
    // Dataset for a set that is not registered.
    PinSetType getPinSetType(const std::shared_ptr<cPinSet>& pinSet) const;
    bool isPinSetOfTypes(const std::shared_ptr<cPinSet>& pinSet, const std::vector<PinSetType>& types) const;
    // In the order of the kinds; kinds without a set are skipped.
    std::vector<std::shared_ptr<cPinSet>> getPinSets(const std::vector<PinSetType>& types) const;
    // Empty when no kind has a set.
    std::shared_ptr<cCombinedPinSets> combinePinSets(const std::vector<PinSetType>& types) const;
    // Without a predicate every kind's group; with one, only those of
    // registered sets that it accepts.
    std::vector<std::int32_t> getPinHitGroups(const std::vector<PinSetType>& types,
                                              const PinSetPredicate& predicate) const;
    // On every registered set; sets that do not allow edit buttons refuse to
    // show them.
    void setEditButtonsShown(bool shown);

    const zemMath::Color3<float>& getPinColor() const { return mPinColor; }
    void setPinColor(const zemMath::Color3<float>& color) { mPinColor = color; }
    const std::shared_ptr<zemUI::cColorPalette>& getPalette() const { return mPalette; }
    PinNameMethod getPinNameMethod() const { return mPinNameMethod; }
    void setPinNameMethod(PinNameMethod method);
    // The default label of a pin; empty for a method this does not know.
    zemCore::cString nameForPin(const std::shared_ptr<cPin>& pin, PinNameMethod method,
                                const std::vector<PinSetType>& types) const;
    zemCore::cString nameForPin(const std::shared_ptr<cPin>& pin, PinNameMethod method, PinSetType type) const;

    const std::shared_ptr<cPin>& getSelectedPin() const { return mSelectedPin; }
    // Fires selectedPinChanged unless the pin is selected already.
    void selectPin(const std::shared_ptr<cPin>& pin);
    // Deselects, removes the pin from its set, and tells selectedPinChanged
    // again after the removal.
    void deleteSelectedPin();
    // Opens the pin in the pin editor (pinEditRequested) when its set allows
    // edit buttons, closing the one open before; the anchor is the hit's
    // location, without a hit the point half a label height above the pin's
    // label in the scene.
    void editPin(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene,
                 const std::shared_ptr<zemGraphics::NodeHit>& anchorHit);
    bool isEditingPin() const { return mEditedPin != nullptr; }
    void finishPinEdit(PinEditAction action);
    // Turns the editor's changes of the pin into one change of its set.
    void beginPinEditing(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene);
    void endPinEditing();

    // Disabled and not hit-testable until a placement shows it.
    const std::shared_ptr<cGraphicalPin>& getInteractivePin() const { return mInteractivePin; }

    // Makes a pin of the kind at a pick (position and direction in scene
    // coordinates, stored in the frame of the mesh node, else of the
    // structure's model) and adds it to the kind's set; named by
    // nameForPin when the label is empty. Empty when the kind has no set.
    std::shared_ptr<cPin> createPin(PinSetType type, std::uint16_t structureId, const zemCore::cString& label,
                                    const zemMath::Vector3<float>& position, const zemMath::Vector3<float>& direction,
                                    const std::shared_ptr<zemGraphics::cMeshNodeBase>& meshNode);
    // Every pick under the pointer of a view that shows pins: it becomes the
    // placement hit, and while a placement or drag runs a model or plane
    // hit poses the interactive pin there, in the target set's graph.
    void updateInteractivePin(const std::vector<PinSetType>& types, const std::shared_ptr<cPinScene>& scene,
                              zemGraphics::cRenderer& renderer, const std::shared_ptr<zemGraphics::cCamera>& camera,
                              const std::shared_ptr<zemGraphics::cNode>& root,
                              const std::shared_ptr<zemGraphics::NodeHit>& pick);
    // Drops a running placement or drag and starts placing a new pin of the
    // kind in the scene.
    void beginPinPlacement(PinSetType type, const std::shared_ptr<cPinScene>& scene);
    bool isPlacingPin() const { return mPlacing; }
    // Drops a running placement or drag and starts dragging the pin; a pin
    // no registered set holds is refused with a cExceptionBase, the manager
    // then idle. Nothing for an empty pin.
    void startPinDrag(const std::shared_ptr<cPin>& pin, const std::shared_ptr<cPinScene>& scene);
    const std::shared_ptr<cPin>& getDraggedPin() const { return mDraggedPin; }
    // Ends a placement or drag. With commit, a model or plane hit under the
    // pointer makes the placed pin (opened in the pin editor) or moves the
    // dragged one there; without, or over anything else, nothing changes.
    // reorientLabel false keeps a dragged pin's label facing as it did.
    void endPinPlacement(bool commit, bool reorientLabel);

    zemCore::EventBase<PinNameMethod> pinNameMethodChanged;
    zemCore::EventBase<std::shared_ptr<cPinSet>, PinSetType> pinSetAdded;
    zemCore::EventBase<std::shared_ptr<cPinSet>, PinSetType> pinSetRemoved;
    // (pin, its set's kind, scene, anchor in scene coordinates).
    zemCore::EventBase<std::shared_ptr<cPin>, PinSetType, std::shared_ptr<cPinScene>, zemMath::Vector3<float>>
        pinEditRequested;
    zemCore::EventBase<std::shared_ptr<cPin>> selectedPinChanged;

private:
    struct sPinStructure {
        std::uint16_t id = 0;
        std::shared_ptr<zemMorphidex::cStructure> structure;
    };

    std::uint64_t listenerId() const;
    // The structure of a model's object id or a mask label; none without a
    // dataset or a term database.
    sPinStructure structureOfObject(std::uint16_t objectId) const;
    static sPinStructure structureOfObject(const cVolumeAppDataset* dataset, std::uint16_t objectId);
    std::shared_ptr<zemGraphics::cMeshNodeBase> meshNodeOfObject(std::uint16_t objectId) const;
    void hangInteractivePin();
    void poseInteractivePinAt(const zemGraphics::NodeHit& hit, cPinScene& scene);
    std::shared_ptr<cPin> newPin(PinSetType type, const sPinStructure& structure, const zemCore::cString& label,
                                 const std::vector<PinSetType>& types) const;
    std::shared_ptr<cPin> pinFromMeshHit(const zemGraphics::GeometryHit& hit, PinSetType type,
                                         const std::vector<PinSetType>& types, const zemCore::cString& label) const;
    std::shared_ptr<cPin> pinFromPlaneHit(const PlaneHit& hit, PinSetType type, cPinScene& scene,
                                          const std::vector<PinSetType>& types, const zemCore::cString& label) const;
    // A dropped pin whose structure the dataset lacks keeps it where no
    // structure is under the pointer.
    sPinStructure structureForDraggedPin(std::uint16_t objectId, bool& keptUnavailable) const;
    void moveDraggedPinToMeshHit(const zemGraphics::GeometryHit& hit);
    void moveDraggedPinToPlaneHit(const PlaneHit& hit, cPinScene& scene, bool reorientLabel);
    void onPinsDidChange(zemCore::ListChangeType change, const std::shared_ptr<cPin>& pin);
    void applyToAllKinds(std::int32_t command);

    std::map<PinSetType, std::shared_ptr<cPinSet>> mPinSets;
    std::shared_ptr<cVolumeAppDataset> mDataset;
    zemMath::Color3<float> mPinColor{1.0f, 0.0f, 0.0f};
    std::shared_ptr<zemUI::cColorPalette> mPalette;
    PinNameMethod mPinNameMethod = PinNameMethod::StructureName;
    std::shared_ptr<zemGraphics::NodeHit> mPlacementHit;
    std::shared_ptr<cGraphicalPin> mInteractivePin;
    std::shared_ptr<cPin> mDraggedPin;
    std::shared_ptr<cPinScene> mPlacementScene;
    std::shared_ptr<cPinSet> mTargetSet;
    bool mPlacing = false;
    std::shared_ptr<cPin> mSelectedPin;
    std::shared_ptr<cPinSet> mSelectedPinSet;
    std::shared_ptr<cPin> mEditedPin;
    std::shared_ptr<cPinSet> mEditedPinSet;
    std::shared_ptr<cPinSet> mEditingSet;
    std::shared_ptr<zemCore::cMutex> mSharedMutex;
};

}  // namespace zemVolumeApp
