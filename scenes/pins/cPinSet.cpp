#include "scenes/pins/cPinSet.h"

#include "scenes/pins/cPin.h"

#include "system/cUUID.h"
#include "core/cExceptionBase.h"
#include "core/threads/cMutex.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace zemVolumeApp {

using zemCore::ListChangeType;

namespace {

// Holds the mutex it took, not the set's current one: the pin manager may
// replace the set's mutex while an operation runs.
class cPinSetLock {
public:
    explicit cPinSetLock(std::shared_ptr<zemCore::cMutex> mutex) : mMutex(std::move(mutex)) { mMutex->lock(); }
    ~cPinSetLock() { mMutex->unlock(); }
    cPinSetLock(const cPinSetLock&) = delete;
    cPinSetLock& operator=(const cPinSetLock&) = delete;

private:
    std::shared_ptr<zemCore::cMutex> mMutex;
};

}  // namespace

cPinSet::cPinSet(const zemCore::cString& name, PinSetType type, std::shared_ptr<cPinStateApplier> stateApplier,
                 std::shared_ptr<cVolumeAppDataset> dataset)
    : mPinSetType(type),
      mName(name),
      mStateApplier(std::move(stateApplier)),
      mDataset(std::move(dataset)),
      mMutex(std::make_shared<zemCore::cMutex>()) {}

cPinSet::~cPinSet() {
    for (const auto& pin : mPins) {
        pin->willChange.removeListener(listenerId());
        pin->changed.removeListener(listenerId());
        if (mVisiblePins.erase(pin) == 0) continue;
        // A destructor lets nothing out; a failing listener only loses the
        // notices still to come.
        try {
            visiblePinsChanged.fire();
        } catch (...) {
        }
    }
}

std::uint64_t cPinSet::listenerId() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

void cPinSet::setDataset(std::shared_ptr<cVolumeAppDataset> dataset) {
    mDataset = std::move(dataset);
}

bool cPinSet::contains(const std::shared_ptr<cPin>& pin) const {
    return findPin(pin) != -1;
}

std::int64_t cPinSet::findPin(const std::shared_ptr<cPin>& pin) const {
    const auto found = std::find(mPins.begin(), mPins.end(), pin);
    return found == mPins.end() ? -1 : static_cast<std::int64_t>(found - mPins.begin());
}

void cPinSet::setMutex(std::shared_ptr<zemCore::cMutex> mutex) {
    assert(mutex && "a pin set always has a mutex");
    mMutex = std::move(mutex);
}

// The observation of a pin joins its events under the set's identifier, which
// the events refuse a second time; refusing here keeps the list and the
// listeners' view of it unchanged.
void cPinSet::refuseHeldPin(const cPin& pin) const {
    throw zemCore::cExceptionBase(zemCore::cString::format("The pin set %s already holds the pin %s",
                                                           mName.toStdString().c_str(), pin.getPinId().toStdString().c_str()));
}

void cPinSet::addPin(std::shared_ptr<cPin> pin) {
    assert(pin && "a pin set holds pins, not empty pointers");
    cPinSetLock lock(mMutex);
    if (findPin(pin) != -1) refuseHeldPin(*pin);
    pinsWillChange.fire(ListChangeType::Added, pin);
    insertPin(pin);
    pinsDidChange.fire(ListChangeType::Added, pin);
}

void cPinSet::addPins(const std::vector<std::shared_ptr<cPin>>& pins) {
    cPinSetLock lock(mMutex);
    for (auto it = pins.begin(); it != pins.end(); ++it) {
        assert(*it && "a pin set holds pins, not empty pointers");
        if (findPin(*it) != -1 || std::find(pins.begin(), it, *it) != it) refuseHeldPin(**it);
    }
    for (const auto& pin : pins) pinsWillChange.fire(ListChangeType::Added, pin);
    for (const auto& pin : pins) insertPin(pin);
    for (const auto& pin : pins) pinsDidChange.fire(ListChangeType::Added, pin);
}

void cPinSet::insertPin(const std::shared_ptr<cPin>& pin) {
    mPins.push_back(pin);
    connectPin(pin);
}

void cPinSet::removePin(const std::shared_ptr<cPin>& pin) {
    const std::int64_t index = findPin(pin);
    if (index != -1) removePinAt(static_cast<std::size_t>(index));
}

void cPinSet::removePinAt(std::size_t index) {
    cPinSetLock lock(mMutex);
    if (index >= mPins.size()) return;
    const std::shared_ptr<cPin> pin = mPins[index];
    pinsWillChange.fire(ListChangeType::Removed, pin);
    disconnectPin(*pin);
    // A will-change listener may have changed the list; erase the pin where
    // it stands now.
    const std::int64_t at = findPin(pin);
    if (at != -1) mPins.erase(mPins.begin() + at);
    changed.fire();
    pinsDidChange.fire(ListChangeType::Removed, pin);
}

void cPinSet::removeAllPins() {
    cPinSetLock lock(mMutex);
    if (mPins.empty()) return;
    pinsWillChange.fire(ListChangeType::Cleared, nullptr);
    const std::vector<std::shared_ptr<cPin>> removed = mPins;
    for (const auto& pin : removed) disconnectPin(*pin);
    mPins.clear();
    changed.fire();
    pinsDidChange.fire(ListChangeType::Cleared, nullptr);
}

std::shared_ptr<cPin> cPinSet::findPinByUuid(const zemUtilities::cUUID& identifier) const {
    const zemCore::cString text = identifier.toString();
    for (const auto& pin : mPins)
        if (pin->getPinId().compareIgnoreCase(text) == 0) return pin;
    return nullptr;
}

void cPinSet::forEachPin(const PinFunction& function) const {
    const std::vector<std::shared_ptr<cPin>> pins = mPins;
    for (const auto& pin : pins) function(pin);
}

void cPinSet::forEachVisiblePin(const PinFunction& function) const {
    const std::vector<std::shared_ptr<cPin>> pins(mVisiblePins.begin(), mVisiblePins.end());
    for (const auto& pin : pins) function(pin);
}

void cPinSet::connectPin(const std::shared_ptr<cPin>& pin) {
    // The pin owns these listeners, so they hold it weakly; the set removes
    // them before it dies, so they may hold the set by address.
    const std::weak_ptr<cPin> weakPin = pin;
    pin->willChange.addListener(listenerId(), [this, weakPin] {
        if (auto held = weakPin.lock()) onPinWillChange(held);
    });
    pin->changed.addListener(listenerId(), [this, weakPin] {
        if (auto held = weakPin.lock()) onPinChangeEnd(held);
    });
    setVisibleInSet(pin, pin->isVisible());
}

void cPinSet::disconnectPin(cPin& pin) {
    pin.willChange.removeListener(listenerId());
    pin.changed.removeListener(listenerId());
    setVisibleInSet(pin.shared_from_this(), false);
}

void cPinSet::setVisibleInSet(const std::shared_ptr<cPin>& pin, bool on) {
    const bool changedSet = on ? mVisiblePins.insert(pin).second : mVisiblePins.erase(pin) > 0;
    if (changedSet) visiblePinsChanged.fire();
}

void cPinSet::onPinWillChange(const std::shared_ptr<cPin>& pin) {
    if (!isEditedPin(*pin)) pinsWillChange.fire(ListChangeType::Changed, pin);
}

void cPinSet::onPinChangeEnd(const std::shared_ptr<cPin>& pin) {
    if (isEditedPin(*pin)) {
        changed.fire();
        return;
    }
    setVisibleInSet(pin, pin->isVisible());
    pinsDidChange.fire(ListChangeType::Changed, pin);
    changed.fire();
}

void cPinSet::beginPinEdit(std::shared_ptr<cPin> pin, std::shared_ptr<cPinScene> scene) {
    if (pin == mEditedPin) return;
    if (mEditedPin) endPinEdit();
    if (!pin) return;
    mEditSnapshot = std::make_shared<cPin>(*pin);
    mEditedPin = std::move(pin);
    mEditScene = std::move(scene);
}

// Every attribute counts, not only the label and the structure: a colour
// changed in the pin editor must reach undo and the classroom too.
void cPinSet::endPinEdit() {
    if (!mEditedPin) return;
    const std::shared_ptr<cPin> pin = std::move(mEditedPin);
    const std::shared_ptr<cPin> snapshot = std::move(mEditSnapshot);
    mEditedPin.reset();
    mEditSnapshot.reset();
    if (pin->sameAttributes(*snapshot)) return;
    pinsWillChange.fire(ListChangeType::Changed, snapshot);
    pinsDidChange.fire(ListChangeType::Changed, pin);
}

void cPinSet::applyState(PinStateCommand command) {
    if (mStateApplier) mStateApplier->apply(command, *this);
}

void cPinSet::setLabelScaling(float nearDistance, float farDistance, float referenceSize) {
    mLabelNearDistance = nearDistance;
    mLabelFarDistance = farDistance;
    mLabelReferenceSize = referenceSize;
    mLabelFontSize = static_cast<std::int32_t>(farDistance * referenceSize / nearDistance);
}

}  // namespace zemVolumeApp
