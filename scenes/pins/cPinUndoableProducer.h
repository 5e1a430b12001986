#pragma once

#include "scenes/pins/PinSetType.h"

#include "core/ListChangeType.h"
#include "core/cUndoableProducer.h"

#include <cstdint>
#include <memory>

namespace zemVolumeApp {

class cPin;
class cPinSet;
class cPinUndoable;

// Turns the changes of one pin set into undoables and carries them out again
// when the undo manager undoes or redoes them. The application's undo
// manager keeps one producer per pin-set kind and hands each the set of its
// kind as sets come and go. A Dataset producer records only the label
// visibility of the pins its set held when it was handed over; the others
// record every list change of their set.
//
// While the ignoring flag of the base is set, list changes are not
// recorded; label changes are recorded regardless, and the undo manager's
// own suspension keeps those made by an undo out of the history.
//
// Made with make_shared: every record holds the producer. The set's
// listeners run on the thread that changes the set, under the set's mutex;
// everything else on the main thread.
class cPinUndoableProducer : public zemUtilities::cUndoableProducer {
public:
    explicit cPinUndoableProducer(PinSetType pinSetType);
    // Stops following the set.
    ~cPinUndoableProducer() override;

    // Leaves the current set and follows the given one (empty for none).
    // Joining a pin that already has a listener of this producer throws the
    // event's "Duplicate identifier not allowed".
    void setPinSet(std::shared_ptr<cPinSet> pinSet);
    const std::shared_ptr<cPinSet>& getPinSet() const { return mPinSet; }
    PinSetType getPinSetType() const { return mPinSetType; }

    // Carries the record out forwards (redo) or backwards (undo) with the
    // ignoring flag set, and clears the flag afterwards. Nothing while no
    // set is followed, nor for an added or removed record whose pin the set
    // already holds or lacks.
    void apply(cPinUndoable& undoable, bool backwards);

private:
    std::uint64_t listenerId() const;
    void leavePinSet();
    void joinPinSet();
    void onPinsWillChange(zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin);
    void onPinsDidChange(zemCore::ListChangeType type, const std::shared_ptr<cPin>& pin);
    void onPinLabelVisibilityChanged(const std::shared_ptr<cPin>& pin, bool visible);
    // Throws std::bad_weak_ptr for a producer that no shared pointer owns.
    std::shared_ptr<cPinUndoableProducer> self();
    void applyListChange(cPinUndoable& undoable, bool backwards);

    const PinSetType mPinSetType;
    std::shared_ptr<cPinSet> mPinSet;
    // The pin as it was at the outermost will-change of a change.
    std::shared_ptr<cPin> mPinBeforeChange;
    // Changed pairs open: a pair inside another belongs to the outer one's
    // edit.
    std::int32_t mChangeDepth = 0;
};

}  // namespace zemVolumeApp
