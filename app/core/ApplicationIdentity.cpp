/*
 * Keeps one set of values that name the application, shared by the getters below. Each getter
 * calls ensureApplicationIdentity() before reading, so callers need no set-up step and may ask in
 * any order.
 */
#include "app/core/ApplicationIdentity.h"

namespace Lumivor {

namespace {

struct sApplicationIdentity {
    zemCore::cString displayName;
    zemCore::cString fullName;
    zemCore::cString company;
    zemCore::cString identifier;
    zemCore::cVersion version;
    zemIO::cURI supportAddress;
};

// The static is constructed on the first call, so it is ready even for code that runs before
// main().
sApplicationIdentity& identity() {
    static sApplicationIdentity values;
    return values;
}

}  // namespace

void ensureApplicationIdentity() {
    sApplicationIdentity& values = identity();
    // The full name doubles as the mark that the values are filled in, so it must never be set to
    // an empty string.
    if (!values.fullName.isEmpty()) return;
    values.displayName = zemCore::cString(u"Quillmere");
    // Built from the display name, which therefore has to be assigned first.
    values.fullName = values.displayName + zemCore::cString(u" 6");
    values.company = zemCore::cString(u"Korvane");
    values.identifier = zemCore::cString(u"net.korvane.Quillmere");
    values.version = zemCore::cVersion(zemCore::cString(u"6.0"));
    values.supportAddress = zemIO::cURI(zemCore::cString(LUMIVOR_SUPPORT_PAGE), false);
}

zemCore::cString getApplicationFullName() {
    ensureApplicationIdentity();
    return identity().fullName;
}

zemCore::cString getApplicationCompany() {
    ensureApplicationIdentity();
    return identity().company;
}

zemCore::cString getApplicationIdentifier() {
    ensureApplicationIdentity();
    return identity().identifier;
}

zemCore::cVersion getApplicationVersion() {
    ensureApplicationIdentity();
    return identity().version;
}

zemIO::cURI getSupportAddress() {
    ensureApplicationIdentity();
    return identity().supportAddress;
}

}  // namespace Lumivor
