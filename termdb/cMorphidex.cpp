/*
 * Builds the term database from parsed JSON and answers lookups by structure id and relationship
 * type. create loads the structures first; loadRelationships and loadTerms then look up their ids
 * among the registered ones, so they depend on that order. A table of 65,536 slots leads from an
 * id to a position in the registered list. Relationship indexes are built on request, one per
 * type, and kept for later calls.
 */
#include "termdb/cMorphidex.h"

#include "termdb/cRelationship.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"

#include "core/cExceptionBase.h"
#include "core/text/languageFromCode.h"

namespace zemMorphidex {
namespace {

std::uint16_t lowIdentifierBits(const json11::Json& id) {
    // json11 gives 0 for a value that is not a number, and 0 is never registered, so such an id
    // finds no structure. Higher bits are dropped: 65537 reads as 1.
    return static_cast<std::uint16_t>(id.int_value());
}

cString identifierText(std::uint16_t identifier) {
    return cString(static_cast<std::int32_t>(identifier));
}

}  // namespace

cMorphidex::cMorphidex(sCreationKey) {}

cMorphidex::~cMorphidex() {
    // Structures hold relationships and relationships hold structures, so shared pointers can form
    // a loop that keeps itself alive. Releasing the links breaks it. The walk uses the full list,
    // which also has the structures that were not registered.
    for (const std::shared_ptr<cStructure>& structure : mStructures) structure->releaseRelationships();
}

std::shared_ptr<cMorphidex> cMorphidex::create(const json11::Json& structures) {
    // Only null gives no database. Another value that is not an array gives an empty one, as
    // loadStructures returns at once.
    if (structures.is_null())
        return nullptr;
    auto database = std::make_shared<cMorphidex>(sCreationKey{});
    database->loadStructures(structures);
    return database;
}

void cMorphidex::loadStructures(const json11::Json& array) {
    if (!array.is_array())
        return;
    const json11::Json::array& elements = array.array_items();
    mStructures.reserve(mStructures.size() + elements.size());
    for (const json11::Json& element : elements) {
        auto structure = std::make_shared<cStructure>();
        structure->readJson(element);
        // The copy must come before the move below, which leaves the local pointer null. This list
        // also keeps structures whose id is 0 or reused, which addStructure does not register.
        mStructures.push_back(structure);
        addStructure(std::move(structure));
    }
}

void cMorphidex::addStructure(std::shared_ptr<cStructure> structure) {
    const std::uint16_t identifier = structure->getIdentifier();
    if (identifier == 0)
        return;
    // The slot table is allocated with the first registration, which is why getStructure checks
    // for an empty one.
    if (mRegisteredSlots.empty())
        mRegisteredSlots.resize(std::size_t{1} << 16, 0);
    std::uint32_t& slot = mRegisteredSlots[identifier];
    // The first structure with an id keeps it. A repeat is reported and loading goes on.
    if (slot != 0) {
        reportError("Structure Identifier reused: " + identifierText(identifier), false);
        return;
    }
    mRegistered.push_back(std::move(structure));
    // Stores the position plus one, leaving 0 to mean a free id. If the first structure registered
    // has id 10, slot 10 becomes 1 and getStructure reads element 0.
    slot = static_cast<std::uint32_t>(mRegistered.size());
}

std::shared_ptr<cStructure> cMorphidex::findRelatedStructure(const json11::Json& id, const char* role) const {
    const std::uint16_t identifier = lowIdentifierBits(id);
    std::shared_ptr<cStructure> structure = getStructure(identifier);
    if (!structure) {
        throw zemCore::cExceptionBase(cString("Relationship references non-existent ") + role +
                                      " structure (id: " + identifierText(identifier) + ")");
    }
    // The walks mark what they meet in a set of fixed size; a related
    // structure beyond it would make a walk fail long after loading, in the
    // middle of drawing a tree.
    if (identifier >= walkableStructureIdLimit) {
        throw zemCore::cExceptionBase(cString("Relationship references ") + role + " structure id " +
                                      identifierText(identifier) + ", beyond the highest relatable id " +
                                      identifierText(walkableStructureIdLimit - 1));
    }
    return structure;
}

void cMorphidex::loadRelationships(const json11::Json& document) {
    const json11::Json& typeText = document["relationship"];
    // A document that names no relationship is passed over, while an unknown type is an error.
    if (typeText.is_null())
        return;
    const cString typeId(typeText.string_value());
    const RelationshipType type = relationshipTypeFromId(typeId);
    if (type == RelationshipType::None)
        throw zemCore::cExceptionBase("Invalid Relationship Type: " + typeId);
    const std::string listKey = relationshipTypeListKey(type).toStdString();

    // Which children the current entry lists already, by identifier: a
    // search of the list for each child would make long lists quadratic.
    std::vector<bool> listed(walkableStructureIdLimit, false);
    for (const json11::Json& entry : document["relationships"].array_items()) {
        // An id that cannot be related throws out of the whole load. Entries before it stay
        // attached to their parents; the failing one is not, because it is attached only once its
        // children are complete.
        std::shared_ptr<cStructure> parent = findRelatedStructure(entry["id"], "parent");
        auto relationship = std::make_shared<cRelationship>(type, parent);
        const json11::Json::array& childIds = entry[listKey].array_items();
        relationship->mChildren.reserve(childIds.size());
        for (const json11::Json& childId : childIds) {
            std::shared_ptr<cStructure> child = findRelatedStructure(childId, "child");
            // Repeated children are dropped and the first order is kept: 4, 9, 4 gives 4, 9. The
            // access is in range because findRelatedStructure refuses ids from
            // walkableStructureIdLimit upwards.
            if (listed[child->getIdentifier()])
                continue;
            // Marked before the move, after which child is null.
            listed[child->getIdentifier()] = true;
            relationship->mChildren.push_back(std::move(child));
        }
        // Clearing only the marks this entry set costs time by its number of children, not by the
        // size of the table, and leaves the table blank for the next entry.
        for (const std::shared_ptr<cStructure>& child : relationship->mChildren) listed[child->getIdentifier()] = false;
        parent->addRelationship(std::move(relationship));
    }
}

void cMorphidex::loadTerms(const json11::Json& document) {
    const std::int32_t language = zemCore::languageFromCode(cString(document["language"].string_value()));
    // Without a known language the terms cannot be filed, so the whole document is skipped.
    if (language == zemCore::languageUnknown)
        return;
    for (const json11::Json& element : document["terms"].array_items()) {
        const std::shared_ptr<cStructure> structure = getStructure(lowIdentifierBits(element["id"]));
        // Terms for an unknown structure are ignored, whereas a relationship to one throws.
        if (structure)
            structure->readTerms(element, language);
    }
}

std::shared_ptr<cStructure> cMorphidex::getStructure(std::uint16_t identifier) const {
    if (identifier == 0 || mRegisteredSlots.empty())
        return nullptr;
    // A 16-bit id cannot exceed the table, so no range check is needed.
    const std::uint32_t slot = mRegisteredSlots[identifier];
    return slot == 0 ? nullptr : mRegistered[slot - 1];
}

std::shared_ptr<cRelationshipIndex> cMorphidex::findRelationshipIndex(RelationshipType type) const {
    for (const std::shared_ptr<cRelationshipIndex>& index : mRelationshipIndexes) {
        if (index->getType() == type)
            return index;
    }
    return nullptr;
}

void cMorphidex::buildRelationshipIndex(RelationshipType type) {
    // The second test keeps a single index per type, so findRelationshipIndex can stop at its
    // first match.
    if (type == RelationshipType::None || findRelationshipIndex(type))
        return;
    mRelationshipIndexes.push_back(std::make_shared<cRelationshipIndex>(type, mStructures));
}

std::shared_ptr<cRelationshipIndex> cMorphidex::getRelationshipIndex(RelationshipType type, bool create) {
    if (type == RelationshipType::None)
        return nullptr;
    std::shared_ptr<cRelationshipIndex> index = findRelationshipIndex(type);
    // Without create this is a pure lookup that may give null.
    if (!index && create) {
        buildRelationshipIndex(type);
        index = findRelationshipIndex(type);
    }
    return index;
}

}  // namespace zemMorphidex
