/*
 * Builds a term database from JSON documents that a caller-supplied source hands over by name. The
 * structures come first, because the relationship documents are loaded into the object they
 * create; the translated terms come last. A load step runs inside a wrapper that puts the
 * document's name before the failure message, while fetching and index building run outside it.
 */
#include "termdb/loadMorphidex.h"

#include "termdb/StructureSide.h"
#include "termdb/cMorphidex.h"

#include "core/cExceptionBase.h"
#include "core/cLocale.h"
#include "core/text/LocalizedString.h"
#include "core/text/languageFromCode.h"
#include "io/cResourceInputStreamProducer.h"
#include "system/JsonFile.h"

#include <array>

namespace zemMorphidex {
namespace {

struct sRelationshipDocument {
    const char16_t* name;
    RelationshipType type;
    bool required;
};

// The type picks the index built after the file is loaded, so it has to agree with what the file
// holds; nothing here compares the two.
constexpr std::array<sRelationshipDocument, 7> relationshipDocuments = {{
    {u"part-of.json", RelationshipType::PartOf, true},
    {u"branch.json", RelationshipType::Branch, true},
    {u"regional.json", RelationshipType::Regional, true},
    {u"systemic.json", RelationshipType::Systemic, true},
    {u"tissue.json", RelationshipType::Tissue, true},
    {u"group.json", RelationshipType::Group, true},
    {u"layer.json", RelationshipType::Layer, false},
}};

constexpr std::int32_t leftSideStringId = 651;
constexpr std::int32_t rightSideStringId = 652;

json11::Json requireMorphidexDocument(const MorphidexDocumentSource& documents, const cString& name) {
    json11::Json document = documents(name);
    if (document.is_null())
        throw zemCore::cExceptionBase("Required morphidex file not found (" + name + ")");
    return document;
}

// Runs one load step and gives its failure the name of the document.
template <typename Step>
void loadMorphidexDocument(const cString& name, Step&& step) {
    // Failures of other types, such as std::bad_alloc, pass through without the name.
    try {
        step();
    } catch (const zemCore::cExceptionBase& failure) {
        throw zemCore::cExceptionBase(name + ": " + failure.message);
    }
}

}  // namespace

json11::Json readBuiltInMorphidexDocument(const cString& name) {
    return zemUtilities::readJsonStream(zemIO::openResourceStream(name, zemCore::cLocale::current()));
}

std::shared_ptr<cMorphidex> loadMorphidex(const MorphidexDocumentSource& documents) {
    const cString structuresName(u"morphidex.json");
    std::shared_ptr<cMorphidex> database;
    const json11::Json structures = requireMorphidexDocument(documents, structuresName);
    loadMorphidexDocument(structuresName, [&] { database = cMorphidex::create(structures); });

    for (const sRelationshipDocument& file : relationshipDocuments) {
        const cString name(file.name);
        // A missing layer.json arrives as null and is still handed to loadRelationships, and its
        // index is still built.
        const json11::Json document =
            file.required ? requireMorphidexDocument(documents, name) : documents(name);
        loadMorphidexDocument(name, [&] { database->loadRelationships(document); });
        database->buildRelationshipIndex(file.type);
    }

    const cString code = zemCore::cLocale::current().getCode();
    if (code != u"en") {
        const cString termsName(u"MorphidexTerms.json");
        // Not checked for null here: a missing terms file goes to loadTerms as null.
        const json11::Json terms = documents(termsName);
        loadMorphidexDocument(termsName, [&] { database->loadTerms(terms); });
        // Takes no database: the words are shared state outside the object returned here.
        setSideWords(zemCore::languageFromCode(code), zemCore::getLocalizedString(leftSideStringId),
                     zemCore::getLocalizedString(rightSideStringId));
    }
    return database;
}

}  // namespace zemMorphidex
