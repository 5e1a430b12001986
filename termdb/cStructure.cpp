/*
 * Keeps one structure's texts, side and relationships, and answers questions about them. English
 * is held apart from the other languages, so the text getters and setters branch on the language
 * first, and readTerms either stores through those setters or puts a whole pair into the map. The
 * child queries run detail::walkStructureLevel with a fresh set of marks and differ in the
 * callback: it counts, collects, or stops at a position.
 */
#include "termdb/cStructure.h"

#include "termdb/StructureSide.h"
#include "termdb/cRelationship.h"
#include "termdb/cRelationshipFilter.h"
#include "termdb/detail/StructureWalk.h"

#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/text/languageFromCode.h"
#include "host/system/locale.h"

#include <string_view>

namespace zemMorphidex {
namespace {

// Reads the value's text when the key is present and not null; a value of
// another kind reads as the empty text.
bool readStructureText(const json11::Json& object, const char* key, cString& text) {
    // json11 answers a null value for an absent key, and for a value that is no object, so one
    // test covers all these cases; text then stays untouched.
    const json11::Json& value = object[key];
    if (value.is_null())
        return false;
    text = cString(value.string_value());
    return true;
}

// Borrows the characters without copying them, so the view must not outlive the text or a change
// to it.
std::u16string_view structureNameView(const cString& text) {
    return std::u16string_view(text.wideChars(), static_cast<std::size_t>(text.length()));
}

}  // namespace

cStructure::cStructure() = default;

cStructure::~cStructure() = default;

cString cStructure::getName(std::int32_t language) const {
    if (language == zemCore::languageEnglish)
        return mName;
    // Searched with find, so that asking for an unknown language adds no empty entry to the map.
    const auto found = mTerms.find(language);
    return found == mTerms.end() ? cString() : found->second.first;
}

cString cStructure::getShortName(std::int32_t language) const {
    if (language == zemCore::languageEnglish)
        return mShortName;
    const auto found = mTerms.find(language);
    return found == mTerms.end() ? cString() : found->second.second;
}

void cStructure::setName(const cString& text, std::int32_t language) {
    // For another language, operator[] makes an empty pair when there is none, so a name set first
    // leaves the short name empty until setShortName fills the other half.
    if (language == zemCore::languageEnglish)
        mName.assign(text);
    else
        mTerms[language].first = text;
}

void cStructure::setShortName(const cString& text, std::int32_t language) {
    if (language == zemCore::languageEnglish)
        mShortName.assign(text);
    else
        mTerms[language].second = text;
}

std::shared_ptr<cRelationship> cStructure::getRelationship(RelationshipType type) const {
    const auto found = mRelationships.find(type);
    return found == mRelationships.end() ? nullptr : found->second;
}

void cStructure::addRelationship(std::shared_ptr<cRelationship> relationship) {
    if (!relationship)
        return;
    // Taken before the pointer is moved into the map, because the key is needed in that same call.
    const RelationshipType type = relationship->getType();
    // Without this test emplace would quietly keep the old relationship and drop the new one. The
    // throw comes before any change, so the structure stays as it was.
    if (mRelationships.contains(type)) {
        throw zemCore::cExceptionBase("Relationship with type " + relationshipTypeId(type) +
                                      " already exists in structure " + mName + " (id: " +
                                      cString(static_cast<std::int32_t>(mIdentifier)) + ")");
    }
    mRelationships.emplace(type, std::move(relationship));
}

cString cStructure::getNameWithSide() const {
    if (mName.isEmpty())
        return cString();
    if (mSide == sideLeft)
        return mName + " - Left";
    if (mSide == sideRight)
        return mName + " - Right";
    return mName;
}

cString cStructure::formatName(bool showStructureId, bool showObjectId, std::uint16_t objectId,
                               const cString& languageSeparator, const cString& sideSeparator) const {
    const std::int32_t language = zemCore::languageFromCode(zemCore::cLocale::current().getCode());
    cString result = getName(language);
    // A language without a name gets no side word either, so the result never starts with a bare
    // suffix.
    if (!result.isEmpty())
        result += sideSuffix(mSide, language, sideSeparator);
    // For English this part is skipped, since the name is already in the result and would appear
    // twice.
    if (language != zemCore::languageEnglish) {
        if (!result.isEmpty())
            result += languageSeparator;
        result += mName;
        result += sideSuffix(mSide, zemCore::languageEnglish, sideSeparator);
    }
    // Past this return at least one number is certain to be printed, so the parentheses are never
    // empty.
    if (!showStructureId && (!showObjectId || objectId == 0))
        return result;
    // Depends on what was asked for, not on what gets printed: with both flags set and object id
    // 0, structure 13 gives "(S 13)", while showStructureId alone gives "(13)".
    const bool prefixed = showStructureId && showObjectId;
    result += " (";
    if (showStructureId) {
        if (prefixed)
            result += "S ";
        result += cString(static_cast<std::int32_t>(mIdentifier));
    }
    if (showObjectId && objectId != 0) {
        if (showStructureId)
            result += "; ";
        if (prefixed)
            result += "IO ";
        result += cString(static_cast<std::int32_t>(objectId));
    }
    result += ")";
    return result;
}

cString cStructure::formatName(const cString& languageSeparator, const cString& sideSeparator) const {
    return formatName(false, false, 0, languageSeparator, sideSeparator);
}

std::int32_t cStructure::compare(const cStructure& other) const {
    const std::optional<int> linguistic =
        host::compareLinguistic(structureNameView(mName), structureNameView(other.mName), "en-US");
    const std::int32_t byName = linguistic ? *linguistic : mName.compare(other.mName);
    // The name's result is reduced to -1 or 1, but the side difference below is returned as it is,
    // so callers may rely on the sign alone. A result of 0 means equal name and side, not the same
    // structure, as identifiers are not compared.
    if (byName != 0)
        return byName < 0 ? -1 : 1;
    return mSide - other.mSide;
}

void cStructure::readJson(const json11::Json& object) {
    // One buffer serves all the texts. A failed read leaves the previous text in it, so each use
    // must stay behind its own test.
    cString text;
    if (readStructureText(object, "name", text))
        mName.assign(text);
    if (readStructureText(object, "shortName", text))
        mShortName.assign(text);
    const json11::Json& id = object["id"];
    // The cast keeps the low 16 bits, so 65549 is stored as 13.
    if (!id.is_null())
        mIdentifier = static_cast<std::uint16_t>(id.int_value());
    if (readStructureText(object, "side", text))
        mSide = sideFromText(text);
}

void cStructure::readTerms(const json11::Json& object, std::int32_t language) {
    cString name;
    cString shortName;
    const bool hasName = readStructureText(object, "name", name);
    const bool hasShortName = readStructureText(object, "shortName", shortName);
    // English is never looked up; end() merely stands in for it, and the next test sends it on to
    // the setters. Stored in the map, English terms would never be found by getName.
    const auto found = language == zemCore::languageEnglish ? mTerms.end() : mTerms.find(language);
    if (language != zemCore::languageEnglish && found == mTerms.end()) {
        // A language's first terms move in rather than being copied: the
        // start-up reads thousands of them.
        if (hasName || hasShortName)
            mTerms.emplace(language, std::pair<cString, cString>(std::move(name), std::move(shortName)));
        return;
    }
    // Reached for English or for a language that already has an entry. Only the texts present in
    // the element are replaced, so an element with just a name keeps the earlier short name.
    if (hasName)
        setName(name, language);
    if (hasShortName)
        setShortName(shortName, language);
}

std::size_t cStructure::countChildren(const std::vector<RelationshipType>& types,
                                      const std::shared_ptr<cRelationshipFilter>& filter) const {
    detail::cVisitedStructures visited;
    std::size_t count = 0;
    // The callback never ends the walk, so each admitted child adds one, and a child listed under
    // two of the types still counts once.
    detail::walkStructureLevel(*this, types, filter, visited, [&](const std::shared_ptr<cStructure>&, RelationshipType) {
        ++count;
        return true;
    });
    return count;
}

namespace {

// The marks are shared by reference through all levels, and each descent has marked a new
// identifier first, which bounds the depth. The starting structure itself is not marked: with A
// holding B and B holding A, a recursive call on A collects B, then A, and stops there because B
// is marked.
void collectStructureChildren(const cStructure& structure, const std::vector<RelationshipType>& types,
                              const std::shared_ptr<cRelationshipFilter>& filter, bool recursive,
                              detail::cVisitedStructures& visited, std::vector<std::shared_ptr<cStructure>>& out) {
    detail::walkStructureLevel(structure, types, filter, visited,
                               [&](const std::shared_ptr<cStructure>& child, RelationshipType) {
                                   // Added before descending, which puts a parent ahead of its own
                                   // children. A child the filter refuses never gets here, so its
                                   // descendants are not reached through it.
                                   out.push_back(child);
                                   if (recursive)
                                       collectStructureChildren(*child, types, filter, true, visited, out);
                                   return true;
                               });
}

}  // namespace

std::vector<std::shared_ptr<cStructure>> cStructure::getChildren(const std::vector<RelationshipType>& types,
                                                                  const std::shared_ptr<cRelationshipFilter>& filter,
                                                                  bool recursive) const {
    // The marks take 15,000 bits, a little under 2 KB of stack, once per query and not once per
    // level.
    detail::cVisitedStructures visited;
    std::vector<std::shared_ptr<cStructure>> children;
    collectStructureChildren(*this, types, filter, recursive, visited, children);
    return children;
}

std::shared_ptr<cStructure> cStructure::getChildAt(std::size_t index, const std::vector<RelationshipType>& types,
                                                   const std::shared_ptr<cRelationshipFilter>& filter) const {
    // Receives the type that this overload's caller did not ask for.
    RelationshipType ignored = RelationshipType::None;
    return getChildAt(index, types, filter, ignored);
}

std::shared_ptr<cStructure> cStructure::getChildAt(std::size_t index, const std::vector<RelationshipType>& types,
                                                   const std::shared_ptr<cRelationshipFilter>& filter,
                                                   RelationshipType& type) const {
    detail::cVisitedStructures visited;
    std::shared_ptr<cStructure> found;
    std::size_t admitted = 0;
    detail::walkStructureLevel(*this, types, filter, visited,
                               [&](const std::shared_ptr<cStructure>& child, RelationshipType childType) {
                                   // The counter is compared before it grows, so it holds the
                                   // number of children admitted earlier. For index 2 the first
                                   // two children see 0 and 1 and pass, and the third matches and
                                   // ends the walk. Each call starts from the first child again,
                                   // so getChildren is cheaper for visiting them all.
                                   if (admitted++ != index)
                                       return true;
                                   found = child;
                                   type = childType;
                                   return false;
                               });
    return found;
}

}  // namespace zemMorphidex
