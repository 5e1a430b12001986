/*
 * Applies the flag rules on top of the getState and setState that a subclass supplies.
 * setHighlighted and setVisible go through changeState, which widens the flags, checks that the
 * object is Added and hands one whole byte to setState. setAdded calls setState directly, since it
 * must also work for an object that is not Added yet.
 */
#include "termdb/cIdentifiableObjectStateModel.h"

namespace zemMorphidex {

cIdentifiableObjectStateModel::~cIdentifiableObjectStateModel() = default;

bool cIdentifiableObjectStateModel::hasState(std::uint16_t id, std::uint8_t mask) const {
    return (getState(id) & mask) != 0;
}

void cIdentifiableObjectStateModel::changeState(std::uint16_t id, std::uint8_t flags, bool on) {
    normalizeFlags(flags, on);
    const std::uint8_t stored = getState(id);
    if ((stored & ObjectStateBit::Added) == 0)
        return;
    // Hiding a highlighted object widens 2 to 14, and 7 & ~14 leaves 1, so the object stays Added.
    setState(id, on ? static_cast<std::uint8_t>(stored | flags) : static_cast<std::uint8_t>(stored & ~flags));
}

void cIdentifiableObjectStateModel::normalizeFlags(std::uint8_t& flags, bool on) const {
    using namespace ObjectStateBit;
    if (on) {
        // This test comes first so that the Visible it sets brings in Added below: 8 becomes 10,
        // then 11.
        if (flags & (Highlighted | Pinned))
            flags |= Visible;
        if (flags & Visible)
            flags |= Added;
        return;
    }
    if (flags & Added)
        flags = Added | Visible | Highlighted | Pinned;
    else if (flags & Visible)
        flags |= Highlighted | Pinned;
}

void cIdentifiableObjectStateModel::setAdded(std::uint16_t id, bool on) {
    setState(id, on ? ObjectStateBit::Added : 0);
}

void cIdentifiableObjectStateModel::setHighlighted(std::uint16_t id, bool on) {
    changeState(id, ObjectStateBit::Highlighted, on);
}

void cIdentifiableObjectStateModel::setVisible(std::uint16_t id, bool on) {
    changeState(id, ObjectStateBit::Visible, on);
}

}  // namespace zemMorphidex
