#pragma once

#include "system/cPreferences.h"

#include "io/SpecialFolder.h"
#include "io/cUNCPath.h"

#include "core/text/cString.h"

#include <memory>

// Where the program's preference files are, and the one shared store of
// each: every part of the program that asks for the same folder kind and
// relative location gets the same object, which lives until the process
// ends. Three stores count, read in this order at start-up: the
// application's own (kind None, supplied by the application, in memory
// otherwise), the user's in the roaming folder below company and name, and a
// local one beside the program or in the start folder.
//
// No lock: the file name is set once at start-up before any store is opened,
// and stores are looked up and registered by one thread at a time.
namespace zemUtilities {

// "Preferences.json" until the application sets its own.
cString getPreferencesFileName();
// Taken only when it ends in ".json" (in any case) with something before it;
// any other name changes nothing.
void setPreferencesFileName(const cString& name);

// A new store, not shared: in memory for a kind without folder, else the
// store of the file at the relative location in that folder; null for an
// existing file that is not JSON.
std::shared_ptr<cPreferences> openPreferences(zemIO::SpecialFolder kind, const zemIO::cUNCPath& relative);
// The shared store, opened and registered at the first request; a null
// result is not registered, so a later request tries again.
std::shared_ptr<cPreferences> getPreferences(zemIO::SpecialFolder kind, const zemIO::cUNCPath& relative);
// The shared store of the current file name in that folder.
std::shared_ptr<cPreferences> getPreferences(zemIO::SpecialFolder kind);
// Shares the store under the key, replacing any store there; null changes
// nothing.
void registerPreferences(zemIO::SpecialFolder kind, const zemIO::cUNCPath& relative,
                         std::shared_ptr<cPreferences> preferences);
// registerPreferences under the current file name; the application supplies
// its own store (kind None) this way before anything asks for it.
void setPreferences(zemIO::SpecialFolder kind, std::shared_ptr<cPreferences> preferences);

// The user's store below the application's company and name.
std::shared_ptr<cPreferences> getUserPreferences();
// The user's store in the roaming folder, below the company and the name
// where they are not empty.
std::shared_ptr<cPreferences> getUserPreferences(const cString& company, const cString& name);
// The store beside the program when its file is there, else the one in the
// start folder when its file is there or force is set; null otherwise.
std::shared_ptr<cPreferences> getLocalPreferences(bool force);

}  // namespace zemUtilities
