#pragma once

#include "termdb/RelationshipType.h"

#include "host/text/Json.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace zemMorphidex {

class cRelationship;
class cRelationshipFilter;

// The walks mark the structures they meet in a fixed set of this many bits,
// indexed by identifier, so only structures below it can be related; the
// loader refuses relationship documents that name one at or above it.
inline constexpr std::uint32_t walkableStructureIdLimit = 15000;

// One anatomical structure of the term database: its identifier, its names
// (English in the structure itself, other languages in the terms map), its
// side and the relationships in which it is the parent. Made and filled while
// the database loads; read-only afterwards, except that a further language's
// terms may be added (on the thread that owns the database). Reads from
// several threads are safe once loading is over.
class cStructure {
public:
    // English (name, short name) pairs live in the structure; the terms map
    // holds the other languages, either text of a pair possibly empty.
    using Terms = std::map<std::int32_t, std::pair<cString, cString>>;

    cStructure();
    virtual ~cStructure();

    std::uint16_t getIdentifier() const { return mIdentifier; }
    std::int32_t getSide() const { return mSide; }

    // The language's name; the empty text for a language without an entry.
    cString getName(std::int32_t language) const;
    cString getShortName(std::int32_t language) const;
    // English (2) assigns the structure's own text; another language adds an
    // entry or replaces that text of its entry, keeping the other text.
    void setName(const cString& text, std::int32_t language);
    void setShortName(const cString& text, std::int32_t language);

    // The relationship of that type in which this structure is the parent;
    // null when it has none.
    std::shared_ptr<cRelationship> getRelationship(RelationshipType type) const;
    const std::map<RelationshipType, std::shared_ptr<cRelationship>>& getRelationships() const {
        return mRelationships;
    }
    // Null is ignored. Throws cExceptionBase "Relationship with type <id text>
    // already exists in structure <English name> (id: <identifier>)" when the
    // structure has a relationship of that type already.
    void addRelationship(std::shared_ptr<cRelationship> relationship);

    // The English name with " - Left" or " - Right" in English whatever the
    // interface language; the empty text when the English name is empty.
    cString getNameWithSide() const;

    // How every list, tree and label shows the structure: the name and side
    // word in the current interface language; then, for any language but
    // English, the language separator (when something came before it) and
    // the English name and side word; then the identifiers in parentheses:
    // "(S 13; IO 200)" with both, "(13)" or "(200)" with one, nothing when
    // the structure id is not asked for and the object id is not asked for
    // or is 0.
    cString formatName(bool showStructureId, bool showObjectId, std::uint16_t objectId,
                       const cString& languageSeparator, const cString& sideSeparator) const;
    cString formatName(const cString& languageSeparator, const cString& sideSeparator) const;

    // The sort order of structures: the English names under the "en-US"
    // collation with case ignored and digit runs compared as numbers (the
    // ordinal order where that collation is not to be had), then the side
    // (none, left, right). Negative, 0 or positive.
    std::int32_t compare(const cStructure& other) const;

    // Reads an element of the structures document: "id" (its low 16 bits),
    // "name", "shortName", "side" ("left" or "right"), each when present and
    // not null; a value of another JSON type reads as the empty text or 0.
    void readJson(const json11::Json& object);
    // Reads a terms element's "name" and "shortName" into the language.
    void readTerms(const json11::Json& object, std::int32_t language);

    // The walks over the children along the types, in list order, each child
    // taken once (at its first occurrence) and only when the filter (null:
    // admit all) accepts it under the type it was reached by. A child the
    // filter refuses stays unmarked, so a later type may still admit it.
    // They allocate nothing but their result. A child whose identifier is
    // walkableStructureIdLimit or more throws std::out_of_range "invalid
    // bitset position".
    std::size_t countChildren(const std::vector<RelationshipType>& types,
                              const std::shared_ptr<cRelationshipFilter>& filter) const;
    // With recursive set, every admitted descendant in depth-first pre-order,
    // one set of marks serving all levels, so that cycles end.
    std::vector<std::shared_ptr<cStructure>> getChildren(const std::vector<RelationshipType>& types,
                                                         const std::shared_ptr<cRelationshipFilter>& filter,
                                                         bool recursive) const;
    // The child countChildren counts in place index; null past the end, and
    // then type is left as it was. type receives the type the child was
    // reached by.
    std::shared_ptr<cStructure> getChildAt(std::size_t index, const std::vector<RelationshipType>& types,
                                           const std::shared_ptr<cRelationshipFilter>& filter) const;
    std::shared_ptr<cStructure> getChildAt(std::size_t index, const std::vector<RelationshipType>& types,
                                           const std::shared_ptr<cRelationshipFilter>& filter,
                                           RelationshipType& type) const;

private:
    friend class cMorphidex;
    // Children hold no link back, but cyclic relationship data (a part of
    // its own part) makes structures own each other: the database lets go of
    // every relationship when it goes, so that such a cycle is freed too.
    void releaseRelationships() { mRelationships.clear(); }

    std::uint16_t mIdentifier = 0;
    cString mName;
    cString mShortName;
    Terms mTerms;
    std::int32_t mSide = 0;
    std::map<RelationshipType, std::shared_ptr<cRelationship>> mRelationships;
};

}  // namespace zemMorphidex
