/*
 * Translates between structures of the term database and the numbered objects whose state flags an
 * object state model holds. Reads and changes go from structure identifier to object id and on to
 * that model; its events come back through relay, which turns object ids into structures and fires
 * stateChanged. The lookup tables are all derived from one map in setStructureIdMap and must stay
 * in step. The recursive calls walk a structure's relationships of the given types, with a visited
 * set that lasts for one call.
 */
#include "termdb/cMorphidexStateModel.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationship.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/cStructure.h"

#include <cstdint>
#include <unordered_set>

namespace zemMorphidex {
namespace {

// The structures a walk has entered: each is entered once, so cyclic data
// ends and a substructure shared by many parents costs one visit, not one
// per path to it.
using cStateWalkVisits = std::unordered_set<const cStructure*>;

}  // namespace

cMorphidexStateModel::cMorphidexStateModel() = default;

// The relay captures this object, while the object model is shared and may live on, so the relay
// has to be removed here.
cMorphidexStateModel::~cMorphidexStateModel() {
    if (mObjectModel)
        mObjectModel->stateChanged.removeListener(relayIdentity());
}

std::uint64_t cMorphidexStateModel::relayIdentity() const {
    return reinterpret_cast<std::uintptr_t>(this);
}

// The old model loses the relay before the pointer is replaced; otherwise it would go on calling
// this object. Null is allowed and leaves no relay.
void cMorphidexStateModel::setObjectStateModel(std::shared_ptr<cIdentifiableObjectStateModel> model) {
    if (mObjectModel)
        mObjectModel->stateChanged.removeListener(relayIdentity());
    mObjectModel = std::move(model);
    if (mObjectModel) {
        mObjectModel->stateChanged.addListener(
            relayIdentity(), [this](const cIdentifiableObjectStateModelEvent& record) { relay(record); });
    }
}

void cMorphidexStateModel::relay(const cIdentifiableObjectStateModelEvent& record) {
    if (!stateChanged.hasListeners())
        return;
    cMorphidexStateModelEvent event;
    // Points at the caller's record, so a listener may use it during the call but must not keep
    // it.
    event.objectEvent = &record;
    for (const auto& [objectId, change] : record.changes) {
        // An object that no structure maps to is left out of the changes. The event fires even if
        // none remain, and objectEvent still gives listeners the full record.
        const auto mapped = mObjectToStructure.find(objectId);
        if (mapped == mObjectToStructure.end())
            continue;
        std::shared_ptr<cStructure> structure = mMorphidex ? mMorphidex->getStructure(mapped->second) : nullptr;
        recordFlagChange(event.changes, structure, change.newFlags, change.oldFlags);
    }
    stateChanged.fire(event);
}

void cMorphidexStateModel::setStructureIdMap(const std::map<std::uint16_t, std::uint16_t>& map) {
    mStructureToObject = map;
    mObjectToStructure.clear();
    // When several structures share an object, the lowest structure identifier wins, since the map
    // is walked in key order and try_emplace keeps the first entry: 3 to 7 and 5 to 7 make object
    // 7 lead back to 3.
    for (const auto& [structureId, objectId] : mStructureToObject) mObjectToStructure.try_emplace(objectId, structureId);
    // One slot for each identifier up to the highest, with -1 for no object, so that object id 0
    // stays distinct from a missing one. The map 2 to 9, 5 to 4 gives six slots: -1, -1, 9, -1,
    // -1, 4. The test for an empty map is needed because rbegin has no element then.
    mObjectOfStructure.assign(mStructureToObject.empty() ? 0 : std::size_t{mStructureToObject.rbegin()->first} + 1, -1);
    for (const auto& [structureId, objectId] : mStructureToObject) mObjectOfStructure[structureId] = objectId;
}

// The result 0 stands both for a structure without an object and for object id 0; code that must
// tell them apart uses findObjectForStructure, where a missing object is negative.
std::uint16_t cMorphidexStateModel::getObjectIdForStructure(std::uint16_t structureId) const {
    const std::int32_t objectId = findObjectForStructure(structureId);
    return objectId < 0 ? 0 : static_cast<std::uint16_t>(objectId);
}

std::uint16_t cMorphidexStateModel::getObjectIdForStructure(const std::shared_ptr<cStructure>& structure) const {
    return structure ? getObjectIdForStructure(structure->getIdentifier()) : 0;
}

std::uint16_t cMorphidexStateModel::getStructureIdForObject(std::uint16_t objectId) const {
    const auto found = mObjectToStructure.find(objectId);
    return found == mObjectToStructure.end() ? 0 : found->second;
}

// An unmapped object yields structure identifier 0, for which the database returns null, so it
// needs no test of its own.
std::shared_ptr<cStructure> cMorphidexStateModel::getStructureForObject(std::uint16_t objectId) const {
    return mMorphidex ? mMorphidex->getStructure(getStructureIdForObject(objectId)) : nullptr;
}

std::uint8_t cMorphidexStateModel::getStructureState(const std::shared_ptr<cStructure>& structure) const {
    if (!mObjectModel || !structure)
        return 0;
    return mObjectModel->getState(getObjectIdForStructure(structure->getIdentifier()));
}

void cMorphidexStateModel::setStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t flags) {
    if (!mObjectModel || !structure)
        return;
    // Uses the signed lookup, so object id 0 can be written while an unmapped structure changes
    // nothing.
    const std::int32_t objectId = findObjectForStructure(structure->getIdentifier());
    if (objectId >= 0)
        mObjectModel->setState(static_cast<std::uint16_t>(objectId), flags);
}

bool cMorphidexStateModel::hasStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t mask) const {
    const std::uint16_t objectId = getObjectIdForStructure(structure);
    return mObjectModel && objectId != 0 && mObjectModel->hasState(objectId, mask);
}

// Here object id 0 counts as no object, as in hasStructureState, unlike in setStructureState.
void cMorphidexStateModel::changeStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t mask,
                                                bool on) {
    const std::uint16_t objectId = getObjectIdForStructure(structure);
    if (mObjectModel && objectId != 0)
        mObjectModel->changeState(objectId, mask, on);
}

sAggregateState cMorphidexStateModel::getAggregateState(const std::shared_ptr<cStructure>& structure,
                                                        const std::vector<RelationshipType>& types,
                                                        const std::shared_ptr<cRelationshipFilter>& filter) const {
    cStateWalkVisits visited;
    return aggregate(structure, types, filter, visited);
}

sAggregateState cMorphidexStateModel::getAggregateState(const std::shared_ptr<cStructure>& structure,
                                                        RelationshipType type,
                                                        const std::shared_ptr<cRelationshipFilter>& filter) const {
    return getAggregateState(structure, std::vector<RelationshipType>{type}, filter);
}

sAggregateState cMorphidexStateModel::aggregate(const std::shared_ptr<cStructure>& structure,
                                                const std::vector<RelationshipType>& types,
                                                const std::shared_ptr<cRelationshipFilter>& filter,
                                                cStateWalkVisits& visited) const {
    sAggregateState state;
    if (!structure)
        return state;
    // Without this test a structure that has no object would bring in whatever the object model
    // answers for id 0.
    if (findObjectForStructure(structure->getIdentifier()) >= 0) {
        state.all = getStructureState(structure);
        state.any = state.all;
    }
    // Entered before its children are looked at, so a cycle from A to B and back to A ends at B.
    // If B and C under A share the child D, D is counted below whichever comes first and reaches A
    // through it.
    visited.insert(structure.get());
    const auto& relationships = structure->getRelationships();
    for (const RelationshipType type : types) {
        const auto found = relationships.find(type);
        if (found == relationships.end() || !found->second)
            continue;
        for (const std::shared_ptr<cStructure>& child : found->second->getChildList()) {
            // A structure met again adds nothing: OR and AND take each state once.
            if (visited.contains(child.get()))
                continue;
            // A rejected child takes its whole branch with it, but it is not marked visited, so
            // another parent or type may still let it in. The structure the walk starts from is
            // never put to the filter.
            if (filter && !filter->accept(child, type))
                continue;
            const sAggregateState below = aggregate(child, types, filter, visited);
            state.any |= below.any;
            if (below.all != 0)
                state.all = state.all == 0 ? below.all : static_cast<std::uint8_t>(state.all & below.all);
        }
    }
    return state;
}

// Opens no batch, so each structure's change goes to the object model separately. A caller that
// wants them grouped puts beginBatch and endBatch of the object model around the call, as the
// cached tree does in changeState.
void cMorphidexStateModel::changeStateRecursive(const std::shared_ptr<cStructure>& structure, std::uint8_t mask,
                                                bool on, const std::vector<RelationshipType>& types,
                                                const std::shared_ptr<cRelationshipFilter>& filter) {
    cStateWalkVisits visited;
    changeRecursively(structure, mask, on, types, filter, visited);
}

void cMorphidexStateModel::changeStateRecursive(const std::shared_ptr<cStructure>& structure, std::uint8_t mask,
                                                bool on, RelationshipType type,
                                                const std::shared_ptr<cRelationshipFilter>& filter) {
    changeStateRecursive(structure, mask, on, std::vector<RelationshipType>{type}, filter);
}

void cMorphidexStateModel::changeRecursively(const std::shared_ptr<cStructure>& structure, std::uint8_t mask,
                                             bool on, const std::vector<RelationshipType>& types,
                                             const std::shared_ptr<cRelationshipFilter>& filter,
                                             cStateWalkVisits& visited) {
    if (!structure)
        return;
    // Unlike in aggregate, a rejection skips only this structure's change and the walk still goes
    // on to its children. The filter is asked with None, whatever type led here, and the starting
    // structure is asked too.
    if (!filter || filter->accept(structure, RelationshipType::None))
        changeStructureState(structure, mask, on);
    visited.insert(structure.get());
    const auto& relationships = structure->getRelationships();
    for (const RelationshipType type : types) {
        const auto found = relationships.find(type);
        if (found == relationships.end() || !found->second)
            continue;
        for (const std::shared_ptr<cStructure>& child : found->second->getChildList()) {
            // Tested just before each descent, because the branch of an earlier sibling may have
            // reached this child already.
            if (!visited.contains(child.get()))
                changeRecursively(child, mask, on, types, filter, visited);
        }
    }
}

// Walks with changeStateRecursive and the Visible bit alone as mask, so a rejected structure is
// left unchanged while those below it are still reached.
void cMorphidexStateModel::setVisibleRecursive(const std::shared_ptr<cStructure>& structure, bool on,
                                               RelationshipType type,
                                               const std::shared_ptr<cRelationshipFilter>& filter) {
    changeStateRecursive(structure, ObjectStateBit::Visible, on, type, filter);
}

void cMorphidexStateModel::setHighlightedRecursive(const std::shared_ptr<cStructure>& structure, bool on,
                                                   RelationshipType type,
                                                   const std::shared_ptr<cRelationshipFilter>& filter) {
    changeStateRecursive(structure, ObjectStateBit::Highlighted, on, type, filter);
}

// The copy shares the term database but gets its own object model, so changing states in one does
// not touch the other. The tables are copied together, which keeps them in step without another
// setStructureIdMap. The object model is assigned directly, so the copy starts without a relay.
std::shared_ptr<cMorphidexStateModel> cMorphidexStateModel::clone() const {
    auto copy = std::make_shared<cMorphidexStateModel>();
    copy->mMorphidex = mMorphidex;
    if (mObjectModel)
        copy->mObjectModel = mObjectModel->clone();
    copy->mStructureToObject = mStructureToObject;
    copy->mObjectToStructure = mObjectToStructure;
    copy->mObjectOfStructure = mObjectOfStructure;
    return copy;
}

}  // namespace zemMorphidex
