#pragma once

#include <memory>

namespace tinyxml2 {
class XMLElement;
}
namespace zemIO {
class cFile;
}
namespace zemUtilities {
class cPreferences;
}

namespace Lumivor {

// Takes over what the previous major version kept in "PreferencesV5.xml"
// (root "SerializedObjects", one child per object with the attributes
// "property" and "value"): the accepted agreement and "What's New" hashes as
// the strings "EULAHash" and "WhatsNewHash", and the shared states as the
// array "sharedStates". Objects are taken in document order, so a later one
// of a name replaces an earlier; objects of other names are left alone. A
// missing or unparsable file, another root and a null store migrate
// nothing. The file is neither deleted nor marked.
void migratePreferencesV5(const zemIO::cFile& file, const std::shared_ptr<zemUtilities::cPreferences>& store);

// The "value" of every "URI" child of the "shared states" object, in order,
// as the array "sharedStates" of a JSON store; nothing when there is none or
// the store is of another kind.
void migrateSharedStates(const tinyxml2::XMLElement& element, const std::shared_ptr<zemUtilities::cPreferences>& store);

}  // namespace Lumivor
