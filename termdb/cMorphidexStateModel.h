#pragma once

#include "termdb/RelationshipType.h"
#include "termdb/cIdentifiableObjectStateModel.h"

#include "core/EventBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace zemMorphidex {

class cMorphidex;
class cRelationshipFilter;
class cStructure;

// A relayed object record keyed by structure. A structure id the term
// database does not know is keyed by a null pointer.
struct cMorphidexStateModelEvent {
    // The record being relayed; valid only while the event runs.
    const cIdentifiableObjectStateModelEvent* objectEvent = nullptr;
    std::map<std::shared_ptr<cStructure>, sFlagChange> changes;
};

// The summary of a subtree: any is the OR of every state in it, all the AND
// of its states that are not 0 (0 only when all are). Equal when the subtree
// is uniform.
struct sAggregateState {
    std::uint8_t all = 0;
    std::uint8_t any = 0;
};

// The display state by structure for one dataset: joins the term database,
// the dataset's object state model and the map from structure ids to object
// ids, offers every state operation by structure (also down a structure's
// descendants along relationship types) and relays each object record as a
// record keyed by structure. Filled by the dataset's loading thread before
// nobody listens, then used on the main thread only; no lock.
class cMorphidexStateModel {
public:
    // Fired for every object record while someone listens, even with empty
    // changes (objects no structure maps to).
    zemCore::EventBase<const cMorphidexStateModelEvent&> stateChanged;

    cMorphidexStateModel();
    cMorphidexStateModel(const cMorphidexStateModel&) = delete;
    cMorphidexStateModel& operator=(const cMorphidexStateModel&) = delete;
    // Leaves the object model's event.
    virtual ~cMorphidexStateModel();

    const std::shared_ptr<cMorphidex>& getMorphidex() const { return mMorphidex; }
    void setMorphidex(std::shared_ptr<cMorphidex> morphidex) { mMorphidex = std::move(morphidex); }
    const std::shared_ptr<cIdentifiableObjectStateModel>& getObjectStateModel() const { return mObjectModel; }
    // Moves the relay from the old model to the new one.
    void setObjectStateModel(std::shared_ptr<cIdentifiableObjectStateModel> model);

    const std::map<std::uint16_t, std::uint16_t>& getStructureIdMap() const { return mStructureToObject; }
    // Copies the map; an object several structures share maps back to the
    // lowest of their ids.
    void setStructureIdMap(const std::map<std::uint16_t, std::uint16_t>& map);
    // 0 when unmapped.
    std::uint16_t getObjectIdForStructure(std::uint16_t structureId) const;
    // The object id, or -1 when the structure id is unmapped. A flat table:
    // walks ask for every structure they pass.
    std::int32_t findObjectForStructure(std::uint16_t structureId) const {
        return structureId < mObjectOfStructure.size() ? mObjectOfStructure[structureId] : -1;
    }
    std::uint16_t getObjectIdForStructure(const std::shared_ptr<cStructure>& structure) const;
    std::uint16_t getStructureIdForObject(std::uint16_t objectId) const;
    // The database's structure of the mapped id; null without a database.
    std::shared_ptr<cStructure> getStructureForObject(std::uint16_t objectId) const;

    // The state of the structure's object (of object 0 when unmapped); 0
    // without an object model or a structure.
    std::uint8_t getStructureState(const std::shared_ptr<cStructure>& structure) const;
    // setState on the structure's object when the structure is mapped, also
    // to object 0.
    void setStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t flags);
    // For a structure mapped to an object other than 0 only.
    bool hasStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t mask) const;
    void changeStructureState(const std::shared_ptr<cStructure>& structure, std::uint8_t mask, bool on);

    // The structure's own state and its children's along the types, a child
    // that the filter refuses cutting its subtree. Each structure is entered
    // once per walk, so cyclic data ends and one reached along several
    // parents counts once.
    sAggregateState getAggregateState(const std::shared_ptr<cStructure>& structure,
                                      const std::vector<RelationshipType>& types,
                                      const std::shared_ptr<cRelationshipFilter>& filter) const;
    sAggregateState getAggregateState(const std::shared_ptr<cStructure>& structure, RelationshipType type,
                                      const std::shared_ptr<cRelationshipFilter>& filter) const;
    // changeStructureState on the structure and every descendant along the
    // types. The filter, asked per structure with type None, only skips that
    // structure's own change and never cuts the walk. Paths as for
    // getAggregateState: each structure changes once. Callers that change
    // many open a batch first.
    void changeStateRecursive(const std::shared_ptr<cStructure>& structure, std::uint8_t mask, bool on,
                              const std::vector<RelationshipType>& types,
                              const std::shared_ptr<cRelationshipFilter>& filter);
    void changeStateRecursive(const std::shared_ptr<cStructure>& structure, std::uint8_t mask, bool on,
                              RelationshipType type, const std::shared_ptr<cRelationshipFilter>& filter);
    void setVisibleRecursive(const std::shared_ptr<cStructure>& structure, bool on, RelationshipType type,
                             const std::shared_ptr<cRelationshipFilter>& filter);
    void setHighlightedRecursive(const std::shared_ptr<cStructure>& structure, bool on, RelationshipType type,
                                 const std::shared_ptr<cRelationshipFilter>& filter);

    // A detached snapshot: the same database, a clone of the object model
    // without the relay, copies of both maps. Its changes reach nobody.
    std::shared_ptr<cMorphidexStateModel> clone() const;

private:
    void relay(const cIdentifiableObjectStateModelEvent& record);
    std::uint64_t relayIdentity() const;
    sAggregateState aggregate(const std::shared_ptr<cStructure>& structure, const std::vector<RelationshipType>& types,
                              const std::shared_ptr<cRelationshipFilter>& filter,
                              std::unordered_set<const cStructure*>& visited) const;
    void changeRecursively(const std::shared_ptr<cStructure>& structure, std::uint8_t mask, bool on,
                           const std::vector<RelationshipType>& types,
                           const std::shared_ptr<cRelationshipFilter>& filter,
                           std::unordered_set<const cStructure*>& visited);

    std::shared_ptr<cMorphidex> mMorphidex;
    std::shared_ptr<cIdentifiableObjectStateModel> mObjectModel;
    std::map<std::uint16_t, std::uint16_t> mStructureToObject;
    std::map<std::uint16_t, std::uint16_t> mObjectToStructure;
    // The structure map by structure id up to the highest mapped one, -1
    // where unmapped.
    std::vector<std::int32_t> mObjectOfStructure;
};

}  // namespace zemMorphidex
