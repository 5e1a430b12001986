#pragma once

#include "scenes/pins/PinSetType.h"
#include "scenes/pins/cPinStateApplier.h"

#include "core/EventBase.h"
#include "core/ListChangeType.h"
#include "core/text/cString.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace zemCore {
class cMutex;
}
namespace zemUtilities {
class cUUID;
}

namespace zemVolumeApp {

class cPin;
class cPinScene;
class cVolumeAppDataset;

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
// Made with make_shared and held by its owners (the pin manager, the
// dataset, a prosection).
class cPinSet {
public:
    using PinFunction = std::function<void(const std::shared_ptr<cPin>&)>;

    // The mutex is a new one of the set's own.
    cPinSet(const zemCore::cString& name, PinSetType type, std::shared_ptr<cPinStateApplier> stateApplier,
            std::shared_ptr<cVolumeAppDataset> dataset);
    // Stops observing every pin; leaves graphics in scenes alone: the scenes
    // take the set's nodes away themselves.
    virtual ~cPinSet();
    cPinSet(const cPinSet&) = delete;
    cPinSet& operator=(const cPinSet&) = delete;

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
    std::shared_ptr<cPinScene> mEditScene;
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
    void onPinWillChange(const std::shared_ptr<cPin>& pin);
    void onPinChangeEnd(const std::shared_ptr<cPin>& pin);
};

}  // namespace zemVolumeApp
