#pragma once

#include "core/EventBase.h"

#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace zemMorphidex {

// The flag bits of an object's display state. A byte is normal when
// Highlighted or Pinned imply Visible and Visible implies Added: 0, 1, 3, 7,
// 11 and 15. The upper four bits carry nothing.
namespace ObjectStateBit {
inline constexpr std::uint8_t Added = 1;
inline constexpr std::uint8_t Visible = 2;
inline constexpr std::uint8_t Highlighted = 4;
inline constexpr std::uint8_t Pinned = 8;
}  // namespace ObjectStateBit

// The net change of one object (or structure) within a record.
struct sFlagChange {
    std::uint8_t newFlags;
    // The byte before the first change the record holds.
    std::uint8_t oldFlags;
};

// Records a change into a map of net changes: a new key is inserted; a key
// whose new value is its first value again leaves the map; otherwise only
// the new value is replaced.
template <typename Key, typename Compare>
void recordFlagChange(std::map<Key, sFlagChange, Compare>& changes, const Key& key, std::uint8_t newFlags,
                      std::uint8_t oldFlags) {
    // Changes often come by ascending key (a batch over many objects): a
    // key beyond the last goes to the end without a search.
    if (changes.empty() || changes.key_comp()(std::prev(changes.end())->first, key)) {
        changes.emplace_hint(changes.end(), key, sFlagChange{newFlags, oldFlags});
        return;
    }
    const auto found = changes.lower_bound(key);
    if (found == changes.end() || changes.key_comp()(key, found->first)) {
        changes.emplace_hint(found, key, sFlagChange{newFlags, oldFlags});
    } else if (found->second.oldFlags == newFlags) {
        changes.erase(found);
    } else {
        found->second.newFlags = newFlags;
    }
}

// One change record: the net change of every object it names, by ascending
// object id.
class cIdentifiableObjectStateModelEvent {
public:
    void record(std::uint16_t id, std::uint8_t newFlags, std::uint8_t oldFlags) {
        recordFlagChange(changes, id, newFlags, oldFlags);
    }

    std::map<std::uint16_t, sFlagChange> changes;
};

// The display state of every object (mask label) of the loaded dataset, one
// flag byte per 16-bit object id, with the rules that keep the bytes normal.
// Every change reaches stateChanged as one record, or, inside a batch, as
// part of the one record the outermost endBatch fires. Filled by the
// dataset's loading thread before the dataset becomes current, then used on
// the main thread only; no lock.
class cIdentifiableObjectStateModel {
public:
    // Fired with each record, after the bytes are stored; member-function
    // connections first, then function listeners. Listeners must not change
    // states from inside it.
    zemCore::EventBase<const cIdentifiableObjectStateModelEvent&> stateChanged;

    virtual ~cIdentifiableObjectStateModel();

    // A detached copy of the bytes: no listeners, no open batch.
    virtual std::unique_ptr<cIdentifiableObjectStateModel> clone() const = 0;
    virtual std::uint8_t getState(std::uint16_t id) const = 0;
    // Stores the flags made normal as when switching on; an unchanged byte
    // reports nothing.
    virtual void setState(std::uint16_t id, std::uint8_t flags) = 0;
    // Whether the byte shares a bit with the mask.
    virtual bool hasState(std::uint16_t id, std::uint8_t mask) const;
    // Switches the normalised flags on or off, for an Added object only:
    // nothing changes for an object outside the dataset, not even Added.
    virtual void changeState(std::uint16_t id, std::uint8_t flags, bool on);
    // Switching on: Highlighted or Pinned add Visible, Visible adds Added.
    // Switching off: Added widens to every bit (removing clears all), else
    // Visible adds Highlighted and Pinned (hiding un-highlights and
    // un-pins).
    virtual void normalizeFlags(std::uint8_t& flags, bool on) const;
    // Ids 1 to 65,535 whose byte shares a bit with the mask; never 0.
    virtual std::uint64_t countWithState(std::uint8_t mask) const = 0;
    virtual std::vector<std::uint16_t> objectsWithState(std::uint8_t mask) const = 0;
    // Every byte, id 0 included, to 0, without a record or an image notice.
    virtual void clearAllStates() = 0;
    virtual void clearHighlights() = 0;
    // Shows or hides every object of the dataset; bytes of 0 stay 0.
    virtual void setAllVisible(bool on) = 0;
    // The byte becomes exactly 1 (on) or 0 (off), whatever it held.
    virtual void setAdded(std::uint16_t id, bool on);
    virtual void setHighlighted(std::uint16_t id, bool on);
    virtual void setVisible(std::uint16_t id, bool on);
    // Batches nest; the outermost endBatch fires the collected record once,
    // when it is not empty. An endBatch without a batch is ignored.
    virtual void beginBatch() = 0;
    virtual void endBatch() = 0;

    bool isAdded(std::uint16_t id) const { return (getState(id) & ObjectStateBit::Added) != 0; }
    bool isVisible(std::uint16_t id) const { return (getState(id) & ObjectStateBit::Visible) != 0; }
    bool isHighlighted(std::uint16_t id) const { return (getState(id) & ObjectStateBit::Highlighted) != 0; }
};

}  // namespace zemMorphidex
