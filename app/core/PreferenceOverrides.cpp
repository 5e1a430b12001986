/*
 * Lets a preference store replace the values of certain bool properties in the installed property
 * store. The kind of store selects a fixed group of properties; each is translated to its key,
 * looked up and written, negated where asked. Since an absent key changes nothing, several stores
 * can be applied in turn, each touching only what it holds.
 */
#include "app/core/PreferenceOverrides.h"

#include "app/core/cPropertyStore.h"

#include "system/cPreferences.h"

namespace Lumivor {

// The strings are what the stores are searched for, so changing one makes existing preferences go
// unnoticed. A new property falls to the default case and cannot be preset until it gets a case
// here.
zemCore::cString preferenceKeyForProperty(KVRProperty property) {
    switch (property) {
    case KVRProperty::ExportImages: return zemCore::cString(u"ExportImages");
    case KVRProperty::Stereo: return zemCore::cString(u"Stereo");
    case KVRProperty::StateSharing: return zemCore::cString(u"StateSharing");
    case KVRProperty::pronunciations: return zemCore::cString(u"pronunciations");
    case KVRProperty::ForceUpdateCheck: return zemCore::cString(u"ForceUpdateCheck");
    case KVRProperty::DisableUpdates: return zemCore::cString(u"DisableUpdates");
    case KVRProperty::DisableHideCheck: return zemCore::cString(u"DisableHideCheck");
    case KVRProperty::DebugOptions: return zemCore::cString(u"DebugOptions");
    case KVRProperty::TableGestures: return zemCore::cString(u"TableGestures");
    case KVRProperty::TableLayout: return zemCore::cString(u"TableLayout");
    case KVRProperty::Belcaro: return zemCore::cString(u"Belcaro");
    case KVRProperty::Fullscreen: return zemCore::cString(u"Fullscreen");
    case KVRProperty::loadAllDatasetsOnStartup: return zemCore::cString(u"loadAllDatasetsOnStartup");
    case KVRProperty::unloadDatasetOnSwitch: return zemCore::cString(u"unloadDatasetOnSwitch");
    default: return zemCore::cString();
    }
}

void overridePropertyFromPreferences(const zemUtilities::cPreferences& preferences, KVRProperty property,
                                     bool invert) {
    const zemCore::cString key = preferenceKeyForProperty(property);
    // getBool alone could not tell an absent key from a stored false. Without this test, a store
    // that says nothing about ExportImages would turn it from its default true to false.
    if (key.isEmpty() || !preferences.hasPreference(key)) return;
    const bool stored = preferences.getBool(key, false);
    cPropertyStore::instance().setValue(property, invert ? !stored : stored);
}

void applyManagedPreferences(const zemUtilities::cPreferences& preferences, int kind) {
    switch (kind) {
    case 0:
        overridePropertyFromPreferences(preferences, KVRProperty::ExportImages, false);
        overridePropertyFromPreferences(preferences, KVRProperty::DisableUpdates, false);
        // Inverted: a stored true sets the property to false and a stored false sets it to true.
        overridePropertyFromPreferences(preferences, KVRProperty::DisableHideCheck, true);
        break;
    case 4:
    case 6:
        overridePropertyFromPreferences(preferences, KVRProperty::loadAllDatasetsOnStartup, false);
        overridePropertyFromPreferences(preferences, KVRProperty::unloadDatasetOnSwitch, false);
        break;
    default: break;
    }
}

}  // namespace Lumivor
