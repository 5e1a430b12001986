#include "system/cPreferences.h"

#include "system/cPreferencesJSON.h"

namespace zemUtilities {

cPreferences::cPreferences(const zemIO::cFile& file) : mFile(file) {}

bool cPreferences::reload() {
    return load();
}

std::shared_ptr<cPreferences> createPreferences(const zemIO::cFile& file) {
    std::shared_ptr<cPreferences> result;
    const zemIO::cUNCPath location = file.getPath();
    if (location.isEmpty() || !file.exists())
        result = std::make_shared<cPreferencesJSON>();
    if (location.getPath().getFilename().getExtension().equalsIgnoreCase(u"json"))
        result = std::make_shared<cPreferencesJSON>(file);
    if (result)
        result->reload();
    return result;
}

}  // namespace zemUtilities
