/*
 * Loads a view from its JSON document and works out which structures stand at its top. The entries
 * come in one of two forms: an array that names each structure by identifier with its own types,
 * or an object that names a type whose top-level parents become the entries and share one list of
 * types. findTopLevelParents serves both that second form and the optional roots; it asks the
 * database for relationship indexes and sorts what is left by display name.
 */
#include "termdb/cMorphidexView.h"

#include "termdb/cMorphidex.h"
#include "termdb/cRelationshipIndex.h"
#include "termdb/cStructure.h"

#include "core/cExceptionBase.h"

#include <algorithm>
#include <utility>

namespace zemMorphidex {
namespace {

// Both lessByDisplayName and the sort in findTopLevelParents order by this text, so a change here
// moves both.
cString viewDisplayName(const cStructure& structure) {
    return structure.formatName(cString(u""), cString(u" - "));
}

// Keeps one type per element, in document order, None included; anything but an array, a missing
// key too, gives an empty list.
std::vector<RelationshipType> viewRelationshipTypes(const json11::Json& texts) {
    std::vector<RelationshipType> types;
    for (const json11::Json& text : texts.array_items())
        types.push_back(relationshipTypeFromId(cString(text.string_value())));
    return types;
}

}  // namespace

cMorphidexView::cMorphidexView() = default;

cMorphidexView::~cMorphidexView() = default;

bool lessByDisplayName(const std::shared_ptr<cStructure>& a, const std::shared_ptr<cStructure>& b) {
    return viewDisplayName(*a).compare(viewDisplayName(*b)) < 0;
}

// The type's own index takes part in the test, so a structure in the middle of a chain is dropped
// even with nothing excluded. For example, if A lists B and B lists C, then C has no relationship
// of the type, B has a parent, and only A is returned. If an excluded type gives A a parent, the
// result is empty.
std::vector<std::shared_ptr<cStructure>> findTopLevelParents(const std::shared_ptr<cMorphidex>& database,
                                                             RelationshipType type,
                                                             const std::vector<RelationshipType>& excluded) {
    if (!database || type == RelationshipType::None)
        return {};
    std::vector<std::shared_ptr<cRelationshipIndex>> indexes{database->getRelationshipIndex(type, true)};
    for (const RelationshipType other : excluded) {
        if (auto index = database->getRelationshipIndex(other, true))
            indexes.push_back(std::move(index));
    }
    // Each name is made once, not once per comparison.
    std::vector<std::pair<cString, std::shared_ptr<cStructure>>> named;
    for (const std::shared_ptr<cStructure>& structure : database->getStructures()) {
        if (!structure->getRelationship(type))
            continue;
        const bool isChild = std::any_of(indexes.begin(), indexes.end(), [&](const auto& index) {
            return index->hasParent(structure);
        });
        if (!isChild)
            named.emplace_back(viewDisplayName(*structure), structure);
    }
    // Structures with equal names may come out in either order, as std::sort is not stable.
    std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<std::shared_ptr<cStructure>> parents;
    parents.reserve(named.size());
    for (auto& [name, structure] : named) parents.push_back(std::move(structure));
    return parents;
}

// A missing key reads as a null JSON value, so the optional types are tested first and otherwise
// keep the None they start with.
std::unique_ptr<cMorphidexView> cMorphidex::loadView(std::shared_ptr<cMorphidex> database, const json11::Json& document) {
    auto view = std::make_unique<cMorphidexView>();
    view->mName = cString(document["name"].string_value());
    view->mNameId = document["nameId"].int_value();
    // The type test matters because a missing key would read as false, while the member starts as
    // true.
    if (document["displayChildren"].is_bool())
        view->mDisplayChildren = document["displayChildren"].bool_value();
    if (!document["rootRelationship"].is_null()) {
        view->mRootRelationship = relationshipTypeFromId(cString(document["rootRelationship"].string_value()));
        view->mRoots = findTopLevelParents(database, view->mRootRelationship, {});
    }
    if (!document["filterRelationship"].is_null())
        view->mFilterRelationship = relationshipTypeFromId(cString(document["filterRelationship"].string_value()));
    if (!document["requireRelationship"].is_null())
        view->mRequireRelationship = relationshipTypeFromId(cString(document["requireRelationship"].string_value()));

    const json11::Json& entries = document["view"];
    if (entries.is_array()) {
        for (const json11::Json& element : entries.array_items()) {
            const auto identifier = static_cast<std::uint16_t>(element["structure"].int_value());
            std::shared_ptr<cStructure> structure = database ? database->getStructure(identifier) : nullptr;
            if (!structure) {
                // One unresolved identifier abandons the whole view. With a null database the
                // first element of the array already ends here.
                throw zemCore::cExceptionBase("No matching structure id " +
                                              cString(static_cast<std::int32_t>(identifier)) + " when loading view \"" +
                                              view->mName + "\"");
            }
            view->mEntries.push_back({std::move(structure), viewRelationshipTypes(element["relationships"])});
        }
    } else if (entries.is_object()) {
        // Without a viewRelationship, or with one that maps to None, parents stays empty and the
        // view loads with no entries instead of failing.
        const json11::Json& viewType = entries["viewRelationship"];
        std::vector<std::shared_ptr<cStructure>> parents;
        if (!viewType.is_null()) {
            std::vector<RelationshipType> excluded;
            for (const json11::Json& text : entries["excludeChildren"].array_items()) {
                const cString typeText(text.string_value());
                const RelationshipType type = relationshipTypeFromId(typeText);
                if (type == RelationshipType::None) {
                    // A type that names nothing would ask for an index that
                    // cannot exist; it excludes nothing.
                    if (database) {
                        database->reportWarning("Unknown relationship type \"" + typeText +
                                                "\" in excludeChildren of view \"" + view->mName + "\" skipped");
                    }
                    continue;
                }
                excluded.push_back(type);
            }
            parents = findTopLevelParents(database, relationshipTypeFromId(cString(viewType.string_value())), excluded);
        }
        const std::vector<RelationshipType> childTypes = viewRelationshipTypes(entries["childRelationships"]);
        // Each entry gets its own copy of childTypes; the structures can be moved because parents
        // is not used again.
        for (std::shared_ptr<cStructure>& parent : parents) view->mEntries.push_back({std::move(parent), childTypes});
    }
    return view;
}

}  // namespace zemMorphidex
