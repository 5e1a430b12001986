// The bookmarks JSON of cFavoritesManager: writing the store and reading it
// back.

#include "app/bookmarks/cFavoritesManager.h"

#include "state/cState.h"
#include "io/TextEncoding.h"
#include "io/cInputStream.h"
#include "io/cTextOutput.h"
#include "core/cExceptionBase.h"
#include "core/text/JsonText.h"

#include <string>

namespace Lumivor {

using zemCore::cString;

// Each bookmark is written in full once, in the flat "favorites" array; the folder tree then
// refers to it by identifier alone. A null tree, or one without a root, leaves out "directory" and
// still gives a complete document.
bool cFavoritesManager::writeFavoritesJson(const StateList& states, const Tree* tree, zemIO::cTextOutput& output,
                                           const Tree::DataFilter& filter) {
    json11::Json::array favorites;
    favorites.reserve(states.size());
    for (const StatePointer& state : states) favorites.push_back(state->toJson(StateType::All));
    json11::Json::object document{{"favorites", std::move(favorites)}, {"version", "2.0"}};
    if (tree && tree->root)
        document["directory"] =
            tree->toJson("favorites", [](const cState& state) { return state.getIdentifier(); }, filter);
    output.setEncoding(zemIO::TextEncoding::Utf8);
    // Set before printing, so that a failed write leaves as an exception; the return value is true
    // whenever the call returns.
    output.setThrowOnError(true);
    output.print(cString(zemCore::dumpJSONPretty(document)));
    return true;
}

cFavoritesManager::FavoritesFileContent cFavoritesManager::readFavoritesJson(zemIO::cInputStream& input) {
    FavoritesFileContent content;
    // The version assumed until the document names one as a string. Empty, unparsable or
    // non-object input returns with it and no states.
    content.version = zemCore::cVersion(cString("1.0"));
    std::string text;
    unsigned char chunk[65536];
    // The text is gathered whole before parsing, so a UTF-8 character split between two chunks is
    // joined again.
    while (const std::size_t count = input.read(chunk, sizeof chunk))
        text.append(reinterpret_cast<const char*>(chunk), count);
    if (text.empty()) return content;
    json11::Json document;
    try {
        document = zemCore::parseJsonUtf8(text);
    } catch (const zemCore::cExceptionBase&) {
        return content;
    }
    if (!document.is_object()) return content;
    if (document["version"].is_string()) content.version = zemCore::cVersion(cString(document["version"].string_value()));
    for (const json11::Json& element : document["favorites"].array_items())
        content.states.push_back(cState::constructFromJson(element));
    // Needs content.states filled first, since the tree's identifiers are matched against it. A
    // folder name such as "a/b" becomes "a-b", because a slash would read as a path separator.
    content.tree = zemUtilities::buildProsectionDirectoryTree<cState>(
        document["directory"], "favorites", content.states,
        [](const cState& state, const cString& identifier) { return state.getIdentifier() == identifier; },
        [](const cString& name) { return sanitizeDirectoryName(name, true); });
    return content;
}

}  // namespace Lumivor
