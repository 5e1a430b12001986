#include "termdb/cMorphidexStateModelState.h"

#include "termdb/StructureSide.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cRelationship.h"
#include "termdb/cStructure.h"

#include "core/math/MathJson.h"
#include "core/text/cString.h"

#include <algorithm>
#include <string>

namespace zemMorphidex {
namespace {

// The saved states are kept in a flat table by structure id of this size
// while they are applied; the walks relate no higher id either.
constexpr std::size_t savedStateTableSize = walkableStructureIdLimit;

const std::vector<std::shared_ptr<cStructure>>* partOfChildren(const cStructure& structure) {
    const auto& relationships = structure.getRelationships();
    const auto partOf = relationships.find(RelationshipType::PartOf);
    return partOf == relationships.end() || !partOf->second ? nullptr : &partOf->second->getChildList();
}

// The structures that are part of nothing, in the database's order. Parts
// are marked by identifier in a flat table instead of asking the part-of
// index for each structure; the table holds the part itself, since another
// object may carry the same identifier (one whose identifier was taken).
std::vector<std::shared_ptr<cStructure>> partOfRoots(const std::shared_ptr<cMorphidex>& database) {
    std::vector<std::shared_ptr<cStructure>> roots;
    if (!database)
        return roots;
    std::vector<const cStructure*> partAt(savedStateTableSize, nullptr);
    std::vector<const cStructure*> partsBeyond;
    for (const std::shared_ptr<cStructure>& structure : database->getStructures()) {
        const auto* children = partOfChildren(*structure);
        if (!children)
            continue;
        for (const std::shared_ptr<cStructure>& child : *children) {
            const std::uint16_t id = child->getIdentifier();
            // Beyond the table, or a second object under one identifier.
            if (id >= savedStateTableSize || (partAt[id] && partAt[id] != child.get()))
                partsBeyond.push_back(child.get());
            else
                partAt[id] = child.get();
        }
    }
    for (const std::shared_ptr<cStructure>& structure : database->getStructures()) {
        const std::uint16_t id = structure->getIdentifier();
        const bool isPart = (id < savedStateTableSize && partAt[id] == structure.get()) ||
                            std::find(partsBeyond.begin(), partsBeyond.end(), structure.get()) != partsBeyond.end();
        if (!isPart)
            roots.push_back(structure);
    }
    return roots;
}

bool isOnSavedStatePath(const std::vector<const cStructure*>& path, const cStructure* structure) {
    return std::find(path.begin(), path.end(), structure) != path.end();
}

// The states as the model's own operations read and write them: an
// unmapped structure reads object 0's state and is never written. Writes
// may be held back and made by ascending object id, which the change record
// takes far faster than the order of a tree walk; that is only sound while
// nothing the walk reads depends on them.
class cSavedStateObjects {
public:
    explicit cSavedStateObjects(const cMorphidexStateModel& model)
        : mModel(model), mObjects(model.getObjectStateModel().get()) {}

    // The mapped object id, or unmapped.
    std::int32_t objectOf(const cStructure& structure) const {
        return mModel.findObjectForStructure(structure.getIdentifier());
    }
    std::uint8_t stateOf(std::int32_t objectId) const {
        return mObjects ? mObjects->getState(static_cast<std::uint16_t>(objectId == unmapped ? 0 : objectId)) : 0;
    }
    void setState(std::int32_t objectId, std::uint8_t flags) {
        if (mObjects && objectId != unmapped)
            mWrites.push_back({static_cast<std::uint16_t>(objectId), flags, false});
    }
    void hide(std::int32_t objectId) {
        if (mObjects && objectId != unmapped && objectId != 0)
            mWrites.push_back({static_cast<std::uint16_t>(objectId), 0, true});
    }
    // Makes the held writes, each object's in the order they came.
    void write() {
        std::stable_sort(mWrites.begin(), mWrites.end(),
                         [](const sHeldWrite& a, const sHeldWrite& b) { return a.objectId < b.objectId; });
        for (const sHeldWrite& held : mWrites) {
            if (held.hide)
                mObjects->changeState(held.objectId, ObjectStateBit::Visible, false);
            else
                mObjects->setState(held.objectId, held.flags);
        }
        mWrites.clear();
    }

    static constexpr std::int32_t unmapped = -1;

private:
    struct sHeldWrite {
        std::uint16_t objectId;
        std::uint8_t flags;
        bool hide;
    };

    const cMorphidexStateModel& mModel;
    cIdentifiableObjectStateModel* mObjects;
    std::vector<sHeldWrite> mWrites;
};

json11::Json savedIdList(const std::vector<std::uint16_t>& ids) {
    json11::Json::array list;
    list.reserve(ids.size());
    for (const std::uint16_t id : ids) list.emplace_back(int{id});
    return list;
}

std::vector<std::uint16_t> readSavedIdList(const json11::Json& list) {
    std::vector<std::uint16_t> ids;
    ids.reserve(list.array_items().size());
    for (const json11::Json& element : list.array_items()) ids.push_back(static_cast<std::uint16_t>(element.int_value()));
    return ids;
}

// The capture's walk down the part-of tree. A subtree's summary (the OR and
// the AND of its states) is worked out once per structure and kept, since
// every mixed structure on the way down asks for its own.
class cSavedStateCapture {
public:
    cSavedStateCapture(cSavedStateObjects objects, std::vector<std::uint16_t>& visible,
                       std::vector<std::uint16_t>& highlighted, std::vector<std::uint16_t>& hidden,
                       std::vector<std::uint16_t>& pinned)
        : mObjects(std::move(objects)), mVisible(visible), mHighlighted(highlighted), mHidden(hidden),
          mPinned(pinned), mSummaries(savedStateTableSize), mSummarised(savedStateTableSize, 0) {}

    void captureStructure(const cStructure& structure, std::uint8_t parentFlags) {
        const std::uint8_t own = mObjects.stateOf(mObjects.objectOf(structure));
        const sAggregateState below = summary(structure);
        const std::uint8_t flags = own != 0 ? own : below.any;
        // A root that is merely present and hidden is the state apply starts
        // from, so it needs no entry.
        const bool record = parentFlags == 0 ? flags > ObjectStateBit::Added : flags != parentFlags;
        if (record) {
            const std::uint16_t id = structure.getIdentifier();
            if (flags & ObjectStateBit::Pinned)
                mPinned.push_back(id);
            if (flags & ObjectStateBit::Highlighted)
                mHighlighted.push_back(id);
            else if (flags & ObjectStateBit::Visible)
                mVisible.push_back(id);
            else if (flags & ObjectStateBit::Added)
                mHidden.push_back(id);
        }
        if (below.any == (below.any & below.all))
            return;
        const auto* children = partOfChildren(structure);
        if (!children)
            return;
        // A structure on the current path is not entered again, so cyclic
        // data ends the walk.
        mPath.push_back(&structure);
        for (const std::shared_ptr<cStructure>& child : *children) {
            if (!isOnSavedStatePath(mPath, child.get()))
                captureStructure(*child, flags);
        }
        mPath.pop_back();
    }

private:
    // The structure's own state when it is mapped, and its parts' below it,
    // leaving out structures on the current path.
    sAggregateState summary(const cStructure& structure) {
        const std::uint16_t id = structure.getIdentifier();
        if (id < savedStateTableSize && mSummarised[id])
            return mSummaries[id];
        sAggregateState state;
        const std::int32_t objectId = mObjects.objectOf(structure);
        if (objectId != cSavedStateObjects::unmapped) {
            state.all = mObjects.stateOf(objectId);
            state.any = state.all;
        }
        if (const auto* children = partOfChildren(structure)) {
            mSummaryPath.push_back(&structure);
            for (const std::shared_ptr<cStructure>& child : *children) {
                if (isOnSavedStatePath(mSummaryPath, child.get()))
                    continue;
                const sAggregateState part = summary(*child);
                state.any |= part.any;
                if (part.all != 0)
                    state.all = state.all == 0 ? part.all : static_cast<std::uint8_t>(state.all & part.all);
            }
            mSummaryPath.pop_back();
        }
        if (id < savedStateTableSize) {
            mSummaries[id] = state;
            mSummarised[id] = 1;
        }
        return state;
    }

    cSavedStateObjects mObjects;
    std::vector<std::uint16_t>& mVisible;
    std::vector<std::uint16_t>& mHighlighted;
    std::vector<std::uint16_t>& mHidden;
    std::vector<std::uint16_t>& mPinned;
    std::vector<sAggregateState> mSummaries;
    std::vector<std::uint8_t> mSummarised;
    std::vector<const cStructure*> mPath;
    std::vector<const cStructure*> mSummaryPath;
};

// The apply's walk down the part-of tree: each structure takes its saved
// state, else the one passed down, and is raised to what all its parts came
// out as.
class cSavedStateApplication {
public:
    cSavedStateApplication(cSavedStateObjects objects, const std::vector<std::uint8_t>& table)
        : mObjects(std::move(objects)), mTable(table) {}

    // The walk reads only the Added bit, which none of its writes changes
    // (every state it writes is 0 only for a hide, which keeps Added), so
    // its writes are held back until it ends.
    void write() { mObjects.write(); }

    std::uint8_t applyStructure(const cStructure& structure, std::uint8_t inherited) {
        const std::uint16_t id = structure.getIdentifier();
        std::uint8_t value = id < mTable.size() ? mTable[id] : 0;
        if (value & (ObjectStateBit::Highlighted | ObjectStateBit::Pinned))
            value |= ObjectStateBit::Visible;
        if (value & ObjectStateBit::Visible)
            value |= ObjectStateBit::Added;

        const std::int32_t objectId = mObjects.objectOf(structure);
        const bool present = (mObjects.stateOf(objectId) & ObjectStateBit::Added) != 0;
        if (present) {
            if (value == 0 && inherited == 0) {
                mObjects.hide(objectId);
            } else {
                if (value == 0)
                    value = inherited;
                mObjects.setState(objectId, value);
            }
        } else if (value == 0) {
            value = inherited;
        }

        const auto* children = partOfChildren(structure);
        if (!children)
            return value;
        constexpr std::uint8_t everyShownBit =
            ObjectStateBit::Added | ObjectStateBit::Visible | ObjectStateBit::Highlighted;
        std::uint8_t common = 0;
        bool walked = false;
        mPath.push_back(&structure);
        for (const std::shared_ptr<cStructure>& child : *children) {
            // A structure on the current path is not entered again (cyclic
            // data) and does not count among the parts.
            if (isOnSavedStatePath(mPath, child.get()))
                continue;
            const std::uint8_t below = applyStructure(*child, value);
            common = walked ? static_cast<std::uint8_t>(common & below)
                            : static_cast<std::uint8_t>(everyShownBit & below);
            walked = true;
        }
        mPath.pop_back();
        // Raised to what all its parts came out as; its own pin stays, since
        // the parts' common state never carries one.
        if (present && (common & ~value) != 0)
            mObjects.setState(objectId, static_cast<std::uint8_t>(common | (value & ObjectStateBit::Pinned)));
        return common;
    }

private:
    cSavedStateObjects mObjects;
    const std::vector<std::uint8_t>& mTable;
    std::vector<const cStructure*> mPath;
};

}  // namespace

cMorphidexStateModelState::cMorphidexStateModelState() = default;

cMorphidexStateModelState::~cMorphidexStateModelState() = default;

void cMorphidexStateModelState::clear() {
    mVisible.clear();
    mHighlighted.clear();
    mHidden.clear();
    mPinned.clear();
    mIdentifiedPins.clear();
    mTransforms.clear();
}

void cMorphidexStateModelState::capture(const std::shared_ptr<cMorphidexStateModel>& model) {
    if (!model)
        return;
    mVisible.clear();
    mHighlighted.clear();
    mHidden.clear();
    mPinned.clear();
    cSavedStateCapture walk(cSavedStateObjects(*model), mVisible, mHighlighted, mHidden, mPinned);
    for (const std::shared_ptr<cStructure>& root : partOfRoots(model->getMorphidex())) walk.captureStructure(*root, 0);
}

void cMorphidexStateModelState::apply(const std::shared_ptr<cMorphidexStateModel>& model) {
    if (!model || !model->getObjectStateModel())
        return;
    std::vector<std::uint8_t> table(savedStateTableSize, 0);
    const std::pair<const std::vector<std::uint16_t>*, std::uint8_t> lists[] = {
        {&mHidden, ObjectStateBit::Added},
        {&mVisible, ObjectStateBit::Visible},
        {&mHighlighted, ObjectStateBit::Highlighted},
        {&mPinned, ObjectStateBit::Pinned},
    };
    for (const auto& [ids, bit] : lists) {
        for (const std::uint16_t id : *ids) {
            if (id >= savedStateTableSize) {
                // Saved states come from files and peers; such an id names no
                // structure the database can hold.
                reportError("Saved structure id " + cString(std::int32_t{id}) +
                                " is beyond the highest structure id " +
                                cString(static_cast<std::int32_t>(savedStateTableSize - 1)) + " and skipped",
                            true);
                continue;
            }
            table[id] |= bit;
        }
    }
    const std::vector<std::shared_ptr<cStructure>> roots = partOfRoots(model->getMorphidex());
    cIdentifiableObjectStateModel& objects = *model->getObjectStateModel();
    cSavedStateApplication walk(cSavedStateObjects(*model), table);
    objects.beginBatch();
    objects.setAllVisible(false);
    for (const std::shared_ptr<cStructure>& root : roots) walk.applyStructure(*root, 0);
    walk.write();
    objects.endBatch();
}

json11::Json cMorphidexStateModelState::toJson() const {
    json11::Json::object anatomy;
    const std::pair<const char*, const std::vector<std::uint16_t>*> lists[] = {
        {"visible", &mVisible},
        {"highlighted", &mHighlighted},
        {"hidden", &mHidden},
        {"pinned", &mPinned},
        {"identifiedPins", &mIdentifiedPins},
    };
    for (const auto& [key, ids] : lists) {
        if (!ids->empty())
            anatomy[key] = savedIdList(*ids);
    }
    if (!mTransforms.empty()) {
        json11::Json::object transforms;
        for (const auto& [id, transform] : mTransforms)
            transforms[std::to_string(id)] = zemMath::rigidBodyTransformToJSON(transform, false, true);
        anatomy["transforms"] = std::move(transforms);
    }
    return anatomy;
}

void cMorphidexStateModelState::fromJson(const json11::Json& json) {
    clear();
    mVisible = readSavedIdList(json["visible"]);
    mHighlighted = readSavedIdList(json["highlighted"]);
    mHidden = readSavedIdList(json["hidden"]);
    mPinned = readSavedIdList(json["pinned"]);
    mIdentifiedPins = readSavedIdList(json["identifiedPins"]);
    for (const auto& [name, value] : json["transforms"].object_items()) {
        const zemMath::RigidBodyTransformT<float> read = zemMath::rigidBodyTransformFromJSON(value);
        const auto id = static_cast<std::uint16_t>(cString(name).parseInt(false));
        zemMath::RigidBodyTransformT<float>& stored = mTransforms[id];
        stored.setTranslation(read.getTranslation());
        stored.setRotation(read.getRotation());
    }
}

void cMorphidexStateModelState::fromJsonVersion1(const json11::Json& json, const std::shared_ptr<cMorphidex>& database,
                                                 const StructureIdentifierMap& structureMap) {
    clear();
    std::vector<std::uint16_t>* const targets[] = {&mVisible, &mHighlighted, &mHidden};
    const char* const listKeys[] = {"visible", "highlighted", "hidden"};
    const std::pair<const char*, std::int32_t> sides[] = {{"left", sideLeft}, {"right", sideRight}, {"unilateral", -1}};
    for (std::size_t list = 0; list < 3; ++list) {
        const json11::Json& bySide = json[listKeys[list]];
        for (const auto& [sideKey, side] : sides) {
            for (const json11::Json& element : bySide[sideKey].array_items()) {
                const auto oldId = static_cast<std::uint16_t>(element.int_value());
                const auto [first, last] = structureMap.equal_range(oldId);
                for (auto entry = first; entry != last; ++entry) {
                    const std::shared_ptr<cStructure> structure =
                        database ? database->getStructure(entry->second) : nullptr;
                    if (!structure) {
                        reportError("Structure identifier " + cString(std::int32_t{entry->second}) +
                                        " not found in structure id map (v1 structure: " +
                                        cString(std::int32_t{oldId}) + ")",
                                    true);
                        continue;
                    }
                    if (side < 0 || structure->getSide() == side)
                        targets[list]->push_back(entry->second);
                }
            }
        }
    }
}

}  // namespace zemMorphidex
