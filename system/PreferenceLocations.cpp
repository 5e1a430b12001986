#include "system/PreferenceLocations.h"

#include "io/cFile.h"

#include "core/cApplication.h"

#include <map>
#include <utility>

namespace zemUtilities {

using zemIO::cFile;
using zemIO::cUNCPath;
using zemIO::SpecialFolder;

namespace {

struct sPreferenceLocations {
    cString fileName{u"Preferences.json"};
    // Keyed by folder kind, then by the relative location's text; the strong
    // references keep every store until the process ends.
    std::map<std::pair<int, cString>, std::shared_ptr<cPreferences>> stores;
};

sPreferenceLocations& locations() {
    static sPreferenceLocations made;
    return made;
}

std::pair<int, cString> keyOf(SpecialFolder kind, const cUNCPath& relative) {
    return {static_cast<int>(kind), relative.toString()};
}

// The folder below the application's company and name lies in the file layer,
// which cannot see the application. The provider asks the application each
// time, so it finds one made after it was installed and follows a name set
// later; without an application both names are empty.
void installApplicationIdentity() {
    [[maybe_unused]] static const bool installed = [] {
        zemIO::setApplicationIdentityProvider([] {
            const zemCore::cApplication* application = zemCore::cApplication::instance();
            if (!application)
                return zemIO::sApplicationIdentity{};
            return zemIO::sApplicationIdentity{application->company(), application->name()};
        });
        return true;
    }();
}

bool existsIn(SpecialFolder kind, const cString& name) {
    const cUNCPath folder = zemIO::getSpecialFolder(kind);
    return !folder.isEmpty() && cFile(folder.concatenate(cUNCPath(name))).exists();
}

}  // namespace

cString getPreferencesFileName() {
    return locations().fileName;
}

void setPreferencesFileName(const cString& name) {
    if (name.length() > 5 && name.endsWithIgnoreCase(u".json"))
        locations().fileName = name;
}

std::shared_ptr<cPreferences> openPreferences(SpecialFolder kind, const cUNCPath& relative) {
    installApplicationIdentity();
    const cUNCPath folder = zemIO::getSpecialFolder(kind);
    if (folder.isEmpty())
        return createPreferences(cFile());
    return createPreferences(cFile(folder.concatenate(relative)));
}

std::shared_ptr<cPreferences> getPreferences(SpecialFolder kind, const cUNCPath& relative) {
    auto& stores = locations().stores;
    const auto found = stores.find(keyOf(kind, relative));
    if (found != stores.end())
        return found->second;
    auto preferences = openPreferences(kind, relative);
    registerPreferences(kind, relative, preferences);
    return preferences;
}

std::shared_ptr<cPreferences> getPreferences(SpecialFolder kind) {
    return getPreferences(kind, cUNCPath(getPreferencesFileName()));
}

void registerPreferences(SpecialFolder kind, const cUNCPath& relative, std::shared_ptr<cPreferences> preferences) {
    if (preferences)
        locations().stores[keyOf(kind, relative)] = std::move(preferences);
}

void setPreferences(SpecialFolder kind, std::shared_ptr<cPreferences> preferences) {
    registerPreferences(kind, cUNCPath(getPreferencesFileName()), std::move(preferences));
}

std::shared_ptr<cPreferences> getUserPreferences() {
    const zemCore::cApplication* application = zemCore::cApplication::instance();
    if (!application)
        return getUserPreferences(cString(u""), cString(u""));
    return getUserPreferences(application->company(), application->name());
}

// No installation of this system runs with a package identity, which alone
// would move the store to the application's own roaming folder; so the store
// is always found below the company and name given.
std::shared_ptr<cPreferences> getUserPreferences(const cString& company, const cString& name) {
    cString relative(u"");
    if (!company.isEmpty())
        relative += company + u"/";
    if (!name.isEmpty())
        relative += name + u"/";
    relative += getPreferencesFileName();
    return getPreferences(SpecialFolder::RoamingAppData, cUNCPath(relative));
}

std::shared_ptr<cPreferences> getLocalPreferences(bool force) {
    const cString name = getPreferencesFileName();
    if (existsIn(SpecialFolder::Application, name))
        return getPreferences(SpecialFolder::Application);
    if (force || existsIn(SpecialFolder::Start, name))
        return getPreferences(SpecialFolder::Start);
    return nullptr;
}

}  // namespace zemUtilities
