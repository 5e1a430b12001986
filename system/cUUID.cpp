#include "system/cUUID.h"

namespace zemUtilities {

cUUID::cUUID() : mText(host::newUuidText()) {}

cUUID::cUUID(const host::RandomFill& fillRandom) : mText(host::newUuidText(fillRandom)) {}

cUUID::cUUID(const zemCore::cString& text) : mText(text) {}

zemCore::cString cUUID::toString() const {
    return mText;
}

}  // namespace zemUtilities
