#pragma once

#include "app/core/KVRProperty.h"

#include "core/text/cString.h"

namespace zemUtilities {
class cPreferences;
}

namespace Lumivor {

// The preference key under which an installation presets the property: the
// property's own name for ExportImages to Fullscreen, loadAllDatasetsOnStartup
// and unloadDatasetOnSwitch; empty for every other property.
zemCore::cString preferenceKeyForProperty(KVRProperty property);

// When the store holds the property's key, sets the bool property of
// cPropertyStore::instance() to the stored bool (false when it is none), or
// to its negation with invert; without the key the property keeps its value.
void overridePropertyFromPreferences(const zemUtilities::cPreferences& preferences, KVRProperty property,
                                     bool invert);

// The overrides that belong to a kind of preference store: kind 0 (the start
// folder's) presets ExportImages, DisableUpdates and, inverted,
// DisableHideCheck; kinds 4 (the user's) and 6 (the program folder's) preset
// loadAllDatasetsOnStartup and unloadDatasetOnSwitch; other kinds nothing.
// Applied after the defaults and the command line, so a store applied later
// overrides one applied earlier and both.
void applyManagedPreferences(const zemUtilities::cPreferences& preferences, int kind);

}  // namespace Lumivor
