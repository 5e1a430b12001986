/*
 * Carries a few settings from an older XML preference file into a preference store. The file is
 * parsed whole and its root checked before a single pass over the root's children copies the two
 * hashes and hands the shared states to a helper. The caller is not told whether anything was
 * taken over, and a repeated call writes the same keys again.
 */
#include "app/core/PreferencesV5Migration.h"

#include "system/XmlFile.h"
#include "system/cPreferencesJSON.h"

#include "io/cFile.h"

#include "core/cExceptionBase.h"
#include "core/text/XmlDocument.h"
#include "core/text/cString.h"

#include <tinyxml2.h>

#include <cstring>
#include <vector>

namespace Lumivor {

void migrateSharedStates(const tinyxml2::XMLElement& element, const std::shared_ptr<zemUtilities::cPreferences>& store) {
    std::vector<zemCore::cString> addresses;
    for (const tinyxml2::XMLElement* child = element.FirstChildElement("URI"); child;
         child = child->NextSiblingElement("URI"))
        addresses.push_back(zemCore::xmlAttributeText(*child, zemCore::cString(u"value")));
    if (addresses.empty()) return;
    // The cast only tests the kind of store; the write goes through the base class. A null store
    // fails the test too.
    if (!dynamic_cast<zemUtilities::cPreferencesJSON*>(store.get())) return;
    store->setPreference(zemCore::cString(u"sharedStates"), addresses);
}

void migratePreferencesV5(const zemIO::cFile& file, const std::shared_ptr<zemUtilities::cPreferences>& store) {
    if (!store || !file.exists()) return;
    zemCore::XmlDocumentPtr document;
    try {
        document = zemUtilities::parseXmlFile(file);
    } catch (const zemCore::cExceptionBase&) {
        return;
    }
    // The elements belong to the document, which therefore has to live until the loop below is
    // done.
    const tinyxml2::XMLElement* root = document ? document->RootElement() : nullptr;
    if (!root || std::strcmp(root->Name(), "SerializedObjects") != 0) return;
    const zemCore::cString propertyName(u"property");
    const zemCore::cString valueName(u"value");
    for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // Only this attribute decides what a child is; its element name is not looked at.
        const zemCore::cString property = zemCore::xmlAttributeText(*child, propertyName);
        if (property.isEmpty()) continue;
        if (property == zemCore::cString(u"EULAHash") || property == zemCore::cString(u"WhatsNewHash"))
            store->setPreference(property, zemCore::xmlAttributeText(*child, valueName));
        else if (property == zemCore::cString(u"shared states"))
            migrateSharedStates(*child, store);
    }
}

}  // namespace Lumivor
