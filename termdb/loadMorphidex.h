#pragma once

#include "host/text/Json.h"
#include "core/text/cString.h"

#include <functional>
#include <memory>

namespace zemMorphidex {

using zemCore::cString;

class cMorphidex;

// Gives the parsed document of a name ("morphidex.json", "part-of.json",
// "MorphidexTerms.json"…): the JSON null value when it is missing or does
// not parse.
using MorphidexDocumentSource = std::function<json11::Json(const cString& name)>;

// The built-in data item of the name in the current interface language,
// else the file of that name in the application folder; null when neither
// exists or the text does not parse. Any thread.
json11::Json readBuiltInMorphidexDocument(const cString& name);

// Builds the whole term database as the start-up does: the structures, each
// relationship document followed by its type's parent index ("part-of.json",
// "branch.json", "regional.json", "systemic.json", "tissue.json",
// "group.json", all required, and "layer.json", optional), then, unless the
// interface language is "en", its "MorphidexTerms.json" and the side words
// of the string tables (651 and 652).
//
// Throws cExceptionBase "Required morphidex file not found (<name>)" for a
// required document that is null, and every failure of loading a document
// with the document's name before its message ("part-of.json: …"); the
// half-built database is dropped then. Non-fatal errors (a reused
// identifier) go through the database's error producer, and so to the
// process-wide error event. Writes the side words: start-up only.
std::shared_ptr<cMorphidex> loadMorphidex(const MorphidexDocumentSource& documents);

}  // namespace zemMorphidex
