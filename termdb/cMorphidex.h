#pragma once

#include "termdb/RelationshipType.h"

#include "core/cErrorProducer.h"
#include "host/text/Json.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zemMorphidex {

class cMorphidexView;
class cRelationshipIndex;
class cStructure;

// The anatomical term database: every structure a dataset, pin, state or
// list can name, their relationships and the parent indexes over them. One
// per process, built on the start-up thread from the term documents and
// read-only afterwards (so readers on any thread need no lock); only a
// further language's terms, and an index asked for with create, may still
// be added later, by one thread at a time. Non-fatal load errors are
// reported through the error producer.
class cMorphidex : public zemCore::cErrorProducer {
    struct sCreationKey {};

public:
    explicit cMorphidex(sCreationKey);
    // Releases the relationships of its structures, so that cyclic data does
    // not keep them alive; structures held elsewhere lose their children.
    ~cMorphidex() override;

    // Null for the JSON null value (a missing document); otherwise a new
    // database filled from the structures array (without structures when the
    // value is no array).
    static std::shared_ptr<cMorphidex> create(const json11::Json& structures);

    // Reads each element of the array into a new structure, keeps it in file
    // order and registers it (addStructure). Anything but an array reads
    // nothing.
    void loadStructures(const json11::Json& array);
    // Registers the structure under its identifier; identifier 0 is never
    // registered. A taken identifier stays with its first structure and is
    // reported as the error "Structure Identifier reused: <id>", not thrown.
    void addStructure(std::shared_ptr<cStructure> structure);
    // Reads one relationship document ("relationship": the type's id text,
    // "relationships": the parents, each with "id" and its children under the
    // type's list key). A document without "relationship" is ignored. Throws
    // cExceptionBase for an unknown type, an identifier no structure has, an
    // identifier at or above walkableStructureIdLimit, and a parent that has
    // a relationship of the type already.
    void loadRelationships(const json11::Json& document);
    // Reads one terms document ("language": the code, "terms": elements with
    // "id", "name", "shortName"). An unknown language code reads nothing;
    // terms of unknown identifiers are skipped.
    void loadTerms(const json11::Json& document);

    // Reads a view document: "name", "nameId", "displayChildren" (a JSON
    // boolean, else true), "rootRelationship" with its top-level parents,
    // "filterRelationship", "requireRelationship" and "view": an array of
    // entries ({"structure": id, "relationships": [type ids]}) or an object
    // computing them ("viewRelationship", "excludeChildren",
    // "childRelationships"). A null document gives an empty view. Throws
    // cExceptionBase "No matching structure id <id> when loading view
    // "<name>"" for an entry whose structure does not exist. An excluded
    // type that names nothing is skipped and reported as a warning.
    static std::unique_ptr<cMorphidexView> loadView(std::shared_ptr<cMorphidex> database,
                                                    const json11::Json& document);

    // Null for 0 and for an identifier that no structure has.
    std::shared_ptr<cStructure> getStructure(std::uint16_t identifier) const;
    // Every structure read, in file order, those that could not be
    // registered included.
    const std::vector<std::shared_ptr<cStructure>>& getStructures() const { return mStructures; }

    // Builds the parent index of the type over all structures unless the
    // type is None or its index exists.
    void buildRelationshipIndex(RelationshipType type);
    // The type's index; null for None, and for a type not built yet unless
    // create builds it now.
    std::shared_ptr<cRelationshipIndex> getRelationshipIndex(RelationshipType type, bool create);

private:
    std::shared_ptr<cRelationshipIndex> findRelationshipIndex(RelationshipType type) const;
    std::shared_ptr<cStructure> findRelatedStructure(const json11::Json& id, const char* role) const;

    std::vector<std::shared_ptr<cStructure>> mStructures;
    // The registered structures, and for every identifier 1 + its place
    // among them (0: none). A flat table rather than a search tree: every
    // relationship and term looks structures up while the database loads,
    // and the table is smaller than a tree of 15,000 nodes.
    std::vector<std::shared_ptr<cStructure>> mRegistered;
    std::vector<std::uint16_t> mRegisteredSlots;
    std::vector<std::shared_ptr<cRelationshipIndex>> mRelationshipIndexes;
};

}  // namespace zemMorphidex
