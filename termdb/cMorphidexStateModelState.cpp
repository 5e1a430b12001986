#include "termdb/cMorphidexStateModelState.h"

#include "termdb/StructureSide.h"
#include "termdb/cIdentifiableObjectStateModel.h"
#include "termdb/cMorphidex.h"
#include "termdb/cMorphidexStateModel.h"
#include "termdb/cRelationship.h"
#include "termdb/cRelationshipIndex.h"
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

// The structures that are part of nothing, in the database's order.
std::vector<std::shared_ptr<cStructure>> partOfRoots(const std::shared_ptr<cMorphidex>& database) {
    std::vector<std::shared_ptr<cStructure>> roots;
    if (!database)
        return roots;
    const std::shared_ptr<cRelationshipIndex> index = database->getRelationshipIndex(RelationshipType::PartOf, true);
    for (const std::shared_ptr<cStructure>& structure : database->getStructures()) {
        if (!index || !index->hasParent(structure))
            roots.push_back(structure);
    }
    return roots;
}

bool isOnSavedStatePath(const std::vector<const cStructure*>& path, const cStructure* structure) {
    return std::find(path.begin(), path.end(), structure) != path.end();
}

const std::vector<std::shared_ptr<cStructure>>* partOfChildren(const cStructure& structure) {
    const std::shared_ptr<cRelationship> partOf = structure.getRelationship(RelationshipType::PartOf);
    return partOf ? &partOf->getChildList() : nullptr;
}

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
    std::vector<const cStructure*> path;
    for (const std::shared_ptr<cStructure>& root : partOfRoots(model->getMorphidex()))
        captureStructure(*model, root, 0, path);
}

void cMorphidexStateModelState::captureStructure(const cMorphidexStateModel& model,
                                                 const std::shared_ptr<cStructure>& structure,
                                                 std::uint8_t parentFlags, std::vector<const cStructure*>& path) {
    const std::uint8_t own = model.getStructureState(structure);
    const sAggregateState below = model.getAggregateState(structure, RelationshipType::PartOf, nullptr);
    const std::uint8_t flags = own != 0 ? own : below.any;
    // A root that is merely present and hidden is the state apply starts
    // from, so it needs no entry.
    const bool record = parentFlags == 0 ? flags > ObjectStateBit::Added : flags != parentFlags;
    if (record) {
        const std::uint16_t id = structure->getIdentifier();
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
    const auto* children = partOfChildren(*structure);
    if (!children)
        return;
    // A structure on the current path is not entered again, so cyclic data
    // ends the walk.
    path.push_back(structure.get());
    for (const std::shared_ptr<cStructure>& child : *children) {
        if (!isOnSavedStatePath(path, child.get()))
            captureStructure(model, child, flags, path);
    }
    path.pop_back();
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
    std::vector<const cStructure*> path;
    objects.beginBatch();
    objects.setAllVisible(false);
    for (const std::shared_ptr<cStructure>& root : roots) applyStructure(*model, table, root, 0, path);
    objects.endBatch();
}

std::uint8_t cMorphidexStateModelState::applyStructure(cMorphidexStateModel& model,
                                                       const std::vector<std::uint8_t>& table,
                                                       const std::shared_ptr<cStructure>& structure,
                                                       std::uint8_t inherited, std::vector<const cStructure*>& path) {
    const std::uint16_t id = structure->getIdentifier();
    std::uint8_t value = id < table.size() ? table[id] : 0;
    if (value & (ObjectStateBit::Highlighted | ObjectStateBit::Pinned))
        value |= ObjectStateBit::Visible;
    if (value & ObjectStateBit::Visible)
        value |= ObjectStateBit::Added;

    const bool present = (model.getStructureState(structure) & ObjectStateBit::Added) != 0;
    if (present) {
        if (value == 0 && inherited == 0) {
            model.changeStructureState(structure, ObjectStateBit::Visible, false);
        } else {
            if (value == 0)
                value = inherited;
            model.setStructureState(structure, value);
        }
    } else if (value == 0) {
        value = inherited;
    }

    const auto* children = partOfChildren(*structure);
    if (!children)
        return value;
    constexpr std::uint8_t everyShownBit =
        ObjectStateBit::Added | ObjectStateBit::Visible | ObjectStateBit::Highlighted;
    std::uint8_t common = 0;
    bool walked = false;
    path.push_back(structure.get());
    for (const std::shared_ptr<cStructure>& child : *children) {
        // A structure on the current path is not entered again (cyclic data)
        // and does not count among the children.
        if (isOnSavedStatePath(path, child.get()))
            continue;
        const std::uint8_t below = applyStructure(model, table, child, value, path);
        common = walked ? static_cast<std::uint8_t>(common & below) : static_cast<std::uint8_t>(everyShownBit & below);
        walked = true;
    }
    path.pop_back();
    // Raised to what all its children came out as; its own pin stays, since
    // the children's common state never carries one.
    if (present && (common & ~value) != 0)
        model.setStructureState(structure, static_cast<std::uint8_t>(common | (value & ObjectStateBit::Pinned)));
    return common;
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
